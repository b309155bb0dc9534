// Writes the pictures of the end-to-end picture runs into a folder: a folder of photos
// in four formats and sizes, a CBZ archive and a UMD comic of scenes.
//   qm_e2e_picture_fixtures OUTPUT_FOLDER

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "books/ZipBuilder.h"
#include "graphics/PictureBytes.h"
#include "support/GiflibFiles.h"
#include "support/ScenePicture.h"
#include "support/UmdBuilder.h"

namespace {

using qmtest::SceneJpeg;
using qmtest::ScenePixel;

// Encodes the scene as an RGB PNG with libpng's simplified API. A libpng failure gives an empty
// string, which Write turns into false, so that main reports it.
std::string ScenePng(int w, int h, uint32_t tint) {
    std::vector<png_byte> rgb(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t c = ScenePixel(x, y, w, h, tint);
            // Rows are packed without padding: with w = 300, pixel (2, 1) starts at (1 * 300 + 2)
            // * 3 = 906.
            png_byte* p = &rgb[(size_t(y) * w + x) * 3];
            p[0] = png_byte(c >> 16), p[1] = png_byte(c >> 8), p[2] = png_byte(c);
        }
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(w);
    image.height = png_uint_32(h);
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // With a null buffer libpng writes no picture and only stores the size it needs, which sizes
    // the string for the second call.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr)) return {};
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb.data(), 0, nullptr)) return {};
    // The second call sets size to the bytes really written, so the string is cut to that length.
    bytes.resize(size);
    return bytes;
}

// Rings of grey steps around the middle: a GIF that shows its centre and its turn.
std::string RingsGif(int w, int h) {
    std::vector<uint8_t> palette(256 * 3);
    for (int i = 0; i < 256; ++i) {
        palette[size_t(i) * 3] = uint8_t(i);
        palette[size_t(i) * 3 + 1] = uint8_t(255 - i);
        palette[size_t(i) * 3 + 2] = uint8_t(128);
    }
    qmtest::GiflibFrame frame;
    frame.pixels.resize(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int dx = x - w / 2, dy = y - h / 2;
            // The squared distance is divided, so the rings narrow outwards: borders lie at radius
            // 20, 28.3, 34.6. The centre gives 0, even, so index 220; 20 pixels to its right 400 /
            // 400 = 1, odd, so index 40.
            frame.pixels[size_t(y) * w + x] = uint8_t(((dx * dx + dy * dy) / 400) % 2 ? 40 : 220);
        }
    return qmtest::EncodeWithGiflib(w, h, palette, {frame});
}

// Three bands across, top to bottom red, white, blue: which way is up shows at once.
std::string BandsBmp(int w, int h) {
    // For h = 200 the borders are 66 and 133: rows 0 to 65 are red, 66 to 132 white and 133 to 199
    // blue.
    return qmtest::MakeBmp(w, h, [=](int, int y) { return y < h / 3 ? 0xC03030u : y < 2 * h / 3 ? 0xF0F0F0u : 0x3050C0u; });
}

// Empty bytes are an encoder's sign of failure, so no file is made for them.
bool Write(const std::filesystem::path& path, const std::string& bytes) {
    if (bytes.empty()) return false;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    return bool(out.write(bytes.data(), std::streamsize(bytes.size())));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    std::filesystem::path out = argv[1];
    // The && chain stops at the first failure, so the later pictures are then not written.
    bool ok = Write(out / "photos/1 meadow.jpg", SceneJpeg(1600, 1200, 0xFFFFFF)) &&
              Write(out / "photos/2 tall.png", ScenePng(300, 520, 0xE0A040)) &&
              Write(out / "photos/3 bands.bmp", BandsBmp(360, 200)) &&
              Write(out / "photos/4 rings.gif", RingsGif(200, 200));
    // The archive does not go through Write, which makes parent folders itself, so its folder is
    // made here.
    std::filesystem::create_directories(out / "comics");
    ok = ok && ziptest::WriteZip((out / "comics/volume.cbz").string(),
                                 {{"01.jpg", SceneJpeg(700, 1000, 0x8080FF)}, {"02.jpg", SceneJpeg(700, 1000, 0xFF8080)},
                                  {"03.png", ScenePng(500, 700, 0x404040)}});
    ok = ok && Write(out / "comics/strip.umd",
                     umdtest::Comic({SceneJpeg(600, 900, 0x80FF80), SceneJpeg(500, 700, 0xFF80FF),
                                     SceneJpeg(900, 600, 0x000000)}));
    if (!ok) std::fprintf(stderr, "%s: could not write the pictures into %s\n", argv[0], argv[1]);
    return ok ? 0 : 1;
}
