#pragma once
// Pictures whose pixels tests can write and read while no DC holds them, and a recorder
// of the frames a transition shows: it copies the target at every Sleep, which is where
// a transition ends a frame.

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "platform/gdi/WinGdi.h"
#include "platform/win/Clock.h"

namespace qmtest {

// A top-down 32-bit picture, free to be selected by the code under test.
class Picture {
public:
    Picture(int width, int height, const std::function<uint32_t(int, int)>& rgb) : width_(width), height_(height) {
        BITMAPINFO info{};
        info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        bits_ = static_cast<uint32_t*>(bits);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) bits_[y * width + x] = rgb(x, y);
    }
    Picture(int width, int height, uint32_t rgb) : Picture(width, height, [rgb](int, int) { return rgb; }) {}
    ~Picture() { DeleteObject(bitmap_); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    HBITMAP bitmap() const { return bitmap_; }
    int width() const { return width_; }
    int height() const { return height_; }
    uint32_t At(int x, int y) const { return bits_[y * width_ + x] & 0x00FFFFFF; }

private:
    int width_, height_;
    HBITMAP bitmap_ = nullptr;
    uint32_t* bits_ = nullptr;
};

// One recorded frame: the area's pixels as 0x00RRGGBB, and the clock when it ended.
struct Frame {
    int width = 0, height = 0;
    uint64_t time = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[y * width + x]; }
    bool operator==(const Frame& o) const { return pixels == o.pixels; }
};

// While it lives, every Sleep copies the area of the source DC as a frame; with
// changesOnly, a copy equal to the last one is not kept (a frame that sleeps twice, or
// shows nothing new, counts once). With a sink, frames go to it and only the last one is
// kept.
class FrameRecorder {
public:
    using Sink = std::function<void(const Frame&)>;
    FrameRecorder(HDC source, const RECT& area, bool changesOnly = false, Sink sink = nullptr)
        : source_(source), area_(area), changesOnly_(changesOnly), sink_(std::move(sink)),
          wasVirtual_(PlatformClock::IsVirtual()) {
        PlatformClock::UseVirtualTime(true);
        previous_ = PlatformClock::SetSleepObserver(&FrameRecorder::Observe);
        current_ = this;
    }
    ~FrameRecorder() {
        PlatformClock::SetSleepObserver(previous_);
        PlatformClock::UseVirtualTime(wasVirtual_);
        current_ = nullptr;
    }
    FrameRecorder(const FrameRecorder&) = delete;
    FrameRecorder& operator=(const FrameRecorder&) = delete;

    const std::vector<Frame>& frames() const { return frames_; }
    int sleeps() const { return sleeps_; }
    // Frames kept so far, sunk ones included.
    int kept() const { return kept_; }
    // The area as it is now.
    Frame Now() const {
        Frame f;
        f.width = area_.right - area_.left;
        f.height = area_.bottom - area_.top;
        f.time = PlatformClock::Now();
        f.pixels.resize(static_cast<size_t>(f.width) * f.height);
        BITMAPINFO info{};
        info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), f.width, -f.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        HBITMAP copy = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, copy);
        BitBlt(dc, 0, 0, f.width, f.height, source_, area_.left, area_.top, SRCCOPY);
        const uint32_t* p = static_cast<const uint32_t*>(bits);
        for (size_t i = 0; i < f.pixels.size(); ++i) f.pixels[i] = p[i] & 0x00FFFFFF;
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(copy);
        return f;
    }

    // Takes the area as a frame, as a Sleep does (the last frame of some transitions is
    // drawn after their last sleep).
    void Capture() {
        Frame f = Now();
        if (changesOnly_ && !frames_.empty() && frames_.back() == f) return;
        ++kept_;
        if (sink_) {
            sink_(f);
            frames_.clear();
        }
        frames_.push_back(std::move(f));
    }

private:
    static void Observe() {
        ++current_->sleeps_;
        current_->Capture();
    }

    static inline FrameRecorder* current_ = nullptr;
    HDC source_;
    RECT area_;
    bool changesOnly_;
    Sink sink_;
    bool wasVirtual_;
    PlatformClock::SleepObserver previous_ = nullptr;
    std::vector<Frame> frames_;
    int sleeps_ = 0;
    int kept_ = 0;
};

}  // namespace qmtest
