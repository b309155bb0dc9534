#pragma once
// GIF files made in memory for the decoder's tests, with every knob the format has and
// some it should not: literal-only LZW data (each pixel one code, so that the string
// table fills exactly as a decoder sees it), optional clear codes, missing end codes,
// any code size, interlaced rows.

#include <cstdint>
#include <string>
#include <vector>

namespace qmtest {

struct GifFrameSpec {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<uint8_t> pixels;   // width x height indices, rows from the top
    std::vector<uint8_t> ownTable;  // RGB triples (a power of two of them), none when empty
    bool interlaced = false;
    bool control = false;  // a graphic control extension before the image
    int delay = 0, disposal = 0, transparentIndex = -1;
    int minCodeSize = 8;
    bool clearWhenFull = false;  // else the table fills and stays full (a deferred clear)
    bool endCode = true;
    size_t cutDataAt = SIZE_MAX;  // the file ends after this many bytes of LZW data
};

class GifBuilder {
public:
    GifBuilder(int width, int height, std::vector<uint8_t> globalTable = {}, std::string version = "89a")
        : width_(width), height_(height), global_(std::move(globalTable)), version_(std::move(version)) {}

    GifBuilder& Frame(const GifFrameSpec& f) {
        frames_.push_back(f);
        return *this;
    }
    // Raw bytes between the header and the first frame, e.g. an extension.
    GifBuilder& Raw(const std::string& bytes) {
        raw_ += bytes;
        return *this;
    }

    std::string Build(bool trailer = true) const {
        std::string out = "GIF" + version_;
        U16(out, width_);
        U16(out, height_);
        out += char(global_.empty() ? 0 : 0x80 | TableBits(global_));
        out += '\0';
        out += '\0';
        out.append(global_.begin(), global_.end());
        out += raw_;
        for (const GifFrameSpec& f : frames_) {
            if (f.control) {
                out += "\x21\xF9\x04";
                out += char((f.disposal & 7) << 2 | (f.transparentIndex >= 0 ? 1 : 0));
                U16(out, f.delay);
                out += char(f.transparentIndex >= 0 ? f.transparentIndex : 0);
                out += '\0';
            }
            out += ',';
            U16(out, f.left);
            U16(out, f.top);
            U16(out, f.width);
            U16(out, f.height);
            out += char((f.ownTable.empty() ? 0 : 0x80 | TableBits(f.ownTable)) | (f.interlaced ? 0x40 : 0));
            out.append(f.ownTable.begin(), f.ownTable.end());
            out += char(f.minCodeSize);
            std::string data = Lzw(f);
            if (f.cutDataAt < data.size()) {
                out += SubBlocks(data).substr(0, f.cutDataAt + f.cutDataAt / 255 + 1);
                return out;
            }
            out += SubBlocks(data);
            out += '\0';
        }
        if (trailer) out += ';';
        return out;
    }

    // Rows of the image in the order an interlaced file stores them.
    static std::vector<uint8_t> InterlaceRows(const std::vector<uint8_t>& pixels, int width, int height) {
        std::vector<uint8_t> out;
        const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int y = start[pass]; y < height; y += step[pass])
                out.insert(out.end(), pixels.begin() + y * width, pixels.begin() + (y + 1) * width);
        return out;
    }

private:
    static void U16(std::string& out, int v) {
        out += char(v & 0xFF);
        out += char((v >> 8) & 0xFF);
    }
    static int TableBits(const std::vector<uint8_t>& table) {
        int entries = int(table.size() / 3), bits = 0;
        while ((2 << bits) < entries) ++bits;
        return bits;
    }
    static std::string SubBlocks(const std::string& data) {
        std::string out;
        for (size_t i = 0; i < data.size(); i += 255) {
            size_t n = std::min<size_t>(255, data.size() - i);
            out += char(n);
            out += data.substr(i, n);
        }
        return out;
    }
    // Every pixel a literal code; the decoder adds one entry per code after the first.
    static std::string Lzw(const GifFrameSpec& f) {
        std::string out;
        uint32_t acc = 0;
        int bits = 0;
        const int m = f.minCodeSize, clear = 1 << m;
        int width = m + 1, next = clear + 2;
        bool first = true;
        auto emit = [&](int code) {
            acc |= uint32_t(code) << bits;
            bits += width;
            while (bits >= 8) {
                out += char(acc & 0xFF);
                acc >>= 8;
                bits -= 8;
            }
        };
        auto reset = [&] {
            emit(clear);
            width = m + 1;
            next = clear + 2;
            first = true;
        };
        reset();
        std::vector<uint8_t> rows = f.interlaced ? InterlaceRows(f.pixels, f.width, f.height) : f.pixels;
        for (uint8_t p : rows) {
            if (f.clearWhenFull && next == 4096) reset();
            emit(p & (clear - 1));
            if (first) {
                first = false;
                continue;
            }
            if (next < 4096) {
                ++next;
                if (next == (1 << width) && width < 12) ++width;
            }
        }
        if (f.endCode) emit(clear + 1);
        if (bits > 0) out += char(acc & 0xFF);
        return out;
    }

    int width_, height_;
    std::vector<uint8_t> global_;
    std::string version_;
    std::string raw_;
    std::vector<GifFrameSpec> frames_;
};

}  // namespace qmtest
