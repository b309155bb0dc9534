/*
 * Turns generated pixels into the bytes of a GIF, built up in memory. Both public functions take
 * the same path: a Quantiser counts colours and yields the palette, an Encoder writes the header
 * with it, PutFrame looks up each pixel through an IndexMap, and Finish closes the stream and
 * returns the bytes. The order matters: the palette must be complete before the Encoder exists,
 * and the loop extension goes before the first frame. A failed write sets a flag that stops later
 * ones, and Finish then ends the program.
 */
#include "art/GifWriter.h"

#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <unordered_map>

namespace art {

namespace {

// Only an exact match with the key is replaced, by a grey one step lighter: 239 in each channel
// becomes 240.
constexpr uint32_t kKey = 0x00EFEFEFu;
constexpr uint32_t kNudgedKey = 0x00F0F0F0u;

uint32_t Rgb24(uint32_t argb) {
    uint32_t c = argb & 0x00FFFFFFu;
    return c == kKey ? kNudgedKey : c;
}
// Channel 0 is red, 1 green and 2 blue, through shifts of 16, 8 and 0 bits.
int Channel(uint32_t c, int i) { return static_cast<int>((c >> (16 - 8 * i)) & 0xFF); }

// Median cut over a histogram of colours, weighted by their counts.
class Quantiser {
public:
    // Expects a colour that has been through Rgb24: when few colours are counted, Palette returns
    // them unchanged, without testing for the key again.
    void Add(uint32_t rgb) { ++counts_[rgb]; }

