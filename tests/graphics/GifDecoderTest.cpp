#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/GifBuilder.h"
#include "graphics/GifDecoder.h"
#include "support/GiflibFiles.h"

using qmtest::GifBuilder;
using qmtest::GifFrameSpec;

namespace {

struct BlockDeleter {
    void operator()(BYTE* b) const { FreeGifBlock(b); }
};
using Block = std::unique_ptr<BYTE, BlockDeleter>;

Block Decode(const std::string& bytes) {
    return Block(DecodeGifMemory(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()));
}

// The frame's pixels, rows from the top, without the row padding.
std::vector<uint8_t> Pixels(const BYTE* block, int frame) {
    const BYTE* d = gifblock::Descriptor(block, int(gifblock::ReadU32(gifblock::FrameEntry(block, frame))));
    int w = int(gifblock::ReadU32(d)), h = int(gifblock::ReadU32(d + 4));
    const BYTE* bits = gifblock::FramePixels(block, d);
    std::vector<uint8_t> out;
    for (int y = 0; y < h; ++y) {
        const BYTE* row = bits + size_t(h - 1 - y) * gifblock::RowBytes(DWORD(w));
        out.insert(out.end(), row, row + w);
    }
    return out;
}

// Palette entry i of the frame as 0xRRGGBB.
uint32_t Colour(const BYTE* block, int frame, int i) {
    const BYTE* d = gifblock::Descriptor(block, int(gifblock::ReadU32(gifblock::FrameEntry(block, frame))));
    const BYTE* p = gifblock::FramePalette(block, d) + i * 4;
    return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

std::vector<uint8_t> Pattern(int w, int h, int seed) {
    std::vector<uint8_t> p(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p[size_t(y) * w + x] = uint8_t((x / 3 + y * seed + (x * y) % 7) & 0xFF);
    return p;
}

GifFrameSpec Full(int w, int h, std::vector<uint8_t> pixels) {
    GifFrameSpec f;
    f.width = w;
    f.height = h;
    f.pixels = std::move(pixels);
    return f;
}

const std::vector<uint8_t> kFourColours = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};

TEST(GifDecoder, BlockLayoutOfOneFrame) {
    GifFrameSpec f = Full(3, 2, {0, 1, 2, 3, 2, 1});
    f.control = true;
    f.delay = 7;
    Block b = Decode(GifBuilder(3, 2, kFourColours).Frame(f).Build());
    ASSERT_TRUE(b);
    const BYTE* p = b.get();
    const DWORD rowBytes = 4;  // 3 pixels padded to 4 bytes
    EXPECT_EQ(gifblock::BlockSize(p), gifblock::kHeaderBytes + 28 + 1024 + rowBytes * 2);
    EXPECT_EQ(gifblock::FrameCount(p), 1);
    EXPECT_EQ(gifblock::ReadU16(p + 6), 1);
    EXPECT_EQ(gifblock::ScreenWidth(p), 3u);
    EXPECT_EQ(gifblock::ScreenHeight(p), 2u);
    EXPECT_EQ(gifblock::ReadU16(p + 18), 8);
    EXPECT_EQ(gifblock::ReadU32(gifblock::FrameEntry(p, 1)), 1u);
    EXPECT_EQ(gifblock::ReadU32(gifblock::FrameEntry(p, 1) + 4), 70u);  // hundredths as milliseconds
    const BYTE* d = gifblock::Descriptor(p, 1);
    EXPECT_EQ(gifblock::ReadU16(d + 8), 8);
    EXPECT_FALSE(gifblock::HasOwnPalette(d));
    // Blue, green, red, 0; entries past the table's four are 0.
    const BYTE* palette = gifblock::GlobalPalette(p);
    EXPECT_EQ(std::vector<int>(palette, palette + 8), (std::vector<int>{0, 0, 255, 0, 0, 255, 0, 0}));
    EXPECT_EQ(Colour(p, 1, 4), 0u);
    // Bottom-up: the file's first row is the bitmap's last.
    const BYTE* bits = gifblock::FramePixels(p, d);
    EXPECT_EQ(std::vector<int>(bits, bits + 8), (std::vector<int>{3, 2, 1, 0, 0, 1, 2, 0}));
}

// Real compressed data (strings, repeated runs, codes used the moment they are made)
// decodes as giflib decodes it, interlaced or not, and at sizes that cross code widths.
TEST(GifDecoder, AgreesWithGiflib) {
    std::vector<uint8_t> palette(768);
    for (int i = 0; i < 768; ++i) palette[i] = uint8_t(i * 7);
    for (bool interlaced : {false, true}) {
        for (auto [w, h] : {std::pair{61, 47}, std::pair{200, 130}, std::pair{1, 9}}) {
            std::vector<uint8_t> runs(size_t(w) * h);
            for (size_t i = 0; i < runs.size(); ++i) runs[i] = uint8_t(i / 97 % 3);
            std::string bytes = qmtest::EncodeWithGiflib(
                w, h, palette, {{Pattern(w, h, 5), 3, interlaced}, {runs, 0, interlaced}});
            ASSERT_FALSE(bytes.empty());
            qmtest::GiflibDecoded peer;
            ASSERT_TRUE(qmtest::DecodeWithGiflib(bytes, &peer));
            Block b = Decode(bytes);
            ASSERT_TRUE(b) << w << "x" << h;
            ASSERT_EQ(gifblock::FrameCount(b.get()), 2);
            EXPECT_EQ(Pixels(b.get(), 1), peer.rasters[0]) << w << "x" << h << " interlaced " << interlaced;
            EXPECT_EQ(Pixels(b.get(), 2), peer.rasters[1]) << w << "x" << h << " interlaced " << interlaced;
            EXPECT_EQ(Colour(b.get(), 1, 1), 0x151C23u);
        }
    }
}

TEST(GifDecoder, InterlacedRowsAreReordered) {
    for (int h : {1, 2, 3, 5, 8, 9, 17}) {
        std::vector<uint8_t> pixels;
        for (int y = 0; y < h; ++y) pixels.insert(pixels.end(), {uint8_t(y), uint8_t(y + 100)});
        GifFrameSpec f = Full(2, h, pixels);
        f.interlaced = true;
        Block b = Decode(GifBuilder(2, h, kFourColours).Frame(f).Build());
        ASSERT_TRUE(b) << h;
        EXPECT_EQ(Pixels(b.get(), 1), pixels) << h;
    }
}

// A 100 x 50 image of literal codes fills the string table after 3838 codes; the
// encoder sends no clear code and the decoder goes on at 12 bits.
TEST(GifDecoder, FullTableWithoutClearCodeKeepsDecoding) {
    std::vector<uint8_t> pixels = Pattern(100, 50, 11);
    for (bool clearWhenFull : {false, true}) {
        GifFrameSpec f = Full(100, 50, pixels);
        f.clearWhenFull = clearWhenFull;
        Block b = Decode(GifBuilder(100, 50, std::vector<uint8_t>(768, 9)).Frame(f).Build());
        ASSERT_TRUE(b) << clearWhenFull;
        EXPECT_EQ(Pixels(b.get(), 1), pixels);
    }
}

// 9-bit codes packed least significant bit first, as one image's data sub-blocks.
std::string CodeData(std::initializer_list<int> codes) {
    std::string data;
    uint32_t acc = 0;
    int bits = 0;
    for (int c : codes) {
        acc |= uint32_t(c) << bits;
        for (bits += 9; bits >= 8; bits -= 8, acc >>= 8) data += char(acc & 0xFF);
    }
    if (bits) data += char(acc);
    return char(data.size()) + data + '\0';
}

// A code past the next free entry stands for that entry (the previous string and its
// first byte), and later codes build on it as they would on the entry itself.
TEST(GifDecoder, CodesBeyondTheTableRepeatThePreviousString) {
    std::string head = GifBuilder(5, 1, kFourColours).Build(false);
    head += std::string(",\0\0\0\0\x05\0\x01\0\0\x08", 11);
    Block b = Decode(head + CodeData({256, 1, 300, 258, 257}) + ";");
    ASSERT_TRUE(b);
    EXPECT_EQ(Pixels(b.get(), 1), (std::vector<uint8_t>{1, 1, 1, 1, 1}));
    // The first code after a clear must be a literal.
    EXPECT_FALSE(Decode(head + CodeData({256, 258, 257}) + ";"));
    EXPECT_TRUE(Decode(head + CodeData({256, 256, 2, 257}) + ";"));
}

TEST(GifDecoder, FramesComposeOverThePreviousOne) {
    std::vector<uint8_t> first(16, 1);
    GifFrameSpec small;  // a 2 x 2 patch at (1, 2), disposal "restore background" not applied
    small.left = 1;
    small.top = 2;
    small.width = small.height = 2;
    small.pixels = {2, 2, 2, 2};
    small.control = true;
    small.disposal = 2;
    GifFrameSpec holes = Full(4, 4, std::vector<uint8_t>(16, 3));  // transparent index 0 shows frame 2
    for (int i : {0, 5, 15}) holes.pixels[i] = 0;
    holes.control = true;
    holes.transparentIndex = 0;
    GifFrameSpec opaque = Full(4, 4, std::vector<uint8_t>(16, 0));  // whole and opaque: nothing shows through
    opaque.pixels[0] = 3;
    GifFrameSpec firstTransparent = Full(4, 4, first);
    firstTransparent.pixels[0] = 0;
    firstTransparent.control = true;
    firstTransparent.transparentIndex = 0;
    Block b = Decode(GifBuilder(4, 4, kFourColours)
                         .Frame(firstTransparent)
                         .Frame(small)
                         .Frame(holes)
                         .Frame(opaque)
                         .Build());
    ASSERT_TRUE(b);
    ASSERT_EQ(gifblock::FrameCount(b.get()), 4);
    // The first frame has nothing under it: its transparent index is written as it is.
    EXPECT_EQ(Pixels(b.get(), 1)[0], 0);
    std::vector<uint8_t> second = Pixels(b.get(), 1);
    second[9] = second[10] = second[13] = second[14] = 2;
    EXPECT_EQ(Pixels(b.get(), 2), second);
    std::vector<uint8_t> third(16, 3);
    third[0] = second[0];
    third[5] = second[5];
    third[15] = second[15];
    EXPECT_EQ(Pixels(b.get(), 3), third);
    std::vector<uint8_t> fourth(16, 0);
    fourth[0] = 3;
    EXPECT_EQ(Pixels(b.get(), 4), fourth);
}

TEST(GifDecoder, OwnPalettesAndTheDefaultPalette) {
    GifFrameSpec own = Full(2, 1, {0, 1});
    own.ownTable = {10, 20, 30, 40, 50, 60};
    GifFrameSpec bare = Full(2, 1, {1, 0});
    Block b = Decode(GifBuilder(2, 1).Frame(own).Frame(bare).Build());
    ASSERT_TRUE(b);
    EXPECT_TRUE(gifblock::HasOwnPalette(gifblock::Descriptor(b.get(), 1)));
    EXPECT_EQ(Colour(b.get(), 1, 1), 0x28323Cu);
    // Neither a global nor an own table: black and white, and distinct colours after.
    EXPECT_EQ(Colour(b.get(), 2, 0), 0x000000u);
    EXPECT_EQ(Colour(b.get(), 2, 1), 0xFFFFFFu);
    EXPECT_NE(Colour(b.get(), 2, 2), Colour(b.get(), 2, 3));
}

TEST(GifDecoder, ImagesBeyondTheScreenAreClipped) {
    GifFrameSpec f = Full(3, 3, {1, 1, 1, 1, 2, 2, 1, 2, 3});
    f.left = 1;
    f.top = 1;
    Block b = Decode(GifBuilder(2, 2, kFourColours).Frame(Full(2, 2, {0, 0, 0, 0})).Frame(f).Build());
    ASSERT_TRUE(b);
    EXPECT_EQ(Pixels(b.get(), 2), (std::vector<uint8_t>{0, 0, 0, 1}));
    GifFrameSpec away = Full(1, 1, {3});
    away.left = away.top = 400;
    EXPECT_TRUE(Decode(GifBuilder(2, 2, kFourColours).Frame(away).Build()));
}

TEST(GifDecoder, TruncatedDataDecodesAsFarAsItGoes) {
    std::vector<uint8_t> pixels = Pattern(40, 40, 3);
    GifFrameSpec cut = Full(40, 40, pixels);
    cut.cutDataAt = 700;  // about 580 of 1600 pixels
    Block b = Decode(GifBuilder(40, 40, std::vector<uint8_t>(768, 1)).Frame(Full(40, 40, std::vector<uint8_t>(1600, 7))).Frame(cut).Build());
    ASSERT_TRUE(b);
    ASSERT_EQ(gifblock::FrameCount(b.get()), 2);
    std::vector<uint8_t> second = Pixels(b.get(), 2);
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.begin() + 550, second.begin()));
    EXPECT_EQ(second.back(), 7);  // never reached: the frame before shows
    // No end code at all: the same pixels.
    GifFrameSpec open = Full(40, 40, pixels);
    open.endCode = false;
    Block b2 = Decode(GifBuilder(40, 40, std::vector<uint8_t>(768, 1)).Frame(open).Build(false));
    ASSERT_TRUE(b2);
    EXPECT_EQ(Pixels(b2.get(), 1), pixels);
}

