// Our own GIF decoder (DecodeGifFile: file read, every frame decoded and composed into
// the frame block) against giflib's DGifSlurp of the same files (file read and every
// frame decoded), side by side: the main menu's banner "Pagewright.dat" from the
// program folder, and a 1000 x 1000 GIF of 8 frames. Target: within 1.5 times giflib.

#include <gif_lib.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "graphics/GifDecoder.h"
#include "platform/files/WinFiles.h"
#include "../tests/support/GiflibFiles.h"

namespace {

constexpr int kRuns = 15;
constexpr double kTargetRatio = 1.5;

// Eight frames of soft shapes over a gradient with some grain, as a picture would be,
// so that the LZW data holds strings of every length.
std::string MakeLargeGif() {
    const int w = 1000, h = 1000;
    std::vector<uint8_t> palette(768);
    for (int i = 0; i < 256; ++i) {
        palette[i * 3] = uint8_t(i);
        palette[i * 3 + 1] = uint8_t(255 - i);
        palette[i * 3 + 2] = uint8_t((i * 3) & 0xFF);
    }
    std::vector<qmtest::GiflibFrame> frames;
    uint32_t seed = 12345;
    for (int f = 0; f < 8; ++f) {
        qmtest::GiflibFrame frame;
        frame.delay = 10;
        frame.pixels.resize(size_t(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                seed = seed * 1103515245u + 12345u;
                double d = std::hypot(x - 500.0 - 40 * f, y - 500.0);
                int v = int(d / 4) + (x + y) / 16 + int((seed >> 28) & 1);
                frame.pixels[size_t(y) * w + x] = uint8_t(v & 0xFF);
            }
        frames.push_back(std::move(frame));
    }
    return qmtest::EncodeWithGiflib(w, h, palette, frames);
}

bool GiflibDecodeFile(const std::string& path) {
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (!gif) return false;
    bool ok = DGifSlurp(gif) == GIF_OK;
    DGifCloseFile(gif, &error);
    return ok;
}

// The program folder beside this benchmark's build: QUILLMERE_HOME, else the folder of
// the program in the same build.
std::string BannerPath() {
    if (const char* home = std::getenv("QUILLMERE_HOME")) return std::string(home) + "/Pagewright.dat";
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "";
    std::string exe(self, size_t(n));
    return exe.substr(0, exe.rfind('/')) + "/../src/app/Pagewright.dat";
}

bool Compare(const char* what, const std::string& hostPath) {
    std::u16string device = HostPathToDevice(hostPath);
    bool ok = true;
    double ours = bench::MedianMs(kRuns, [&] {
        BYTE* block = DecodeGifFile(device.c_str());
        ok = ok && block;
        FreeGifBlock(block);
    });
    double peer = bench::MedianMs(kRuns, [&] { ok = ok && GiflibDecodeFile(hostPath); });
    double ratio = ours / peer;
    bool met = ok && ratio <= kTargetRatio;
    std::printf("%s: DecodeGifFile %.3f ms, giflib %.3f ms, ratio %.2f (target <= %.1f): %s%s\n", what, ours, peer,
                ratio, kTargetRatio, met ? "met" : "NOT MET", ok ? "" : " (DECODING FAILED)");
    return met;
}

}  // namespace

int main() {
    bool met = true;
    std::string banner = BannerPath();
    if (std::ifstream(banner).good()) {
        met = Compare("banner Pagewright.dat", banner) && met;
    } else {
        std::printf("banner Pagewright.dat: not found at %s: NOT MET (build the program first)\n", banner.c_str());
        met = false;
    }
    std::string large = "/tmp/quillmere-bench-" + std::to_string(getpid()) + ".gif";
    std::string bytes = MakeLargeGif();
    std::ofstream(large, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    met = Compare("1000x1000, 8 frames", large) && met;
    std::remove(large.c_str());
    return met ? 0 : 1;
}
