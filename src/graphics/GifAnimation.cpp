/*
 * Plays a decoded frame block by looking up the entry of currentFrame in it: Load starts at frame
 * 1, NextFrame moves on when the tick count allows it, and Draw copies the frame out of the block.
 * SelectFrame has to follow a change of currentFrame, because Draw takes the bitmap's width and
 * height from the members it fills.
 */
#include "graphics/GifAnimation.h"

#include "graphics/GifDecoder.h"
#include "platform/win/Clock.h"

namespace {
// One pace for every animation: the tick of the last step any of them took.
DWORD g_lastAdvance = 0;
}  // namespace

bool CGifAnimation::Load(const WCHAR* path) {
    BYTE* block = DecodeGifFile(path);
    if (!block) return false;
    // Decoding comes before Free, which is what keeps the old animation when the file fails.
    Free();
    frameBlock = block;
    RefreshFrameCount();
    currentFrame = 1;
    SelectFrame();
    return true;
}

void CGifAnimation::Free() {
    FreeGifBlock(frameBlock);
    frameBlock = nullptr;
    height = width = bitsPerPixel = frameCount = currentFrame = 0;
}

void CGifAnimation::SelectFrame() {
    if (!frameBlock || currentFrame < 1 || currentFrame > frameCount) {
        delayMs = width = height = bitsPerPixel = 0;
        return;
    }
    const BYTE* entry = gifblock::FrameEntry(frameBlock, currentFrame);
    delayMs = int(gifblock::ReadU32(entry + 4));
    const BYTE* descriptor = gifblock::Descriptor(frameBlock, int(gifblock::ReadU32(entry)));
    width = int(gifblock::ReadU32(descriptor));
    height = int(gifblock::ReadU32(descriptor + 4));
    bitsPerPixel = gifblock::ReadU16(descriptor + 8);
}

bool CGifAnimation::NextFrame() {
    DWORD now = GetTickCount();
    // The unsigned difference survives a wrap of the tick count. With a delay of 100, a call after
    // 99 ms returns false and one after 100 ms steps on.
    if (frameCount < 2 || LONG(now - g_lastAdvance) < delayMs) return false;
    g_lastAdvance = now;
    currentFrame = currentFrame >= frameCount ? 1 : currentFrame + 1;
    SelectFrame();
    return true;
}

int CGifAnimation::Draw(HDC hdc, int xDest, int yDest, int widthDest, int heightDest, int xSource, int ySource,
                        int widthSource, int heightSource) {
    if (!frameBlock || currentFrame < 1 || currentFrame > frameCount) return 0;
    const BYTE* entry = gifblock::FrameEntry(frameBlock, currentFrame);
    const BYTE* descriptor = gifblock::Descriptor(frameBlock, int(gifblock::ReadU32(entry)));
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[256];
    } info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = width;
    // A positive height tells GDI that the rows run bottom-up, which is how the block stores them.
    info.header.biHeight = height;
    info.header.biPlanes = 1;
    info.header.biBitCount = 8;
    info.header.biCompression = BI_RGB;
    info.header.biSizeImage = DWORD(height) * gifblock::RowBytes(DWORD(width));
    // Copies 256 entries of 4 bytes, exactly the 1024 bytes of a palette in the block.
    std::memcpy(info.colours, gifblock::FramePalette(frameBlock, descriptor), sizeof(info.colours));
    return StretchDIBits(hdc, xDest, yDest, widthDest, heightDest, xSource, ySource, widthSource, heightSource,
                         gifblock::FramePixels(frameBlock, descriptor), reinterpret_cast<const BITMAPINFO*>(&info),
                         DIB_RGB_COLORS, SRCCOPY);
}

void CGifAnimation::RefreshFrameCount() { frameCount = frameBlock ? gifblock::FrameCount(frameBlock) : 0; }
