#pragma once
// A decoded picture: a 32-bit top-down DIB section of premultiplied 0xAARRGGBB pixels,
// and the decoders that fill one. Internal to the imaging codec.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/gdi/WinGdi.h"

namespace imaging {

// Pictures larger than this are refused rather than risk exhausting memory.
constexpr int64_t kMaxPixels = int64_t(1) << 26;
constexpr int kMaxSide = 32768;

enum class SourceFormat { Unknown, Jpeg, Png, Gif, Bmp, MemoryBitmap };

class Picture {
public:
    // Null when the size is not acceptable or the memory cannot be had.
    static std::unique_ptr<Picture> Create(int width, int height);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    uint32_t* Row(int y) { return bits_ + static_cast<size_t>(y) * width_; }
    const uint32_t* Row(int y) const { return bits_ + static_cast<size_t>(y) * width_; }
    HBITMAP Bitmap() const { return bitmap_; }

    bool hasAlpha = false;  // some pixel is not opaque
    double dpiX = 96, dpiY = 96;  // of the whole picture
    SourceFormat format = SourceFormat::Unknown;
    // The picture's own size: Width() x Height(), unless it was decoded reduced.
    int wholeWidth = 0, wholeHeight = 0;

    // Multiplies every colour by its alpha, and notes whether any pixel is not opaque.
    void Premultiply();
    // A copy turned clockwise by quarter turns (0 to 3).
    std::unique_ptr<Picture> Turned(int quarterTurns) const;

private:
    Picture() = default;
    int width_ = 0, height_ = 0;
    HBITMAP bitmap_ = nullptr;
    uint32_t* bits_ = nullptr;
};

// Bytes in memory read front to back by the decoders' read callbacks.
struct ByteReader {
    const uint8_t* data;
    size_t size;
    size_t offset;
    // Copies up to n bytes (fewer at the end) and returns how many.
    size_t Take(uint8_t* out, size_t n);
};

// How many pixels a decode must keep: 0 x 0 all of them; otherwise a decoder that can
// reduce (JPEG's) may keep fewer, but at least this many in each direction.
struct DecodeSize {
    int width = 0, height = 0;
    bool Whole() const { return width <= 0 && height <= 0; }
};

// Decoders. Each refuses what it cannot read completely: a truncated or damaged file
// gives null, never a partly filled picture. Whether a picture is accepted does not
// depend on the size asked for.
std::unique_ptr<Picture> DecodeJpeg(const uint8_t* data, size_t size, DecodeSize least = {});
std::unique_ptr<Picture> DecodePng(const uint8_t* data, size_t size);
std::unique_ptr<Picture> DecodeGif(const uint8_t* data, size_t size);
std::unique_ptr<Picture> DecodeBmp(const uint8_t* data, size_t size);
// The bytes begin as a JPEG does.
bool HasJpegSignature(const uint8_t* data, size_t size);
// Chooses the decoder by the file's signature.
std::unique_ptr<Picture> DecodePicture(const uint8_t* data, size_t size, DecodeSize least = {});
// The size of a JPEG from its header alone; false for anything else, and for a header
// the decoder would refuse.
bool ReadJpegSize(const uint8_t* data, size_t size, int* width, int* height);

}  // namespace imaging
