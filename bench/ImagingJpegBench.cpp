// Decoding a 2000 x 1500 JPEG with the imaging codec (file read included) against djpeg
// of libjpeg-turbo's tools on the same file (process start included, output to
// /dev/null). The comparison is left out, with a message, when djpeg is not installed.

#include <cstdio>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "../tests/support/JpegFiles.h"

#include "platform/imaging/Picture.h"

namespace {

constexpr int kWidth = 2000, kHeight = 1500, kRuns = 9;

// A picture with gradients and detail, so the file is not trivially compressible.
std::vector<uint8_t> MakeJpeg() {
    std::string bytes = qmtest::EncodeJpeg(kWidth, kHeight, [](int x, int y) {
        uint32_t r = uint32_t(x * 255 / kWidth);
        uint32_t g = uint32_t(uint8_t(128 + 100 * std::sin(x * 0.05) * std::cos(y * 0.03)));
        uint32_t b = uint32_t((x ^ y) & 0xFF);
        return r << 16 | g << 8 | b;
    });
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace

int main() {
    std::string path = "/tmp/quillmere-bench-" + std::to_string(getpid()) + ".jpg";
    std::vector<uint8_t> jpeg = MakeJpeg();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(jpeg.data()),
                                                 static_cast<std::streamsize>(jpeg.size()));
    bool ok = true;
    double ours = bench::MedianMs(kRuns, [&] {
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ok = ok && imaging::DecodeJpeg(bytes.data(), bytes.size()) != nullptr;
    });
    std::printf("imaging codec, %dx%d JPEG (%zu bytes): %.2f ms%s\n", kWidth, kHeight, jpeg.size(), ours,
                ok ? "" : " (DECODING FAILED)");
    if (std::system("command -v djpeg >/dev/null 2>&1") != 0) {
        std::printf("djpeg is not installed (package libjpeg-turbo-progs): comparison skipped\n");
    } else {
        std::string command = "djpeg -outfile /dev/null " + path;
        double djpeg = bench::MedianMs(kRuns, [&] { ok = ok && std::system(command.c_str()) == 0; });
        std::printf("djpeg, same file: %.2f ms\n", djpeg);
        std::printf("ratio (codec / djpeg): %.2f (target within 1.5)\n", ours / djpeg);
    }
    std::remove(path.c_str());
    return ok ? 0 : 1;
}
