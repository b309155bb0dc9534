/*
 * Turns the bytes of a GIF into one frame block in two passes over the same reader: the first
 * counts the images so that the block can be allocated once, the second decodes them into it in
 * order. For each image, a preceding control extension is held pending, the data sub-blocks are
 * gathered into one buffer, LZW decoding turns them into palette indices, and Compose writes these
 * into the frame. Image data that merely ends early still yields a frame. Other failures return
 * null and the decoder's destructor frees the block, while success hands it over through Finish.
 */
#include "graphics/GifDecoder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "graphics/WholeFile.h"

namespace {

// Codes grow to 12 bits at most, so 4096 entries cover every code that can be read.
constexpr int kMaxCodes = 4096;
constexpr int kMaxCodeWidth = 12;
constexpr int kMaxMinCodeSize = 8;  // more would not fit the literals into the table
constexpr int kMaxFrames = 0xFFFF;  // the block's frame count has 16 bits
constexpr int kExtensionIntroducer = '!';
constexpr int kImageSeparator = ',';
constexpr int kTrailer = ';';
constexpr int kGraphicControlLabel = 249;

bool IsKnownExtension(int label) { return label == 1 || label == kGraphicControlLabel || label == 254 || label == 255; }

// A cursor over the file's bytes; reading past the end gives -1 and stays there.
class ByteReader {
public:
    ByteReader(const BYTE* data, size_t size) : data_(data), size_(size) {}
    int Next() { return pos_ < size_ ? data_[pos_++] : -1; }
    // Hands out a pointer into the file's bytes, not a copy, so it holds only as long as those
    // bytes do. The colour tables are kept this way.
    bool Take(size_t n, const BYTE** out) {
        // pos_ never exceeds size_, so this difference cannot wrap, whereas pos_ + n could
        // overflow for a large n.
        if (size_ - pos_ < n) {
            pos_ = size_;
            return false;
        }
        *out = data_ + pos_;
        pos_ += n;
        return true;
    }
    bool Skip(size_t n) {
        const BYTE* ignored;
        return Take(n, &ignored);
    }
    bool U16(int* out) {
        const BYTE* p;
        if (!Take(2, &p)) return false;
        *out = gifblock::ReadU16(p);
        return true;
    }
    // Data sub-blocks (a length byte and that many bytes) up to a length of 0. Each
    // block's bytes go to sink when one is given; false when the file ends first.
    bool SubBlocks(std::vector<BYTE>* sink) {
        for (;;) {
            int length = Next();
            // Next gives 0 for the terminator and -1 at the end of the file, so only a proper
            // terminator counts as success.
            if (length <= 0) return length == 0;
            // A block cut short still delivers what is there: a length of 255 with 100 bytes left
            // appends 100 and then returns false.
            size_t available = std::min(size_t(length), size_ - pos_);
            if (sink) sink->insert(sink->end(), data_ + pos_, data_ + pos_ + available);
            pos_ += available;
            if (available < size_t(length)) return false;
        }
    }
    size_t Position() const { return pos_; }
    void Seek(size_t pos) { pos_ = pos < size_ ? pos : size_; }

private:
    const BYTE* data_;
    size_t size_;
    size_t pos_ = 0;
};

struct GraphicControl {
    bool present = false;
    int disposal = 0;  // read but not applied: every frame is drawn over the previous one
    bool userInput = false;
    bool transparent = false;
    int delay = 0;  // hundredths of a second
    int transparentIndex = 0;
};

// One image's place on the logical screen, in pixels. table points into the file's bytes and stays
// null unless ownTable is set.
struct ImageHeader {
    int left = 0, top = 0, width = 0, height = 0;
    bool ownTable = false;
    bool interlaced = false;
    const BYTE* table = nullptr;  // RGB triples
    int tableEntries = 0;
};

// The low three bits n stand for 2 to the power n + 1 colours: 0 gives 2 and 7 gives 256.
int TableEntries(int packed) { return 2 << (packed & 7); }

// Turns red, green, blue triples into the blue, green, red order of RGBQUAD. The fourth byte and
// the entries past the count keep the zeros of the fresh block.
void WritePalette(BYTE* out, const BYTE* rgb, int entries) {
    for (int i = 0; i < entries; ++i) {
        out[i * 4] = rgb[i * 3 + 2];
        out[i * 4 + 1] = rgb[i * 3 + 1];
        out[i * 4 + 2] = rgb[i * 3];
    }
}

// For files that carry no colour table at all: black and white first, as the format
// suggests, then a colour cube and a grey ramp, so every index shows something.
void WriteDefaultPalette(BYTE* out) {
    auto set = [out](int i, int r, int g, int b) {
        out[i * 4] = BYTE(b);
        out[i * 4 + 1] = BYTE(g);
        out[i * 4 + 2] = BYTE(r);
    };
    set(0, 0, 0, 0);
    set(1, 255, 255, 255);
    int i = 2;
    // Six levels per channel in steps of 51 reach from 0 to 255 and fill the 216 entries from 2 to
    // 217.
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b) set(i++, r * 51, g * 51, b * 51);
    // The 38 entries from 218 to 255 remain, so grey runs from 0 to 37 and the last one comes out
    // as 255.
    for (int grey = 0; i < 256; ++i, ++grey) set(i, grey * 255 / 37, grey * 255 / 37, grey * 255 / 37);
}