    std::vector<uint32_t> Palette(size_t maxColours) const {
        std::vector<std::pair<uint32_t, uint64_t>> all(counts_.begin(), counts_.end());
        // Few enough colours are kept exactly, and an empty histogram gives an empty palette.
        if (all.size() <= maxColours) {
            std::vector<uint32_t> exact;
            for (auto& e : all) exact.push_back(e.first);
            return exact;
        }
        std::vector<std::vector<std::pair<uint32_t, uint64_t>>> boxes{all};
        while (boxes.size() < maxColours) {
            // The box whose widest channel, weighted by its pixels, is largest splits next.
            size_t best = 0;
            double bestScore = -1;
            int bestChannel = 0;
            for (size_t i = 0; i < boxes.size(); ++i) {
                // A box of one colour cannot be split.
                if (boxes[i].size() < 2) continue;
                for (int ch = 0; ch < 3; ++ch) {
                    int lo = 255, hi = 0;
                    uint64_t weight = 0;
                    for (auto& e : boxes[i]) {
                        lo = std::min(lo, Channel(e.first, ch));
                        hi = std::max(hi, Channel(e.first, ch));
                        weight += e.second;
                    }
                    // The square root keeps sheer pixel count from drowning out the spread: a
                    // range of 100 over 400 pixels scores 2000 and beats a range of 150 over 100
                    // pixels, at 1500.
                    double score = double(hi - lo) * std::sqrt(double(weight));
                    if (score > bestScore) bestScore = score, best = i, bestChannel = ch;
                }
            }
            if (bestScore <= 0) break;
            auto box = std::move(boxes[best]);
            std::sort(box.begin(), box.end(),
                      [&](auto& a, auto& b) { return Channel(a.first, bestChannel) < Channel(b.first, bestChannel); });
            uint64_t total = 0, run = 0;
            for (auto& e : box) total += e.second;
            size_t cut = 1;
            // Finds the weighted median while leaving at least one colour on each side. Counts of
            // 5, 1, 1, 1 cut after the first colour, since 5 * 2 >= 8; counts of 1, 1, 1, 5 run to
            // the loop's limit and cut before the last.
            for (; cut < box.size() - 1; ++cut) {
                run += box[cut - 1].second;
                if (run * 2 >= total) break;
            }
            boxes[best].assign(box.begin(), box.begin() + cut);
            boxes.emplace_back(box.begin() + cut, box.end());
        }
        std::vector<uint32_t> palette;
        for (auto& box : boxes) {
            double sum[3] = {0, 0, 0};
            uint64_t weight = 0;
            for (auto& e : box) {
                for (int ch = 0; ch < 3; ++ch) sum[ch] += double(Channel(e.first, ch)) * e.second;
                weight += e.second;
            }
            uint32_t c = 0;
            for (int ch = 0; ch < 3; ++ch) c |= uint32_t(std::lround(sum[ch] / weight)) << (16 - 8 * ch);
            // An average can land on the key though no counted colour was the key: equal numbers
            // of 238 and 240 greys give 239. Hence the second check.
            palette.push_back(c == kKey ? kNudgedKey : c);
        }
        return palette;
    }

private:
    // An ordered map, so the same colours and counts reach the cutting in the same order on every
    // run.
    std::map<uint32_t, uint64_t> counts_;
};

// Palette indices of pixels: the nearest palette colour, or the transparent index.
class IndexMap {
public:
    IndexMap(const std::vector<uint32_t>& palette, int transparentIndex)
        : palette_(palette), transparent_(transparentIndex) {}
    GifPixelType Index(uint32_t argb) {
        // Without a transparent index (-1), a pixel of alpha 0 falls through and is matched by its
        // colour.
        if ((argb >> 24) == 0 && transparent_ >= 0) return static_cast<GifPixelType>(transparent_);
        uint32_t c = Rgb24(argb);
        auto found = cache_.find(c);
        if (found != cache_.end()) return found->second;
        int best = 0;
        long bestDistance = -1;
        for (size_t i = 0; i < palette_.size(); ++i) {
            long d = 0;
            for (int ch = 0; ch < 3; ++ch) {
                long diff = Channel(c, ch) - Channel(palette_[i], ch);
                d += diff * diff;
            }
            // Squared distance over the three channels; on a tie the lower index stays.
            if (bestDistance < 0 || d < bestDistance) bestDistance = d, best = static_cast<int>(i);
        }
        return cache_[c] = static_cast<GifPixelType>(best);
    }

private:
    std::vector<uint32_t> palette_;
    int transparent_;
    std::unordered_map<uint32_t, GifPixelType> cache_;
};

// The write callback for giflib. UserData is the string given to EGifOpen, and returning the full
// length reports success.
int Append(GifFileType* gif, const GifByteType* data, int length) {
    static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
    return length;
}

struct Rect {
    int left, top, width, height;
};

// An Encoder must stay where it was built and not be copied: giflib holds the address of bytes_,
// and the destructor closes gif_.
class Encoder {
public:
    Encoder(int width, int height, const std::vector<uint32_t>& palette, int transparentIndex)
        : width_(width), height_(height), map_(palette, transparentIndex), transparent_(transparentIndex) {
        int error = 0;
        gif_ = EGifOpen(&bytes_, Append, &error);
        EGifSetGifVersion(gif_, true);
        // A GIF colour table has a power of two entries, so this finds the fewest bits that hold
        // the palette and the transparent index: 5 colours plus transparency need 6 entries, so 3
        // bits and a table of 8. Spare entries are black.
        int bits = 1;
        while ((1 << bits) < static_cast<int>(palette.size()) + (transparentIndex >= 0 ? 1 : 0)) ++bits;
        ColorMapObject* map = GifMakeMapObject(1 << bits, nullptr);
        for (int i = 0; i < map->ColorCount; ++i) {
            uint32_t c = i < static_cast<int>(palette.size()) ? palette[i] : 0;
            map->Colors[i] = GifColorType{static_cast<GifByteType>(Channel(c, 0)), static_cast<GifByteType>(Channel(c, 1)),
                                          static_cast<GifByteType>(Channel(c, 2))};
        }
        ok_ = gif_ && EGifPutScreenDesc(gif_, width, height, 8, 0, map) == GIF_OK;
        GifFreeMapObject(map);
    }
    ~Encoder() {
        int error = 0;
        if (gif_) EGifCloseFile(gif_, &error);
    }

