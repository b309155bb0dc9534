// PNG through libpng, every colour type and depth turned into premultiplied 32-bit
// pixels; libpng's errors return here instead of ending anything.

#include <png.h>

#include <cstring>
#include <vector>

#include "platform/imaging/Picture.h"

namespace imaging {

namespace {

// Decodes a PNG held in memory into a Picture. DecodePng sets up libpng, Guarded sets the jump
// target and Run reads the picture, with ReadBytes feeding it from a Reader; a libpng error passes
// through Fail and comes back from Guarded as false. The Reader, picture and row pointers live in
// DecodePng, outside the frames a jump skips, so they are still destroyed normally.
struct Reader {
    const uint8_t* data;
    size_t size;
    size_t offset;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t length) {
    auto* r = static_cast<Reader*>(png_get_io_ptr(png));
    // Comparing with what remains avoids an overflowing sum; png_error does not return, so the
    // copy stays within the data.
    if (length > r->size - r->offset) png_error(png, "truncated");
    std::memcpy(out, r->data + r->offset, length);
    r->offset += length;
}

void Quiet(png_structp, png_const_charp) {}

// libpng requires that an error handler never return.
[[noreturn]] void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }

bool Run(png_structp png, png_infop info, std::unique_ptr<Picture>* picture, std::vector<png_bytep>* rows) {
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
    if (int64_t(width) * height > kMaxPixels) return false;
    // These steps bring each colour type to four 8-bit channels in B, G, R, A order; the filler
    // supplies alpha 255 only where the file has none.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The rows are written straight into the Picture, so their length must match exactly.
    if (png_get_rowbytes(png, info) != size_t(width) * 4) return false;
    *picture = Picture::Create(static_cast<int>(width), static_cast<int>(height));
    if (!*picture) return false;
    Picture& p = **picture;
    p.format = SourceFormat::Png;
    png_uint_32 resX = 0, resY = 0;
    int unit = 0;
    if (png_get_pHYs(png, info, &resX, &resY, &unit) && unit == PNG_RESOLUTION_METER && resX && resY) {
        // Pixels per metre to pixels per inch: 3780 gives 96.012.
        p.dpiX = resX * 0.0254;
        p.dpiY = resY * 0.0254;
    }
    rows->resize(height);
    for (png_uint_32 y = 0; y < height; ++y) (*rows)[y] = reinterpret_cast<png_bytep>(p.Row(static_cast<int>(y)));
    png_read_image(png, rows->data());
    // Reading to the end makes a file cut off after its pixels fail as well.
    png_read_end(png, nullptr);
    return true;
}

// The frame png_longjmp returns to holds nothing that changes after setjmp.
bool Guarded(png_structp png, png_infop info, std::unique_ptr<Picture>* picture, std::vector<png_bytep>* rows) {
    // Run is called from this frame because a jump is valid only while the function that called
    // setjmp is still active.
    if (setjmp(png_jmpbuf(png))) return false;
    return Run(png, info, picture, rows);
}

}  // namespace

std::unique_ptr<Picture> DecodePng(const uint8_t* data, size_t size) {
    if (!data || size < 8 || png_sig_cmp(data, 0, 8)) return nullptr;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Quiet);
    if (!png) return nullptr;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return nullptr;
    }
    png_set_user_limits(png, kMaxSide, kMaxSide);
    Reader reader{data, size, 0};
    png_set_read_fn(png, &reader, ReadBytes);
    std::unique_ptr<Picture> picture;
    std::vector<png_bytep> rows;
    bool ok = Guarded(png, info, &picture, &rows);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) return nullptr;
    picture->Premultiply();
    return picture;
}

}  // namespace imaging
