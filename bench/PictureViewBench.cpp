// The picture view against its targets, on pictures generated for the run (removed
// afterwards), through the real engine drawing into a 480 x 640 window:
//   opening a 4000 x 3000 JPEG and presenting it fitted, against djpeg -scale 1/4 of
//   libjpeg-turbo's tools on the same file (process start included) plus a plain scale
//   of its 1000 x 750 output to the fitted 480 x 360, with our decode, pre-render and
//   first paint apart; the zoom copy is made only when a pen zoom begins, and a zoom to
//   actual size decodes the whole picture again, so both are timed apart;
//   paging through a folder of 500 pictures (photographs of 0.3 to 1.9 megapixels), in a
//   fresh process each, its peak resident memory against the same for 50 pictures;
//   one drag step on a picture zoomed to twice its size.
// djpeg missing (package libjpeg-turbo-progs): that comparison is left out, with a message.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "../tests/engine/PictureHost.h"
#include "../tests/support/JpegFiles.h"
#include "engine/LocalFileProvider.h"
#include "engine/ReaderFunction.h"
#include "engine/WinCEReaderEngine.h"
#include "engine/document/WinCEPictureDocument.h"
#include "graphics/MemoryDC.h"
#include "platform/device/Com.h"
#include "platform/files/WinFiles.h"
#include "platform/win/WideString.h"

namespace {

constexpr int kViewWidth = 480, kViewHeight = 640;
constexpr long kMemoryTargetKb = 48 * 1024;

using bench::Verdict;
using bench::WriteFile;

// A landscape with fine detail everywhere, so that the file is not trivially small.
uint32_t Photo(int x, int y, int w, int h) {
    double u = double(x) / w, v = double(y) / h;
    uint32_t r = uint32_t(120 + 100 * std::sin(u * 31.0 + v * 7.0));
    uint32_t g = uint32_t(120 + 90 * std::cos(v * 23.0) * std::sin(u * 5.0));
    uint32_t b = uint32_t((x * 7 ^ y * 5) & 0xFF);
    return r << 16 | g << 8 | b;
}

// The engine as the program runs it, with its host window, without transitions so that
// only the picture view is timed.
struct Viewer {
    Viewer() {
        engine.SetHostWindow(host.hwnd);
        engine.SetViewRect(RECT{0, 0, kViewWidth, kViewHeight});
        for (FXRecord& record : engine.GetSettings().animation.records) record.type = kTransitionNone;
    }
    ~Viewer() { engine.Shutdown(); }
    bool Open(const std::string& hostPath) {
        return engine.OpenBookAt(HostPathToDevice(hostPath).c_str(), nullptr);
    }
    CWinCEPictureDocument* Document() { return dynamic_cast<CWinCEPictureDocument*>(engine.GetDocument()); }