    void LoopForever() {
        if (!ok_) return;
        static const GifByteType kName[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
        static const GifByteType kLoop[] = {1, 0, 0};
        ok_ = EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
              EGifPutExtensionBlock(gif_, sizeof kName, kName) == GIF_OK &&
              EGifPutExtensionBlock(gif_, sizeof kLoop, kLoop) == GIF_OK && EGifPutExtensionTrailer(gif_) == GIF_OK;
    }

    void PutFrame(const Image& image, const Rect& r, int delayCs, bool control) {
        if (!ok_) return;
        if (control) {
            GraphicsControlBlock gcb{};
            // The frame stays on screen afterwards, which lets the next one store just its changed
            // rectangle.
            gcb.DisposalMode = DISPOSE_DO_NOT;
            gcb.DelayTime = delayCs;
            gcb.TransparentColor = transparent_ >= 0 ? transparent_ : NO_TRANSPARENT_COLOR;
            GifByteType ext[4];
            EGifGCBToExtension(&gcb, ext);
            ok_ = EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, ext) == GIF_OK;
        }
        ok_ = ok_ && EGifPutImageDesc(gif_, r.left, r.top, r.width, r.height, false, nullptr) == GIF_OK;
        std::vector<GifPixelType> line(static_cast<size_t>(r.width));
        for (int y = r.top; ok_ && y < r.top + r.height; ++y) {
            for (int x = 0; x < r.width; ++x) line[x] = map_.Index(image.At(r.left + x, y));
            ok_ = EGifPutLine(gif_, line.data(), r.width) == GIF_OK;
        }
    }

    std::string Finish() {
        int error = 0;
        bool closed = gif_ && EGifCloseFile(gif_, &error) == GIF_OK;
        // Closing also writes the GIF's trailer, so bytes_ is complete only now. Clearing the
        // pointer keeps the destructor from closing a second time.
        gif_ = nullptr;
        if (!ok_ || !closed) {
            std::fprintf(stderr, "art: GIF encoding failed (%d)\n", error);
            std::exit(1);
        }
        return bytes_;
    }

private:
    int width_, height_;
    std::string bytes_;
    GifFileType* gif_ = nullptr;
    IndexMap map_;
    int transparent_;
    bool ok_ = false;
};

bool HasTransparency(const Image& image) {
    return std::any_of(image.pixels.begin(), image.pixels.end(), [](uint32_t p) { return (p >> 24) == 0; });
}

// The smallest rectangle holding every pixel that differs between two frames.
Rect Changed(const Image& before, const Image& after) {
    // The bounds start inside out, and x1 and y1 lie one past the last changed pixel. Changes at
    // (3, 5) and (7, 6) give left 3, top 5, width 5, height 2. Both frames must have the same
    // size.
    int x0 = after.width, y0 = after.height, x1 = 0, y1 = 0;
    for (int y = 0; y < after.height; ++y)
        for (int x = 0; x < after.width; ++x)
            if (before.At(x, y) != after.At(x, y)) {
                x0 = std::min(x0, x), y0 = std::min(y0, y);
                x1 = std::max(x1, x + 1), y1 = std::max(y1, y + 1);
            }
    if (x0 >= x1) return Rect{0, 0, 1, 1};  // an unchanged frame still needs a pixel
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

std::string EncodeGif(const Image& image) {
    bool transparent = HasTransparency(image);
    Quantiser q;
    for (uint32_t p : image.pixels)
        if ((p >> 24) != 0) q.Add(Rgb24(p));
    // Indices are bytes, so a transparent picture gives up one of the 256 for its holes. That
    // index comes right after the last colour.
    std::vector<uint32_t> palette = q.Palette(transparent ? 255 : 256);
    // A wholly transparent picture counts no colours; one black entry keeps the palette usable,
    // and the transparent index is then 1.
    if (palette.empty()) palette.push_back(0);
    int transparentIndex = transparent ? static_cast<int>(palette.size()) : -1;
    Encoder e(image.width, image.height, palette, transparentIndex);
    e.PutFrame(image, Rect{0, 0, image.width, image.height}, 0, transparent);
    return e.Finish();
}

// Needs at least one frame, and all frames must share the first one's size. Their colours are
// counted together because the one palette serves them all.
std::string EncodeAnimation(const std::vector<AnimationFrame>& frames) {
    Quantiser q;
    for (const AnimationFrame& f : frames)
        for (uint32_t p : f.image.pixels) q.Add(Rgb24(p));
    std::vector<uint32_t> palette = q.Palette(256);
    const Image& first = frames.front().image;
    Encoder e(first.width, first.height, palette, -1);
    e.LoopForever();
    for (size_t i = 0; i < frames.size(); ++i) {
        Rect r = i == 0 ? Rect{0, 0, first.width, first.height} : Changed(frames[i - 1].image, frames[i].image);
        e.PutFrame(frames[i].image, r, frames[i].delayCs, true);
    }
    return e.Finish();
}

}  // namespace art