// Writing byte by byte needs no alignment and gives the order ReadU32 expects.
void Put32(BYTE* p, DWORD v) {
    p[0] = BYTE(v);
    p[1] = BYTE(v >> 8);
    p[2] = BYTE(v >> 16);
    p[3] = BYTE(v >> 24);
}
void Put16(BYTE* p, WORD v) {
    p[0] = BYTE(v);
    p[1] = BYTE(v >> 8);
}

// LZW decoding of one image's data into out. False for data that breaks the format
// (a first code that is no literal, more pixels than the image has); data that ends
// without an end code is accepted as far as it goes. *produced counts the pixels.
class LzwDecoder {
public:
    bool Decode(int minCodeSize, const BYTE* in, size_t inSize, BYTE* out, size_t outSize, size_t* produced) {
        const int clear = 1 << minCodeSize, end = clear + 1;
        // Only the literals are set up. Later entries are written before they are read, so the
        // arrays need no wiping between images or at a clear code; resetting next is enough.
        for (int i = 0; i < clear; ++i) {
            suffix_[i] = firstByte_[i] = BYTE(i);
            length_[i] = 1;
        }
        in_ = in;
        inSize_ = inSize;
        inPos_ = 0;
        bits_ = 0;
        acc_ = 0;
        size_t pos = 0;
        // The two codes after the literals are reserved: with minCodeSize 8, clear is 256, end is
        // 257, the first free entry is 258 and codes start 9 bits wide.
        int width = minCodeSize + 1, next = clear + 2, prev = -1;
        *produced = 0;
        for (;;) {
            int code;
            if (!ReadCode(width, &code)) break;
            if (code == clear) {
                width = minCodeSize + 1;
                next = clear + 2;
                prev = -1;
                continue;
            }
            if (code == end) break;
            // The first code after the start or a clear has no previous string to extend, so it
            // adds no entry and must be a literal.
            if (prev < 0) {
                if (code > clear || pos >= outSize) return false;
                out[pos++] = BYTE(code);
                prev = code;
                continue;
            }
            size_t length;
            BYTE first;
            int output = code;  // the table entry of what this code writes
            // With a full table every 12-bit code is below next, so the other branch is taken only
            // while there is room for a new entry.
            if (code < next) {
                length = length_[code];
                // The length is compared with the room left before anything is written, so no code
                // can write past the image's pixels.
                if (length > outSize - pos) return false;
                WriteString(code, out + pos, length);
                first = firstByte_[code];
            } else {
                // The entry about to be added (any later code counts as that one): the
                // previous string and its own first byte.
                output = next;
                // For example, when prev is the literal 65, a code equal to next writes 65 twice.
                length = length_[prev] + 1u;
                if (length > outSize - pos) return false;
                WriteString(prev, out + pos, length - 1);
                first = firstByte_[prev];
                out[pos + length - 1] = first;
            }
            pos += length;
            // A full table stops growing until the encoder sends a clear code (a
            // deferred clear); decoding goes on with the entries there are.
            if (next < kMaxCodes) {
                prefix_[next] = WORD(prev);
                suffix_[next] = first;
                firstByte_[next] = firstByte_[prev];
                length_[next] = WORD(length_[prev] + 1);
                ++next;
                // Codes widen as soon as the next entry would need another bit: after entry 511 is
                // added, next is 512 and reading goes on with 10 bits.
                if (next == (1 << width) && width < kMaxCodeWidth) ++width;
            }
            // Takes the entry really written and not code, which may lie beyond the filled part of
            // the table; the next entry has to extend an existing string.
            prev = output;
        }
        *produced = pos;
        return true;
    }

private:
    // GIF packs codes from the lowest bit up, so new bytes go in above the bits still held.
    // Refilling only while at most 56 bits are held leaves room for a whole byte in the 64-bit
    // accumulator. Too few bits for a code returns false, which Decode treats like an end code.
    bool ReadCode(int width, int* code) {
        if (bits_ < width) {
            while (bits_ <= 56 && inPos_ < inSize_) {
                acc_ |= uint64_t(in_[inPos_++]) << bits_;
                bits_ += 8;
            }
            if (bits_ < width) return false;
        }
        *code = int(acc_ & ((1u << width) - 1));
        acc_ >>= width;
        bits_ -= width;
        return true;
    }

