// JPEG through libjpeg-turbo, with an error manager that returns instead of ending the
// process, and truncation treated as failure rather than shown as grey.

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>

#include <vector>

#include "platform/imaging/Picture.h"

namespace imaging {

namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    jmp_buf jump;
};

[[noreturn]] void OnError(j_common_ptr cinfo) {
    longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// Warnings stay quiet, except those that mean the data ended early.
void OnMessage(j_common_ptr cinfo, int level) {
    if (level >= 0) return;
    int code = cinfo->err->msg_code;
    if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER) OnError(cinfo);
}

uint32_t FromCmyk(const uint8_t* p, bool inverted) {
    uint32_t c = p[0], m = p[1], y = p[2], k = p[3];
    if (!inverted) {
        c = 255 - c;
        m = 255 - m;
        y = 255 - y;
        k = 255 - k;
    }
    // Adobe writes inverted CMYK: each channel times black gives the colour.
    return 0xFF000000u | ((c * k / 255) << 16) | ((m * k / 255) << 8) | (y * k / 255);
}

double Dpi(UINT8 unit, UINT16 density) {
    if (!density) return 96;
    if (unit == 1) return density;
    if (unit == 2) return density * 2.54;
    return 96;
}

// The header read, and the picture refused when it is too large to decode whole (at
// any size asked for, so that what opens does not depend on the view).
bool ReadHeader(jpeg_decompress_struct* cinfo, const uint8_t* data, size_t size) {
    jpeg_mem_src(cinfo, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(cinfo, TRUE) != JPEG_HEADER_OK) return false;
    return cinfo->image_width > 0 && cinfo->image_height > 0 &&
           int64_t(cinfo->image_width) * cinfo->image_height <= kMaxPixels;
}

// The divisor of both sides (1, 2, 4 or 8) that leaves the fewest pixels but still at
// least `least`; the decoder's discrete cosine transform reduces at next to no cost.
unsigned Reduction(const jpeg_decompress_struct& cinfo, DecodeSize least) {
    if (least.Whole()) return 1;
    for (unsigned d : {8u, 4u, 2u}) {
        int64_t w = (int64_t(cinfo.image_width) + d - 1) / d, h = (int64_t(cinfo.image_height) + d - 1) / d;
        if (w >= least.width && h >= least.height) return d;
    }
    return 1;
}

// Decodes into picture; separate from DecodeJpeg so that nothing with a destructor
// lives in the frame that longjmp returns to.
bool Run(jpeg_decompress_struct* cinfo, const uint8_t* data, size_t size, DecodeSize least,
         std::unique_ptr<Picture>* picture, std::vector<uint8_t>* cmykRow) {
    if (!ReadHeader(cinfo, data, size)) return false;
    bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
    cinfo->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    cinfo->scale_num = 1;
    cinfo->scale_denom = Reduction(*cinfo, least);
    jpeg_calc_output_dimensions(cinfo);
    *picture = Picture::Create(static_cast<int>(cinfo->output_width), static_cast<int>(cinfo->output_height));
    if (!*picture) return false;
    Picture& p = **picture;
    p.wholeWidth = static_cast<int>(cinfo->image_width);
    p.wholeHeight = static_cast<int>(cinfo->image_height);
    p.dpiX = Dpi(cinfo->density_unit, cinfo->X_density);
    p.dpiY = Dpi(cinfo->density_unit, cinfo->Y_density);
    p.format = SourceFormat::Jpeg;
    jpeg_start_decompress(cinfo);
    if (cmyk) cmykRow->resize(static_cast<size_t>(cinfo->output_width) * 4);
    while (cinfo->output_scanline < cinfo->output_height) {
        int y = static_cast<int>(cinfo->output_scanline);
        JSAMPROW row = cmyk ? cmykRow->data() : reinterpret_cast<JSAMPROW>(p.Row(y));
        if (jpeg_read_scanlines(cinfo, &row, 1) != 1) return false;
        if (cmyk)
            for (int x = 0; x < p.Width(); ++x) p.Row(y)[x] = FromCmyk(cmykRow->data() + 4 * x, cinfo->saw_Adobe_marker);
    }
    jpeg_finish_decompress(cinfo);
    return true;
}

// Runs work on a new decompressor whose errors return false; the frame that longjmp
// returns to holds nothing that changes after setjmp.
template <class Work>
bool Guarded(jpeg_decompress_struct* cinfo, ErrorManager* err, Work& work) {
    if (setjmp(err->jump)) return false;
    jpeg_create_decompress(cinfo);
    return work(cinfo);
}

template <class Work>
bool WithDecompressor(Work work) {
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = OnError;
    err.base.emit_message = OnMessage;
    bool ok = Guarded(&cinfo, &err, work);
    jpeg_destroy_decompress(&cinfo);
    return ok;
}

}  // namespace

std::unique_ptr<Picture> DecodeJpeg(const uint8_t* data, size_t size, DecodeSize least) {
    std::unique_ptr<Picture> picture;
    std::vector<uint8_t> cmykRow;
    bool ok = WithDecompressor([&](jpeg_decompress_struct* cinfo) {
        return Run(cinfo, data, size, least, &picture, &cmykRow);
    });
    if (!ok) return nullptr;
    return picture;
}

bool ReadJpegSize(const uint8_t* data, size_t size, int* width, int* height) {
    if (!HasJpegSignature(data, size)) return false;
    return WithDecompressor([&](jpeg_decompress_struct* cinfo) {
        if (!ReadHeader(cinfo, data, size)) return false;
        *width = static_cast<int>(cinfo->image_width);
        *height = static_cast<int>(cinfo->image_height);
        return true;
    });
}

}  // namespace imaging