TEST(GifDecoder, OneFrameAndVersions) {
    GifFrameSpec f = Full(1, 1, {1});
    EXPECT_TRUE(Decode(GifBuilder(1, 1, kFourColours, "87a").Frame(f).Build()));
    EXPECT_TRUE(Decode(GifBuilder(1, 1, kFourColours, "89a").Frame(f).Build()));
    EXPECT_FALSE(Decode(GifBuilder(1, 1, kFourColours, "90a").Frame(f).Build()));
}

TEST(GifDecoder, BadFilesFailCleanly) {
    const std::vector<uint8_t> palette = kFourColours;
    GifFrameSpec f = Full(2, 2, {0, 1, 2, 3});
    std::string good = GifBuilder(2, 2, palette).Frame(f).Build();
    auto with = [&](auto change) {
        GifFrameSpec g = f;
        change(g);
        return GifBuilder(2, 2, palette).Frame(g).Build();
    };
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"header only", good.substr(0, 13)},
        {"signature", "JIF" + good.substr(3)},
        {"no frames", GifBuilder(2, 2, palette).Build()},
        {"unknown extension", GifBuilder(2, 2, palette).Raw("\x21\x07\x01x\x00").Frame(f).Build()},
        {"unknown block", GifBuilder(2, 2, palette).Raw("\x55").Frame(f).Build()},
        {"code size 9", with([](GifFrameSpec& g) { g.minCodeSize = 9; })},
        {"code size 12", with([](GifFrameSpec& g) { g.minCodeSize = 12; })},
        {"more pixels than the image", with([](GifFrameSpec& g) {
             g.width = 1;
             g.height = 3;  // four pixels of data for three
         })},
        {"colour table cut", good.substr(0, 16)},
        {"huge screen", GifBuilder(65535, 65535, palette).Frame(f).Build()},
        {"huge image", GifBuilder(2, 2, palette).Frame(Full(65535, 65535, {0, 1})).Build()},
    };
    for (const Case& c : cases) EXPECT_FALSE(Decode(c.bytes)) << c.what;
    EXPECT_TRUE(Decode(good));
    EXPECT_FALSE(DecodeGifMemory(nullptr, 10));
    EXPECT_FALSE(DecodeGifFile(u"\\no\\such\\file.gif"));
    EXPECT_FALSE(DecodeGifFile(nullptr));
}

// (R x H + 1052) x F + 1044 is 2^32 + 5252 for four frames of a 32768 x 32768 screen:
// in 32 bits the block would be 5 KB for a gigabyte of pixels.
TEST(GifDecoder, SizesThatWrapIn32BitsAreRefused) {
    GifBuilder wraps(32768, 32768, kFourColours);
    for (int i = 0; i < 4; ++i) wraps.Frame(Full(1, 1, {1}));
    EXPECT_FALSE(Decode(wraps.Build()));
    // Blocks above the limit are refused too, however small each frame is on its own.
    GifBuilder many(1000, 1000, kFourColours);
    for (int i = 0; i < 70; ++i) many.Frame(Full(1, 1, {1}));
    EXPECT_FALSE(Decode(many.Build()));
}

}  // namespace
