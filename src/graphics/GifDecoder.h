#pragma once
// Our own decoder of animated GIF files (87a and 89a). Every frame is decoded at once
// and composed over the previous one to the size of the logical screen, into one block
// of 8-bit bottom-up device-independent bitmaps with their palettes and delays:
//
//   offset        size    field
//   0             4       block size in bytes
//   4             2       frame count F
//   6             2       descriptor count (F)
//   8             4       logical screen width W
//   12            4       logical screen height H
//   16            2       0
//   18            2       bits per pixel, 8
//   20            8F      frame list: {descriptor number (1-based), delay in ms}
//   20 + 8F       20F     descriptors: {width 4, height 4, bits 2, own-palette flag 2,
//                         mask flag 2, reserved 2, offset of the frame's data 4}
//   20 + 28F      1024    global palette, 256 x {blue, green, red, 0}
//   then, per frame: its own palette (1024 bytes) when it has one, then H rows of
//   R = ((W x 8 + 31) / 32) x 4 bytes of palette indices, bottom row first.
//
// All integers are little-endian. A file without any colour table gets a default
// global palette, so that every frame has colours to draw with.

#include <cstddef>

#include "platform/win/WinTypes.h"

// Blocks larger than this are refused: no banner needs them and a file's sizes must not
// make the program ask for gigabytes.
constexpr size_t kMaxGifBlockBytes = 64u << 20;

namespace gifblock {
constexpr size_t kHeaderBytes = 20;
constexpr size_t kFrameEntryBytes = 8;
constexpr size_t kDescriptorBytes = 20;
constexpr size_t kPaletteBytes = 1024;

inline DWORD ReadU32(const BYTE* p) { return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24; }
inline WORD ReadU16(const BYTE* p) { return WORD(p[0] | p[1] << 8); }
inline DWORD RowBytes(DWORD width) { return (width * 8 + 31) / 32 * 4; }

inline DWORD BlockSize(const BYTE* block) { return ReadU32(block); }
inline int FrameCount(const BYTE* block) { return ReadU16(block + 4); }
inline DWORD ScreenWidth(const BYTE* block) { return ReadU32(block + 8); }
inline DWORD ScreenHeight(const BYTE* block) { return ReadU32(block + 12); }
// Frame list entries and descriptors, numbered from 1 as the frame list does.
inline const BYTE* FrameEntry(const BYTE* block, int frame) {
    return block + kHeaderBytes + kFrameEntryBytes * (frame - 1);
}
inline const BYTE* Descriptor(const BYTE* block, int number) {
    return block + kHeaderBytes + kFrameEntryBytes * FrameCount(block) + kDescriptorBytes * (number - 1);
}
inline const BYTE* GlobalPalette(const BYTE* block) {
    return block + kHeaderBytes + (kFrameEntryBytes + kDescriptorBytes) * FrameCount(block);
}
inline bool HasOwnPalette(const BYTE* descriptor) { return ReadU16(descriptor + 10) != 0; }
inline const BYTE* FramePalette(const BYTE* block, const BYTE* descriptor) {
    return HasOwnPalette(descriptor) ? block + ReadU32(descriptor + 16) : GlobalPalette(block);
}
inline const BYTE* FramePixels(const BYTE* block, const BYTE* descriptor) {
    return block + ReadU32(descriptor + 16) + (HasOwnPalette(descriptor) ? kPaletteBytes : 0);
}
}  // namespace gifblock

// The frame block of the file, or null on any failure. The caller frees it with
// FreeGifBlock.
BYTE* DecodeGifFile(const WCHAR* path);
// The same for the bytes of a GIF file in memory.
BYTE* DecodeGifMemory(const BYTE* data, size_t size);
void FreeGifBlock(BYTE* block);
