#pragma once
// Chooses and starts the backend of a run, from the environment:
//   QUILLMERE_BACKEND  "sdl" or "headless"; by default sdl when a display is reachable
//   QUILLMERE_SCREEN   the device screen, WIDTHxHEIGHT (default 480x640)
//   QUILLMERE_SCRIPT   a file of input events to play (both backends)
// False, with the process's exit status, when the run cannot start: an unreadable or
// malformed script (status 2, with the line on standard error) or an sdl backend that
// was asked for but cannot open a window (status 1).

bool StartBackend(int* exitStatus);
void StopBackend();
