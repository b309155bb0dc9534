/*
 * Keeps the one pixel array that drawing writes to, together with a single bounding rectangle of
 * what has changed. Drawing widens that rectangle through MarkDirty, and TakeDirty hands it over
 * and empties it. A resize may move the pixels, so pointers from before it are stale.
 */
#include "platform/gdi/ScreenBuffer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {
constexpr int kDefaultWidth = 480;
constexpr int kDefaultHeight = 640;
constexpr int kMaxSide = 8192;
}  // namespace

void GetConfiguredScreenSize(int* width, int* height) {
    *width = kDefaultWidth;
    *height = kDefaultHeight;
    const char* value = std::getenv("QUILLMERE_SCREEN");
    if (!value || !*value) return;
    int w = 0, h = 0;
    char tail = 0;
    // The final %c converts only when something follows the height: 480x640 yields 2 and passes,
    // 480x640p yields 3 and is refused.
    if (std::sscanf(value, "%dx%d%c", &w, &h, &tail) == 2 && w > 0 && h > 0 && w <= kMaxSide &&
        h <= kMaxSide) {
        *width = w;
        *height = h;
        return;
    }
    std::fprintf(stderr, "quillmere: QUILLMERE_SCREEN=%s is not WIDTHxHEIGHT; using %dx%d\n", value,
                 kDefaultWidth, kDefaultHeight);
}

ScreenBuffer& ScreenBuffer::Instance() {
    static ScreenBuffer* screen = new ScreenBuffer();
    return *screen;
}

ScreenBuffer::ScreenBuffer() {
    int w, h;
    GetConfiguredScreenSize(&w, &h);
    Resize(w, h);
}

void ScreenBuffer::Resize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    pixels_.assign(static_cast<size_t>(width_) * height_, kBackground);
    ++generation_;
    // Comes after the new width_ and height_, because MarkDirty clips against them.
    MarkAllDirty();
}

void ScreenBuffer::MarkDirty(const RECT& r) {
    RECT c{std::max<LONG>(r.left, 0), std::max<LONG>(r.top, 0), std::min<LONG>(r.right, width_),
           std::min<LONG>(r.bottom, height_)};
    if (c.left >= c.right || c.top >= c.bottom) return;
    if (!dirty_) {
        dirtyRect_ = c;
        dirty_ = true;
        return;
    }
    // One box covers everything: columns 0 to 10 and 90 to 100 merge into 0 to 100.
    dirtyRect_.left = std::min(dirtyRect_.left, c.left);
    dirtyRect_.top = std::min(dirtyRect_.top, c.top);
    dirtyRect_.right = std::max(dirtyRect_.right, c.right);
    dirtyRect_.bottom = std::max(dirtyRect_.bottom, c.bottom);
}

void ScreenBuffer::MarkAllDirty() { MarkDirty(RECT{0, 0, width_, height_}); }

bool ScreenBuffer::TakeDirty(RECT* out) {
    if (!dirty_) return false;
    *out = dirtyRect_;
    dirty_ = false;
    return true;
}
