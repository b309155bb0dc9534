#pragma once
// PlaySoundW for WAV images in memory, through SDL audio when the run has real time
// (headless runs and tests only record what was asked, in the device log, as
// "PlaySoundW" with the flags and the size). A new sound cuts off the one playing.

#include "platform/win/WinTypes.h"

#define SND_SYNC 0x0000
#define SND_ASYNC 0x0001
#define SND_NODEFAULT 0x0002
#define SND_MEMORY 0x0004
#define SND_LOOP 0x0008
#define SND_NOSTOP 0x0010
#define SND_PURGE 0x0040
#define SND_FILENAME 0x00020000

// With SND_MEMORY, sound points at a whole WAV file image. A null sound or SND_PURGE
// stops what is playing. FALSE for anything that is not a WAV image in memory. Without
// an audio device nothing is heard and that is said once on standard error.
BOOL PlaySoundW(LPCWSTR sound, HMODULE module, DWORD flags);

// Stops what plays and lets the audio device go, when a run ends: the next sound opens
// it afresh (and a device that could not be opened is tried, and reported, again).
void CloseSoundDevice();