    // The chain leads from the last byte of a string to its first, so the string is written
    // backwards. length must be the entry's stored length and at least 1.
    void WriteString(int code, BYTE* out, size_t length) {
        BYTE* p = out + length - 1;
        while (p > out) {
            *p-- = suffix_[code];
            code = prefix_[code];
        }
        *p = suffix_[code];
    }

    // Entry i is the string of entry prefix_[i] followed by the byte suffix_[i]. The length is
    // kept beside it so that the room can be checked first, and the first byte so that no chain is
    // walked just to find it. Literals have length 1, so their prefix_ is never used.
    WORD prefix_[kMaxCodes];
    BYTE suffix_[kMaxCodes];
    BYTE firstByte_[kMaxCodes];
    WORD length_[kMaxCodes];
    const BYTE* in_ = nullptr;
    size_t inSize_ = 0, inPos_ = 0;
    int bits_ = 0;
    uint64_t acc_ = 0;
};

// Data row r of an interlaced image of height h is image row InterlacedRow(r, h).
int InterlacedRow(int r, int h) {
    static const int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        // The rows of this pass, rounded up, or 0 when the image is too short for it. With h = 10
        // the passes hold 2, 1, 2 and 5 rows, so data row 3 is the first of the third pass and
        // belongs to image row 2.
        int rows = h > kStart[pass] ? (h - kStart[pass] + kStep[pass] - 1) / kStep[pass] : 0;
        if (r < rows) return kStart[pass] + r * kStep[pass];
        r -= rows;
    }
    return h;
}

// Decodes one file, once. The write position used_ and the previous_ pixels carry over from frame
// to frame, so frames must be composed in order, and the input bytes must stay valid until Decode
// returns.
class GifDecoder {
public:
    GifDecoder(const BYTE* data, size_t size) : reader_(data, size) {}
    // Finish clears block_, so this frees something only after a failed decode.
    ~GifDecoder() { std::free(block_); }

