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
    double dpiX = 96, dpiY = 96;
    SourceFormat format = SourceFormat::Unknown;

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

// Decoders. Each refuses what it cannot read completely: a truncated or damaged file
// gives null, never a partly filled picture.
std::unique_ptr<Picture> DecodeJpeg(const uint8_t* data, size_t size);
std::unique_ptr<Picture> DecodePng(const uint8_t* data, size_t size);
std::unique_ptr<Picture> DecodeGif(const uint8_t* data, size_t size);
std::unique_ptr<Picture> DecodeBmp(const uint8_t* data, size_t size);
// Chooses the decoder by the file's signature.
std::unique_ptr<Picture> DecodePicture(const uint8_t* data, size_t size);

}  // namespace imaging
