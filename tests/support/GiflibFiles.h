#pragma once
// GIF files written and read by giflib, the peer our own GIF decoder is checked and
// timed against.

#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace qmtest {

struct GiflibFrame {
    std::vector<uint8_t> pixels;  // indices, rows from the top, of the whole screen
    int delay = 0;                // hundredths of a second
    bool interlaced = false;
};

// A GIF89a of full-screen frames over one global palette of 256 RGB triples.
inline std::string EncodeWithGiflib(int width, int height, const std::vector<uint8_t>& palette,
                                    const std::vector<GiflibFrame>& frames) {
    std::string out;
    auto write = [](GifFileType* gif, const GifByteType* bytes, int n) {
        static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), size_t(n));
        return n;
    };
    int error = 0;
    GifFileType* gif = EGifOpen(&out, write, &error);
    if (!gif) return {};
    std::vector<GifColorType> colours(256);
    for (size_t i = 0; i < 256 && i * 3 + 2 < palette.size(); ++i)
        colours[i] = {palette[i * 3], palette[i * 3 + 1], palette[i * 3 + 2]};
    ColorMapObject* map = GifMakeMapObject(256, colours.data());
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK;
    for (const GiflibFrame& f : frames) {
        GifByteType control[4] = {0, GifByteType(f.delay & 0xFF), GifByteType(f.delay >> 8), 0};
        ok = ok && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control) == GIF_OK;
        ok = ok && EGifPutImageDesc(gif, 0, 0, width, height, f.interlaced, nullptr) == GIF_OK;
        // giflib takes the rows in the file's order.
        const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
        for (int pass = 0; pass < (f.interlaced ? 4 : 1); ++pass)
            for (int y = f.interlaced ? start[pass] : 0; ok && y < height; y += f.interlaced ? step[pass] : 1)
                ok = EGifPutLine(gif, const_cast<GifPixelType*>(f.pixels.data() + size_t(y) * width), width) == GIF_OK;
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return ok ? out : std::string();
}

// giflib's decoding of a GIF in memory: every image's raster, rows from the top.
struct GiflibDecoded {
    int width = 0, height = 0;
    std::vector<std::vector<uint8_t>> rasters;
};

inline bool DecodeWithGiflib(const std::string& bytes, GiflibDecoded* out) {
    struct Source {
        const std::string* bytes;
        size_t pos;
    } source{&bytes, 0};
    auto read = [](GifFileType* gif, GifByteType* buffer, int n) {
        auto* s = static_cast<Source*>(gif->UserData);
        size_t count = std::min(size_t(n), s->bytes->size() - s->pos);
        std::memcpy(buffer, s->bytes->data() + s->pos, count);
        s->pos += count;
        return int(count);
    };
    int error = 0;
    GifFileType* gif = DGifOpen(&source, read, &error);
    if (!gif) return false;
    bool ok = DGifSlurp(gif) == GIF_OK;
    if (ok) {
        out->width = gif->SWidth;
        out->height = gif->SHeight;
        for (int i = 0; i < gif->ImageCount; ++i) {
            const SavedImage& image = gif->SavedImages[i];
            size_t n = size_t(image.ImageDesc.Width) * size_t(image.ImageDesc.Height);
            out->rasters.emplace_back(image.RasterBits, image.RasterBits + n);
        }
    }
    DGifCloseFile(gif, &error);
    return ok;
}

}  // namespace qmtest
