/*
 * Compresses a picture computed pixel by pixel into a JPEG in memory, handing libjpeg one scanline
 * at a time so that a single RGB row is the only pixel buffer here.
 */
#pragma once
// JPEG files written with libjpeg, for the tests and benchmarks of pictures.

#include <cstdio>
#include <jpeglib.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace qmtest {

// rgb(x, y) gives 0x00RRGGBB for each pixel, rows from the top.
inline std::string EncodeJpeg(int width, int height, const std::function<uint32_t(int, int)>& rgb, int quality = 90) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    // The error handler must be in place before the compressor is created; the standard one ends
    // the process on a fatal error.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = JDIMENSION(width);
    c.image_height = JDIMENSION(height);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first, and the quality afterwards
    // adjusts them.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<uint8_t> row(size_t(width) * 3);
    while (c.next_scanline < c.image_height) {
        int y = int(c.next_scanline);
        for (int x = 0; x < width; ++x) {
            uint32_t p = rgb(x, y);
            // 0x00FF8040 becomes the bytes FF, 80, 40.
            row[size_t(x) * 3] = uint8_t(p >> 16);
            row[size_t(x) * 3 + 1] = uint8_t(p >> 8);
            row[size_t(x) * 3 + 2] = uint8_t(p);
        }
        JSAMPROW line = row.data();
        jpeg_write_scanlines(&c, &line, 1);
    }
    jpeg_finish_compress(&c);
    std::string bytes(reinterpret_cast<const char*>(out), size);
    jpeg_destroy_compress(&c);
    // libjpeg allocated this buffer with malloc, and destroying the compressor leaves it to the
    // caller.
    std::free(out);
    return bytes;
}

}  // namespace qmtest