    BYTE* Decode() {
        if (!ReadHeader()) return nullptr;
        size_t firstBlock = reader_.Position();
        int frames = CountFrames();
        if (frames <= 0 || frames > kMaxFrames || !AllocateBlock(frames)) return nullptr;
        reader_.Seek(firstBlock);
        for (int i = 0; i < frames; ++i)
            if (!DecodeFrame(i)) return nullptr;
        return Finish();
    }

private:
    bool ReadHeader() {
        const BYTE* p;
        // The version is compared as text: 87a and 89a pass, and a version sorting after 89a is
        // refused.
        if (!reader_.Take(6, &p) || std::memcmp(p, "GIF", 3) != 0 || std::memcmp(p + 3, "89a", 3) > 0) return false;
        int packed;
        // The two bytes skipped are the background colour index and the pixel aspect ratio, which
        // play no part here.
        if (!reader_.U16(&width_) || !reader_.U16(&height_) || (packed = reader_.Next()) < 0 || !reader_.Skip(2))
            return false;
        if (packed & 0x80) {
            globalEntries_ = TableEntries(packed);
            if (!reader_.Take(size_t(globalEntries_) * 3, &globalTable_)) return false;
        }
        return true;
    }

    // The images up to the trailer or the end of the file.
    int CountFrames() {
        int count = 0;
        for (;;) {
            int b = reader_.Next();
            if (b < 0 || b == kTrailer) return count;
            if (b == 0) continue;
            if (b == kExtensionIntroducer) {
                int label = reader_.Next();
                if (label < 0) return count;
                // An unknown label gives up the whole file, even after good images, since Decode
                // refuses a count of 0.
                if (!IsKnownExtension(label)) return 0;
                reader_.SubBlocks(nullptr);
            } else if (b == kImageSeparator) {
                int packed;
                if (!reader_.Skip(8) || (packed = reader_.Next()) < 0) return count;
                if ((packed & 0x80) && !reader_.Skip(size_t(TableEntries(packed)) * 3)) return count;
                if (reader_.Next() < 0) return count;
                // Counted before the data is walked, so an image whose data is cut short still
                // counts; ReadImage accepts such an image too.
                ++count;
                reader_.SubBlocks(nullptr);
            } else {
                return 0;
            }
        }
    }

    // Computed in 64 bits: the sizes come from the file.
    bool AllocateBlock(int frames) {
        // Rows are padded to a multiple of 4 bytes: a width of 10 takes 12.
        rowBytes_ = gifblock::RowBytes(DWORD(width_));
        uint64_t pixels = uint64_t(rowBytes_) * uint64_t(height_);
        // Assumes that every frame has its own palette: 8 + 20 + 1024 = 1052 bytes besides its
        // pixels, plus 20 + 1024 = 1044 for the header and the global palette. Finish gives back
        // what was not used.
        uint64_t worst = (pixels + 1052) * uint64_t(frames) + 1044;
        if (worst > kMaxGifBlockBytes) return false;
        // The zeros matter: header and descriptor fields that are never written, palette entries
        // past a short table and pixels no image reaches all rely on them.
        block_ = static_cast<BYTE*>(std::calloc(size_t(worst), 1));
        if (!block_) return false;
        frames_ = frames;
        Put32(block_, DWORD(worst));
        Put16(block_ + 4, WORD(frames));
        Put16(block_ + 6, WORD(frames));
        Put32(block_ + 8, DWORD(width_));
        Put32(block_ + 12, DWORD(height_));
        Put16(block_ + 18, 8);
        BYTE* palette = block_ + gifblock::kHeaderBytes + (gifblock::kFrameEntryBytes + gifblock::kDescriptorBytes) * frames;
        if (globalTable_) WritePalette(palette, globalTable_, globalEntries_);
        else WriteDefaultPalette(palette);
        // The frames' data begins right behind the global palette; Compose moves used_ on from
        // here.
        used_ = size_t(palette - block_) + gifblock::kPaletteBytes;
        return true;
    }