    CWinCEReaderEngine engine{new CLocalFileProvider()};
    qmtest::EngineHostWindow host{&engine, kViewWidth, kViewHeight};
};

// ---- Opening a large photograph ----------------------------------------------------

// A plain bilinear scale of the 1/4 decode to the fitted size, as any viewer would.
double PlainScaleMs() {
    HDC screen = GetDC(nullptr);
    CMemoryDC quarter(screen, 1000, 750, true), fitted(screen, 480, 360, true);
    ReleaseDC(nullptr, screen);
    return bench::MedianMs(9, [&] {
        SetStretchBltMode(fitted.dc, BILINEAR);
        StretchBlt(fitted.dc, 0, 0, 480, 360, quarter.dc, 0, 0, 1000, 750, SRCCOPY);
    });
}

// The parts of opening, each timed on its own: decoding the file through the imaging
// codec at the size the document chose, pre-rendering the decoded picture, and the
// first paint of the opened view.
struct OpeningParts {
    double decode = 0, prerender = 0, paint = 0;
    int decodedWidth = 0, decodedHeight = 0;
};

OpeningParts TimeParts(Viewer& viewer, const std::string& path, bool* ok) {
    OpeningParts parts;
    const CImageObject& shown = viewer.Document()->GetPicture();
    parts.decodedWidth = shown.decodedWidth;
    parts.decodedHeight = shown.decodedHeight;
    std::u16string device = HostPathToDevice(path);
    IImagingFactory* factory = CreateImagingFactory();
    std::vector<IImage*> images;
    parts.decode = bench::MedianMs(5, [&] {
        IImage* image = nullptr;
        if (!factory || FAILED(factory->CreateImageFromFileAtSize(reinterpret_cast<const WCHAR*>(device.c_str()),
                                                                  UINT(parts.decodedWidth), UINT(parts.decodedHeight),
                                                                  &image)))
            *ok = false;
        images.push_back(image);
    });
    if (factory) factory->Release();
    std::vector<double> prerenders;
    for (IImage* image : images) {
        CImageObject picture;
        auto start = std::chrono::steady_clock::now();
        if (!picture.Attach(image, false, true)) *ok = false;
        prerenders.push_back(bench::MsSince(start));
    }
    parts.prerender = bench::Median(prerenders);
    parts.paint = bench::MedianMs(5, [&] { viewer.host.Repaint(); });
    return parts;
}

bool OpenLargePhoto(const std::string& dir) {
    std::string path = dir + "/large.jpg";
    std::string jpeg = qmtest::EncodeJpeg(4000, 3000, [](int x, int y) { return Photo(x, y, 4000, 3000); });
    WriteFile(path, jpeg);
    Viewer viewer;
    bool ok = true;
    double ours = bench::MedianMs(5, [&] {
        viewer.engine.CloseDocument(false);
        if (!viewer.Open(path)) ok = false;
        viewer.host.Repaint();
    });
    OpeningParts parts = TimeParts(viewer, path, &ok);
    // The copy is made once per picture: each run loads the picture again first.
    std::vector<double> prescales;
    for (int run = 0; run < 5; ++run) {
        CWinCEPictureDocument* document = viewer.Document();
        if (!document->LoadPicture()) ok = false;
        auto start = std::chrono::steady_clock::now();
        document->PrescalePicture();
        prescales.push_back(bench::MsSince(start));
        if (document->GetZoomCacheFactor() != 0.2) ok = false;
    }
    double prescale = bench::Median(prescales);
    // A zoom to one picture pixel per screen pixel needs every pixel: the picture is
    // decoded again, whole, at the next paint.
    std::vector<double> wholes;
    for (int run = 0; run < 5; ++run) {
        CWinCEPictureDocument* document = viewer.Document();
        if (!document->LoadPicture()) ok = false;
        auto start = std::chrono::steady_clock::now();
        document->ZoomTo(1.0);
        viewer.host.Repaint();
        wholes.push_back(bench::MsSince(start));
        if (document->GetPicture().IsReduced()) ok = false;
    }
    std::printf("open 4000x3000 JPEG (%zu bytes) and show it fitted at 480x640: %.1f ms%s\n", jpeg.size(), ours,
                ok ? "" : " (FAILED)");
    std::printf("  ours: decode to %dx%d %.1f ms, pre-render %.1f ms, first paint %.1f ms\n", parts.decodedWidth,
                parts.decodedHeight, parts.decode, parts.prerender, parts.paint);
    std::printf("  zoom copy at a pen zoom (800x600, not part of opening): %.1f ms\n", prescale);
    std::printf("  zoom to actual size, decoding the whole picture again (not part of opening): %.1f ms\n",
                bench::Median(wholes));
    if (std::system("command -v djpeg >/dev/null 2>&1") != 0) {
        std::printf("djpeg is not installed (package libjpeg-turbo-progs): comparison skipped\n");
        return ok;
    }
    std::string command = "djpeg -scale 1/4 -outfile /dev/null " + path;
    double djpeg = bench::MedianMs(5, [&] {
        if (std::system(command.c_str()) != 0) ok = false;
    });
    double scale = PlainScaleMs();
    double target = 1.5 * (djpeg + scale);
    std::printf("  djpeg: decode -scale 1/4 %.1f ms (process start included), plain scale 1000x750 to 480x360 %.1f ms\n",
                djpeg, scale);
    std::printf("  target at most 1.5 x %.1f = %.1f ms: ratio %.2f, %s\n", djpeg + scale, target,
                ours / (djpeg + scale), Verdict(ours <= target));
    return ok;
}

// ---- Paging through a folder -------------------------------------------------------

// The child's side: pages from the first picture to the last.
int PageThrough(const std::string& dir, int count) {
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    {
        Viewer viewer;
        if (!viewer.Open(dir + "/0000.jpg")) return 2;
        for (int i = 1; i < count; ++i) viewer.engine.ExecuteCommand(kFnNextPage);
        if (!viewer.Document() || viewer.Document()->GetPosition() != count - 1) return 3;
    }
    CoUninitialize();
    return 0;
}

// Peak resident memory of a fresh process paging through count pictures, in KB; -1 when
// it failed.
long PeakKbPagingThrough(const std::string& self, const std::string& dir, int count) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const int sizes[][2] = {{1024, 768}, {1280, 960}, {800, 600}, {768, 1024}, {1600, 1200}};
    std::vector<std::string> photos;
    for (const auto& s : sizes) photos.push_back(qmtest::EncodeJpeg(s[0], s[1], [&](int x, int y) {
        return Photo(x, y, s[0], s[1]);
    }, 85));
    for (int i = 0; i < count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "/%04d.jpg", i);
        WriteFile(dir + name, photos[size_t(i) % photos.size()]);
    }
    pid_t child = fork();
    if (child == 0) {
        std::string n = std::to_string(count);
        execl(self.c_str(), self.c_str(), "--page-through", dir.c_str(), n.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

bool PagingMemory(const std::string& self, const std::string& dir) {
    auto start = std::chrono::steady_clock::now();
    long fifty = PeakKbPagingThrough(self, dir + "/fifty", 50);
    long five = PeakKbPagingThrough(self, dir + "/five-hundred", 500);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (fifty < 0 || five < 0) {
        std::printf("paging through a folder: FAILED\n");
        return false;
    }
    std::printf("paging through 500 pictures: peak resident %.1f MB, target at most 48 MB: %s\n", five / 1024.0,
                Verdict(five <= kMemoryTargetKb));
    std::printf("  against 50 pictures (%.1f MB): ratio %.3f, target at most 1.1: %s (%.0f s in all)\n",
                fifty / 1024.0, double(five) / fifty, Verdict(five <= fifty * 1.1), seconds);
    return true;
}

// ---- Dragging ------------------------------------------------------------------------

bool DragSteps(const std::string& dir) {
    std::string path = dir + "/drag.jpg";
    WriteFile(path, qmtest::EncodeJpeg(1600, 1200, [](int x, int y) { return Photo(x, y, 1600, 1200); }));
    Viewer viewer;
    if (!viewer.Open(path)) return false;
    CWinCEPictureDocument* document = viewer.Document();
    document->ZoomTo(2.0);
    viewer.host.Repaint();
    std::vector<double> steps;
    for (int i = 0; i < 400; ++i) {
        // Back and forth along a diagonal, a typical pen step of a few pixels.
        POINT step = (i / 25) % 2 ? POINT{-7, -5} : POINT{7, 5};
        auto start = std::chrono::steady_clock::now();
        document->ScrollBy(step);
        steps.push_back(bench::MsSince(start));
    }
    double median = bench::Median(steps), p99 = bench::Percentile(steps, 0.99);
    std::printf("drag step on a picture zoomed to 2x at 480x640: median %.3f ms (99th percentile %.3f ms), "
                "target under 2 ms: %s\n", median, p99, Verdict(median < 2.0));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--page-through") return PageThrough(argv[2], std::atoi(argv[3]));
    std::string dir = "/tmp/quillmere-picture-bench-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    bool ok = OpenLargePhoto(dir);
    ok = DragSteps(dir) && ok;
    ok = PagingMemory(self, dir) && ok;
    CoUninitialize();
    std::filesystem::remove_all(dir);
    return ok ? 0 : 1;
}
