#pragma once
// The device screen: one 32-bit bitmap that GDI draws into and the backends show.
// Pixels are 0x00RRGGBB words (bytes B, G, R, 0 in memory, as in a 32-bit DIB),
// rows top-down, no padding.

#include <vector>

#include "platform/win/WinTypes.h"

class ScreenBuffer {
public:
    static ScreenBuffer& Instance();

    // The colour of a screen nothing has drawn on yet.
    static constexpr uint32_t kBackground = 0x00000000;

    int Width() const { return width_; }
    int Height() const { return height_; }
    uint32_t* Pixels() { return pixels_.data(); }
    const uint32_t* Pixels() const { return pixels_.data(); }
    uint32_t* Row(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }

    // New size (rotation); the content is cleared to the background and all of it
    // becomes dirty. Generation() counts the resizes, so holders of pointers can notice.
    void Resize(int width, int height);
    unsigned Generation() const { return generation_; }

    // Drawing marks what it changed; a backend takes the union to show it.
    void MarkDirty(const RECT& r);
    void MarkAllDirty();
    bool TakeDirty(RECT* out);

private:
    ScreenBuffer();
    int width_ = 0;
    int height_ = 0;
    unsigned generation_ = 0;
    std::vector<uint32_t> pixels_;
    bool dirty_ = false;
    RECT dirtyRect_{0, 0, 0, 0};
};

// The screen size of this run: QUILLMERE_SCREEN ("WIDTHxHEIGHT"), else 480x640.
// A malformed value falls back to the default with a message on standard error.
void GetConfiguredScreenSize(int* width, int* height);