    bool DecodeFrame(int index) {
        for (;;) {
            int b = reader_.Next();
            if (b < 0 || b == kTrailer) return false;  // the count saw every frame before these
            if (b == 0) continue;
            if (b == kExtensionIntroducer) {
                if (!ReadExtension()) return false;
            } else if (b == kImageSeparator) {
                return ReadImage(index);
            } else {
                return false;
            }
        }
    }

    bool ReadExtension() {
        int label = reader_.Next();
        // A file that ends here gives the label -1, which is refused as well.
        if (!IsKnownExtension(label)) return false;
        if (label == kGraphicControlLabel) {
            int length = reader_.Next();
            const BYTE* p;
            if (length == 4 && reader_.Take(4, &p)) {
                control_.present = true;
                control_.disposal = (p[0] >> 2) & 7;
                control_.userInput = (p[0] & 2) != 0;
                control_.transparent = (p[0] & 1) != 0;
                control_.delay = gifblock::ReadU16(p + 1);
                control_.transparentIndex = p[3];
            } else if (length > 0) {
                // A control block of another length is passed over and leaves the pending control
                // data as it was.
                reader_.Skip(size_t(length));
            } else if (length == 0) {
                // This 0 was already the terminator; going on to SubBlocks would take the next
                // block's first byte for a length.
                return true;
            }
        }
        reader_.SubBlocks(nullptr);
        return true;
    }

    bool ReadImage(int index) {
        ImageHeader image;
        int packed;
        if (!reader_.U16(&image.left) || !reader_.U16(&image.top) || !reader_.U16(&image.width) ||
            !reader_.U16(&image.height) || (packed = reader_.Next()) < 0)
            return false;
        image.ownTable = (packed & 0x80) != 0;
        image.interlaced = (packed & 0x40) != 0;
        if (image.ownTable) {
            image.tableEntries = TableEntries(packed);
            if (!reader_.Take(size_t(image.tableEntries) * 3, &image.table)) return false;
        }
        int minCodeSize = reader_.Next();
        if (minCodeSize < 0 || minCodeSize > kMaxMinCodeSize) return false;
        size_t pixelCount = size_t(image.width) * size_t(image.height);
        // An image's size is independent of the logical screen's, so the index buffer needs its
        // own limit.
        if (pixelCount > kMaxGifBlockBytes) return false;
        data_.clear();
        // The result is ignored on purpose: data without a terminator is decoded as far as it
        // goes.
        reader_.SubBlocks(&data_);
        // Past the produced pixels the buffer may still hold an earlier image's indices, so
        // Compose must not read beyond that count.
        indices_.resize(pixelCount);
        size_t produced = 0;
        if (!lzw_.Decode(minCodeSize, data_.data(), data_.size(), indices_.data(), pixelCount, &produced))
            return false;
        Compose(index, image, produced);
        // Control data applies to a single image; without this the delay and transparency would
        // carry over to the next.
        control_ = GraphicControl();
        return true;
    }

