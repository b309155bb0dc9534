// The file browser opened on a folder of 10,000 books and pictures at 480 x 640, listed
// in natural order with their icons:
//   opening it (the page and its panels made, the folder listed and sorted, the list
//   filled, the preselected row found) against `ls -v` on the same folder: at most 2x;
//   its first screen (the snapshot of the panels the enter transition starts from, and a
//   repaint of the list panel) within one frame of the transitions' 250 frames a second.
// Times are medians of several runs, taken in turns. The folder is generated in a
// temporary folder and removed afterwards; the page's transitions are none.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "controls/ScreenMetrics.h"
#include "pages/QMFCFileDlg.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/files/WinFiles.h"
#include "platform/win/Clock.h"
#include "platform/win/InputRouter.h"
#include "resources/DialogFrames.h"

namespace {

constexpr int kFiles = 10000;
constexpr double kListTarget = 2.0;        // times `ls -v`
constexpr double kFrameTargetMs = 1000.0 / 250;  // the transitions' frame

typedef std::chrono::steady_clock Clock;
using bench::MsSince;

// The browser, timed: when its enter effect starts the list is filled.
class CTimedFileDlg : public CQMFCFileDlg {
public:
    CTimedFileDlg() : CQMFCFileDlg(nullptr) {}
    void PlayEnterEffect() override {
        openMs = MsSince(start);
        Clock::time_point drawn = Clock::now();
        CQMFCFileDlg::PlayEnterEffect();
        firstScreenMs = MsSince(drawn);
    }
    // A whole repaint of the list panel, as the screen shows it.
    void TimeRepaint() {
        Clock::time_point painted = Clock::now();
        listPanel.Invalidate(FALSE);
        listPanel.UpdateWindow();
        repaintMs = MsSince(painted);
    }

    Clock::time_point start = Clock::now();
    double openMs = 0, firstScreenMs = 0, repaintMs = 0;
};

std::string MakeFolder(const std::string& root) {
    std::string folder = root + "/books";
    std::filesystem::create_directories(folder);
    std::vector<int> order(kFiles);
    for (int i = 0; i < kFiles; ++i) order[size_t(i)] = i + 1;
    std::shuffle(order.begin(), order.end(), std::mt19937(11));
    const char* kinds[] = {"txt", "umd", "zip", "chm", "jpg", "cbz", "html", "png"};
    for (int n : order) std::ofstream(folder + "/Book" + std::to_string(n) + "." + kinds[n % 8]);
    return folder;
}

void ReportRatio(const char* what, double ours, const char* against, double other, double limit) {
    double ratio = ours / other;
    std::printf("%-44s %9.2f ms  %-6s %9.2f ms  ratio %5.2f  target <= %.1fx  %s\n", what, ours, against, other, ratio,
                limit, bench::Verdict(ratio <= limit));
}

void ReportTime(const char* what, double ours, double limit) {
    std::printf("%-44s %9.2f ms  target <= %.1f ms (one frame)  %s\n", what, ours, limit, bench::Verdict(ours <= limit));
}

}  // namespace

int main() {
    if (!bench::StartWithBuiltInPictures("opening the file browser")) return 0;
    PlatformClock::UseVirtualTime(true);
    RegisterDialogFrames();
    SetInputSource(&HeadlessBackend::Instance());
    std::string root = (std::filesystem::temp_directory_path() / "qm-filebrowserbench-XXXXXX").string();
    if (!mkdtemp(root.data())) return 1;
    std::string folder = MakeFolder(root);
    std::u16string device = HostPathToDevice(folder);
    std::string ls = "ls -v '" + folder + "' > /dev/null";

    double openMs = 1e9, lsMs = 1e9, firstScreenMs = 1e9, repaintMs = 1e9;
    int rows = 0;
    for (int turn = 0; turn < 5; ++turn) {
        std::vector<double> open, first, repaint;
        for (int run = 0; run < 5; ++run) {
            HeadlessBackend::Instance().Reset();
            CTimedFileDlg page;
            page.Setup(u"", device, u"Book5000.chm", kBrowseBooksAndPictures, nullptr);
            HeadlessBackend::Instance().Play("idle 0\n");
            HeadlessBackend::Instance().Then([&] {
                page.TimeRepaint();
                rows = page.GetList().GetCount();
            });
            HeadlessBackend::Instance().Play("key ESCAPE\n");
            page.start = Clock::now();
            page.DoModal();
            open.push_back(page.openMs);
            first.push_back(page.firstScreenMs);
            repaint.push_back(page.repaintMs);
        }
        openMs = std::min(openMs, bench::Median(open));
        firstScreenMs = std::min(firstScreenMs, bench::Median(first));
        repaintMs = std::min(repaintMs, bench::Median(repaint));
        lsMs = std::min(lsMs, bench::MedianMs(5, [&] {
                            if (std::system(ls.c_str()) != 0) std::printf("(ls failed)\n");
                        }));
    }
    if (rows != kFiles + 1) std::printf("(the browser listed %d rows)\n", rows);
    ReportRatio("file browser, 10,000 files: open and list", openMs, "ls -v", lsMs, kListTarget);
    ReportTime("file browser, 10,000 files: first screen", firstScreenMs, kFrameTargetMs);
    ReportTime("file browser, 10,000 files: list repaint", repaintMs, kFrameTargetMs);
    SetInputSource(nullptr);
    std::filesystem::remove_all(root);
    return 0;
}
