// The real program, run headless on GBK novels made for the run (1 MB and 200 MB),
// side by side:
//   from the process start to the first reading page presented (the harness's first
//   script step runs once the program first waits for input, after the splash hand-off);
//   a key press to the next page presented with no transition (the run's extra time per
//   key over a run without keys, each run paging 1000 times), and with the default
//   transition the drawing cost per frame (the clock is virtual: its pacing sleeps cost
//   nothing);
//   the peak resident memory after paging through 1000 pages, the 200 MB book against
//   the 1 MB text twice over (the 1 MB book alone has fewer pages);
//   and the peak resident memory of the reader in a real window (SDL) under a display,
//   an Xvfb server of its own when there is none.
// The books and program folders live in a temporary folder removed afterwards.

#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../tests/support/IconvText.h"
#include "../tests/support/NovelText.h"
#include "engine/ReadingSettings.h"
#include "graphics/FXRecord.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kRuns = 7;
constexpr int kPages = 1000;
constexpr double kMegabyte = 1024.0 * 1024.0;

double Ms(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

const char* Verdict(bool met) { return met ? "met" : "NOT MET"; }

void WriteText(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

struct Run {
    bool ok = false;
    double firstPageMs = 0;  // start to the first script step
    double wallMs = 0;       // start to the process's end
    double peakMb = 0;       // peak resident set
};

struct Launch {
    std::string book;
    std::string script;
    std::string settings;  // an ANSI settings file, or none
    std::string backend = "headless";
    std::string display;   // for the SDL backend
};

// One run in a fresh program folder; the first step of every script writes started.txt.
Run RunProgram(const fs::path& work, const Launch& launch) {
    fs::path home = work / "home";
    fs::remove_all(home);
    fs::create_directories(home / "run");
    fs::create_directories(home / "card");
    fs::permissions(home / "run", fs::perms::owner_all);
    WriteText(home / "script.txt", "windows started.txt\n" + launch.script);
    if (!launch.settings.empty()) WriteText(home / "PagewrightSet.ini", launch.settings);

    Run run;
    int watch = inotify_init1(IN_NONBLOCK);
    if (watch < 0 || inotify_add_watch(watch, home.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO) < 0) return run;
    std::fflush(stdout);
    auto start = Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        setenv("QUILLMERE_BACKEND", launch.backend.c_str(), 1);
        setenv("QUILLMERE_SCREEN", "480x640", 1);
        setenv("QUILLMERE_HOME", home.c_str(), 1);
        setenv("QUILLMERE_CARD", (home / "card").c_str(), 1);
        setenv("QUILLMERE_SCRIPT", (home / "script.txt").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!launch.display.empty()) setenv("DISPLAY", launch.display.c_str(), 1);
        if (chdir(home.c_str()) != 0) _exit(126);
        freopen("/dev/null", "w", stderr);
        execl(QUILLMERE_BIN, QUILLMERE_BIN, launch.book.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // The first page is up when the first script step writes its file.
    char events[4096] __attribute__((aligned(8)));
    bool seen = false;
    while (!seen && Ms(start, Clock::now()) < 60000) {
        ssize_t n = read(watch, events, sizeof events);
        for (ssize_t at = 0; n > 0 && at < n;) {
            auto* e = reinterpret_cast<inotify_event*>(events + at);
            if (e->len && std::string(e->name) == "started.txt") seen = true;
            at += ssize_t(sizeof(inotify_event) + e->len);
        }
        if (!seen) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) break;  // ended without the step
            usleep(100);
        }
    }
    run.firstPageMs = Ms(start, Clock::now());
    close(watch);
    int status = 0;
    rusage usage{};
    if (!seen) kill(pid, SIGKILL);
    wait4(pid, &status, 0, &usage);
    run.wallMs = Ms(start, Clock::now());
    run.peakMb = double(usage.ru_maxrss) * 1024.0 / kMegabyte;
    run.ok = seen && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

std::string KeyScript(int keys) {
    std::string script;
    for (int i = 0; i < keys; ++i) script += "key DOWN\n";
    return script;
}

// An Xvfb server of the benchmark's own, for a machine without a display.
class OwnDisplay {
public:
    OwnDisplay() {
        for (int number = 87; number < 99 && name_.empty(); ++number) {
            std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
            if (fs::exists(socket)) continue;
            std::string display = ":" + std::to_string(number);
            pid_ = fork();
            if (pid_ == 0) {
                freopen("/dev/null", "w", stderr);
                execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "640x700x24", "-nolisten", "tcp",
                       static_cast<char*>(nullptr));
                _exit(127);
            }
            for (int i = 0; i < 200 && !fs::exists(socket); ++i) usleep(20000);
            if (fs::exists(socket)) name_ = display;
        }
    }
    ~OwnDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& Name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

}  // namespace

int main() {
    fs::path work = fs::temp_directory_path() / ("quillmere-app-bench-" + std::to_string(getpid()));
    fs::create_directories(work);
    qmtest::NovelOptions options;
    options.units = 520000;  // about 1 MB of GBK
    options.headingEvery = 40;
    std::string chunk = qmtest::IconvEncode("GBK", qmtest::NovelText(options));
    fs::path small = work / "small.txt", large = work / "large.txt";
    WriteText(small, chunk);
    // The 1 MB book ends before 1000 pages at this screen size: the memory after 1000
    // pages is compared on the same text twice over.
    fs::path smallPaged = work / "small-paged.txt";
    WriteText(smallPaged, chunk + chunk);
    {
        std::ofstream out(large, std::ios::binary);
        while (double(out.tellp()) < 200 * kMegabyte) out << chunk;
    }
    std::printf("books: %.1f MB and %.1f MB of GBK text; screen 480x640; %d runs each\n",
                double(fs::file_size(small)) / kMegabyte, double(fs::file_size(large)) / kMegabyte, kRuns);

    // Start to the first page, the two books in turn.
    std::vector<double> firstSmall, firstLarge;
    bool ok = true;
    for (int r = 0; r < kRuns; ++r) {
        for (bool big : {false, true}) {
            Run run = RunProgram(work, Launch{(big ? large : small).string(), "", "", "headless", ""});
            ok = ok && run.ok;
            (big ? firstLarge : firstSmall).push_back(run.firstPageMs);
        }
    }
    double smallMs = Median(firstSmall), largeMs = Median(firstLarge);
    double ratio = smallMs > 0 ? largeMs / smallMs : 0;
    std::printf("start to the first page: 1 MB %.1f ms, 200 MB %.1f ms; ratio %.2f (target <= 1.2: %s); "
                "200 MB under 100 ms: %s\n",
                smallMs, largeMs, ratio, Verdict(ratio <= 1.2), Verdict(largeMs < 100));

    // A key to the next page with no transition, and the memory after 1000 pages.
    const std::string noTransition = "[MMSetting]\r\nTxtNextPageFX_Type=0\r\n";
    std::vector<double> perKey;
    std::vector<double> peakSmall, peakLarge;
    for (int r = 0; r < kRuns; ++r) {
        Run idle = RunProgram(work, Launch{large.string(), "", noTransition, "headless", ""});
        Run paged = RunProgram(work, Launch{large.string(), KeyScript(kPages), noTransition, "headless", ""});
        Run pagedSmall =
            RunProgram(work, Launch{smallPaged.string(), KeyScript(kPages), noTransition, "headless", ""});
        ok = ok && idle.ok && paged.ok && pagedSmall.ok;
        double extra = (paged.wallMs - paged.firstPageMs) - (idle.wallMs - idle.firstPageMs);
        perKey.push_back(extra / kPages);
        peakLarge.push_back(paged.peakMb);
        peakSmall.push_back(pagedSmall.peakMb);
    }
    double keyMs = Median(perKey);
    std::printf("a key to the next page, no transition: %.3f ms a page over %d pages (target median < 2 ms: %s)\n",
                keyMs, kPages, Verdict(keyMs < 2));
    // The default transition of the next page, per frame it draws.
    constexpr int kAnimatedPages = 200;
    const FXRecord animated(kAnimationInfo[kFxTxtNextPage].defaultType, true);
    std::vector<double> perFrame;
    for (int r = 0; r < kRuns; ++r) {
        Run idle = RunProgram(work, Launch{large.string(), "", "", "headless", ""});
        Run paged = RunProgram(work, Launch{large.string(), KeyScript(kAnimatedPages), "", "headless", ""});
        ok = ok && idle.ok && paged.ok;
        double extra = (paged.wallMs - paged.firstPageMs) - (idle.wallMs - idle.firstPageMs);
        perFrame.push_back(extra / kAnimatedPages / std::max(1, animated.frames));
    }
    double frameMs = Median(perFrame);
    std::printf("a key to the next page, default transition (type %d, %d frames): %.3f ms a frame "
                "(target as for transitions at 480x640, 250 a second, <= 4 ms: %s)\n",
                animated.type, animated.frames, frameMs, Verdict(frameMs <= 4));

    double memLarge = *std::max_element(peakLarge.begin(), peakLarge.end());
    double memSmall = *std::max_element(peakSmall.begin(), peakSmall.end());
    std::printf("peak memory after %d pages: %.1f MB book %.1f MB, 200 MB book %.1f MB (target <= 32 MB: %s; "
                "<= 1.1x the small book: %.2fx, %s)\n",
                kPages, double(fs::file_size(smallPaged)) / kMegabyte, memSmall, memLarge, Verdict(memLarge <= 32), memSmall > 0 ? memLarge / memSmall : 0,
                Verdict(memSmall > 0 && memLarge <= 1.1 * memSmall));

    // The reader in a window.
    const char* given = std::getenv("DISPLAY");
    OwnDisplay* own = given && *given ? nullptr : new OwnDisplay();
    std::string display = own ? own->Name() : given;
    if (display.empty()) {
        std::printf("window: no display could be had (Xvfb missing): NOT MET\n");
        ok = false;
    } else {
        std::vector<double> windowPeak;
        for (int r = 0; r < 3; ++r) {
            Run run = RunProgram(work, Launch{large.string(), "wait 300\n" + KeyScript(50) + "wait 300\n", "", "sdl",
                                              display});
            ok = ok && run.ok;
            windowPeak.push_back(run.peakMb);
        }
        double peak = *std::max_element(windowPeak.begin(), windowPeak.end());
        std::printf("peak memory in a window (SDL on %s, 50 pages): %.1f MB (target <= 32 MB: %s)\n",
                    own ? "an Xvfb of its own" : "the display", peak, Verdict(peak <= 32));
    }
    delete own;
    fs::remove_all(work);
    if (!ok) std::printf("some runs did not end normally\n");
    return ok ? 0 : 1;
}