    void Compose(int index, const ImageHeader& image, size_t produced) {
        BYTE* entry = block_ + gifblock::kHeaderBytes + gifblock::kFrameEntryBytes * index;
        Put32(entry, DWORD(index + 1));
        // The file counts hundredths of a second, so a delay of 7 is stored as 70 ms.
        Put32(entry + 4, DWORD(control_.delay) * 10);
        BYTE* descriptor = block_ + gifblock::kHeaderBytes + gifblock::kFrameEntryBytes * frames_ +
                           gifblock::kDescriptorBytes * index;
        Put32(descriptor, DWORD(width_));
        Put32(descriptor + 4, DWORD(height_));
        Put16(descriptor + 8, 8);
        Put16(descriptor + 10, image.ownTable ? 1 : 0);
        // This offset is taken before the palette is written, so it names the palette when there
        // is one and otherwise the pixels. FramePixels depends on the palette coming first.
        Put32(descriptor + 16, DWORD(used_));
        if (image.ownTable) {
            WritePalette(block_ + used_, image.table, image.tableEntries);
            used_ += gifblock::kPaletteBytes;
        }
        BYTE* pixels = block_ + used_;
        size_t area = size_t(rowBytes_) * size_t(height_);
        used_ += area;

        // The first frame has nothing to show through, so its pixels are copied whole, the
        // transparent index included.
        bool transparent = control_.transparent && previous_;
        bool partial = image.width < width_ || image.height < height_ ||
                       produced < size_t(image.width) * size_t(image.height);
        // Pixels the image leaves out (or its data never reached) show the frame before.
        if (previous_ && (partial || control_.transparent)) std::memcpy(pixels, previous_, area);
        // Set before the early return, so the next frame builds on this one even when nothing is
        // drawn into it.
        previous_ = pixels;
        if (image.left >= width_ || image.width == 0) return;
        const int columns = std::min(image.width, width_ - image.left);
        const BYTE key = BYTE(control_.transparentIndex);
        for (int r = 0; r < image.height; ++r) {
            size_t start = size_t(r) * size_t(image.width);
            if (start >= produced) break;
            int y = image.top + (image.interlaced ? InterlacedRow(r, image.height) : r);
            // Skips the row instead of ending the loop, because in interlaced order a later data
            // row can lie higher up.
            if (y >= height_) continue;
            // The last row reached may be incomplete; only its decoded pixels are taken.
            int count = int(std::min<size_t>(size_t(columns), produced - start));
            const BYTE* src = indices_.data() + start;
            // The block stores the bottom row first: with a height of 100, screen row 0 is written
            // as row 99.
            BYTE* dst = pixels + size_t(height_ - 1 - y) * rowBytes_ + image.left;
            if (transparent) {
                for (int x = 0; x < count; ++x)
                    if (src[x] != key) dst[x] = src[x];
            } else {
                std::memcpy(dst, src, size_t(count));
            }
        }
    }

    BYTE* Finish() {
        Put32(block_, DWORD(used_));
        // The block holds offsets and no pointers, so realloc may move it. If shrinking fails, the
        // larger block is still valid and is returned instead.
        BYTE* shrunk = static_cast<BYTE*>(std::realloc(block_, used_));
        BYTE* result = shrunk ? shrunk : block_;
        block_ = nullptr;
        return result;
    }

    ByteReader reader_;
    int width_ = 0, height_ = 0;
    const BYTE* globalTable_ = nullptr;
    int globalEntries_ = 0;
    int frames_ = 0;
    DWORD rowBytes_ = 0;
    BYTE* block_ = nullptr;
    size_t used_ = 0;
    const BYTE* previous_ = nullptr;  // the pixels of the last composed frame
    GraphicControl control_;          // pending for the next image
    std::vector<BYTE> data_;
    std::vector<BYTE> indices_;
    LzwDecoder lzw_;
};

}  // namespace

BYTE* DecodeGifMemory(const BYTE* data, size_t size) {
    if (!data) return nullptr;
    // Kept on the heap because the LZW tables alone take 24 KB.
    auto decoder = std::make_unique<GifDecoder>(data, size);
    return decoder->Decode();
}

BYTE* DecodeGifFile(const WCHAR* path) {
    DWORD size = 0;
    BYTE* bytes = ReadWholeFile(path, kMaxGifBlockBytes, &size);
    if (!bytes) return nullptr;
    BYTE* block = DecodeGifMemory(bytes, size);
    // The block holds only copies, so the file's bytes can go whether or not decoding worked.
    delete[] bytes;
    return block;
}

// The block comes from calloc and realloc, so it must go back through free and not delete.
void FreeGifBlock(BYTE* block) { std::free(block); }
