/*
 * Saves screen changes as numbered PNG files. Start hooks Present into the clock's sleep observer
 * and saves the first frame; the script player also calls Present when the program waits for
 * input. One static State holds the folder, count and last pixels, and Stop puts the earlier
 * observer back and clears it.
 */
#include "platform/backend/FrameRecording.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/backend/Script.h"
#include "platform/gdi/ScreenBuffer.h"
#include "platform/win/Clock.h"

namespace FrameRecording {

namespace {

struct State {
    bool on = false;
    std::string folder;
    int count = 0;
    int width = 0, height = 0;
    std::vector<uint32_t> last;  // the pixels of the last frame saved
    PlatformClock::SleepObserver chained = nullptr;
};

State& S() {
    static State state;
    return state;
}

void PresentBeforeSleep() {
    Present();
    if (S().chained) S().chained();
}

}  // namespace

bool Start(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder)) return false;
    State& s = S();
    // Hooks in just once: a second Start would get PresentBeforeSleep back as the earlier
    // observer, and it would then call itself without end.
    if (!s.on) s.chained = PlatformClock::SetSleepObserver(PresentBeforeSleep);
    s.on = true;
    s.folder = folder;
    s.count = 0;
    s.last.clear();
    Present();
    return true;
}

void Stop() {
    State& s = S();
    if (!s.on) return;
    PlatformClock::SetSleepObserver(s.chained);
    s = State();
}

bool IsOn() { return S().on; }

int FrameCount() { return S().count; }

void Present() {
    State& s = S();
    if (!s.on) return;
    ScreenBuffer& screen = ScreenBuffer::Instance();
    const uint32_t* pixels = screen.Pixels();
    size_t n = static_cast<size_t>(screen.Width()) * screen.Height();
    bool same = s.width == screen.Width() && s.height == screen.Height() && s.last.size() == n &&
                std::equal(pixels, pixels + n, s.last.begin());
    if (same) return;
    char name[32];
    std::snprintf(name, sizeof name, "/%05d.png", s.count + 1);
    // After a failed write the count and pixels stay as they were, so the next Present tries the
    // same number again.
    if (!SaveScreenshot(s.folder + name)) {
        std::fprintf(stderr, "quillmere: cannot write %s%s\n", s.folder.c_str(), name);
        return;
    }
    ++s.count;
    s.width = screen.Width();
    s.height = screen.Height();
    s.last.assign(pixels, pixels + n);
}

}  // namespace FrameRecording
