#pragma once
// Plays the frame block of an animated GIF (GifDecoder.h): draws the current frame and
// steps to the next one when its delay has passed.

#include "platform/gdi/WinGdi.h"

class CGifAnimation {
public:
    CGifAnimation() = default;
    ~CGifAnimation() { Free(); }
    CGifAnimation(const CGifAnimation&) = delete;
    CGifAnimation& operator=(const CGifAnimation&) = delete;

    // On failure the animation keeps what it had.
    bool Load(const WCHAR* path);
    void Free();
    // The size, depth and delay of currentFrame; all 0 when it names no frame.
    void SelectFrame();
    // Steps on once the current frame's delay has passed since the last step of any
    // animation; true when the caller should repaint.
    bool NextFrame();
    // StretchDIBits of the current frame; 0 when empty.
    int Draw(HDC hdc, int xDest, int yDest, int widthDest, int heightDest, int xSource, int ySource,
             int widthSource, int heightSource);
    void RefreshFrameCount();

    BYTE* frameBlock = nullptr;
    int height = 0;
    int width = 0;
    int bitsPerPixel = 0;
    int frameCount = 0;
    int currentFrame = 0;  // 1-based; 0 when empty
    int delayMs = 0;
};
