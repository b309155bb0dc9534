/*
 * Checks the picture decoders and the COM imaging factory that hands pictures out as images and
 * bitmaps. The decoder tests pass file bytes in and compare sizes, premultiplied pixels and
 * failures, including JPEGs decoded to fewer pixels than they hold. The factory tests start COM,
 * create a factory, load images from files or buffers, and then query them or draw them on a test
 * surface. Interfaces obtained in a test are released there, before TearDown lets go of the
 * factory and COM.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/device/Com.h"
#include "platform/files/WinFiles.h"
#include "platform/gdi/GdiTestSupport.h"
#include "platform/imaging/Imaging.h"
#include "platform/imaging/Picture.h"
#include "support/JpegFiles.h"
#include "support/TempDir.h"

using qmtest::Rgb;
using qmtest::TestSurface;

namespace {

std::string Fixture(const std::string& name) { return qmtest::TempDir::Read(QM_TEST_DATA_DIR "/pictures/" + name); }

// Decodes the whole picture. A null result means the bytes were refused, so callers test the
// pointer first.
std::unique_ptr<imaging::Picture> Decode(const std::string& bytes) {
    return imaging::DecodePicture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// Colours are premultiplied: green 255 at alpha 0x80 is stored as 255 * 128 / 255 = 0x80, and a
// clear pixel is all zero.
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF,
                   kBlack = 0xFF000000, kClear = 0, kHalfGreen = 0x80008000;

struct DecodeCase {
    const char* file;
    int width, height;
    std::vector<uint32_t> pixels;  // premultiplied 0xAARRGGBB, rows from the top
    bool alpha;
};

TEST(Decoders, EachFormatDecodesToTheExpectedPixels) {
    // The second row is the first one reversed, so rows in the wrong order or mirrored columns
    // cannot pass unnoticed.
    const std::vector<uint32_t> indexed = {kRed, kGreen, kBlue, kWhite, kWhite, kBlue, kGreen, kRed};
    const DecodeCase cases[] = {
        {"tiny.png", 3, 2, {kRed, kHalfGreen, kClear, kBlue, kWhite, kBlack}, true},
        {"tiny32.bmp", 3, 2, {kRed, kHalfGreen, kClear, kBlue, kWhite, kBlack}, true},
        {"tiny24.bmp", 3, 2, {kRed, kGreen, kBlack, kBlue, kWhite, kBlack}, false},
        {"tiny16.bmp", 3, 2, {kRed, kGreen, kBlack, kBlue, kWhite, kBlack}, false},
        {"tiny8.bmp", 4, 2, indexed, false},
        {"tiny4.bmp", 4, 2, indexed, false},
        {"rle8.bmp", 4, 2, indexed, false},
        {"rle4.bmp", 4, 2, indexed, false},
        {"tiny1.bmp", 4, 2, {kRed, kGreen, kRed, kGreen, kGreen, kRed, kGreen, kRed}, false},
        {"tiny.gif", 4, 2, {kRed, kGreen, kBlue, kClear, kClear, kBlue, kGreen, kRed}, true},
        {"interlaced.gif", 2, 5, {kRed, kGreen, kGreen, kBlue, kBlue, kWhite, kWhite, kRed, kRed, kBlue}, false},
    };
    for (const DecodeCase& c : cases) {
        auto p = Decode(Fixture(c.file));
        ASSERT_TRUE(p) << c.file;
        // A wrong size ends the test here, because the loops below read rows by the expected width
        // and height.
        ASSERT_EQ(p->Width(), c.width) << c.file;
        ASSERT_EQ(p->Height(), c.height) << c.file;
        EXPECT_EQ(p->hasAlpha, c.alpha) << c.file;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                EXPECT_EQ(p->Row(y)[x], c.pixels[y * c.width + x]) << c.file << " at " << x << "," << y;
    }
}

TEST(Decoders, JpegDecodesColourAndGreyscale) {
    auto colour = Decode(Fixture("tiny.jpg"));
    ASSERT_TRUE(colour);
    EXPECT_EQ(colour->Width(), 16);
    // A pixel from the middle of the picture. JPEG is lossy, so the channels are compared with a
    // small tolerance.
    uint32_t p = colour->Row(8)[8];
    EXPECT_EQ(p >> 24, 0xFFu);
    EXPECT_NEAR(int((p >> 16) & 0xFF), 200, 3);
    EXPECT_NEAR(int((p >> 8) & 0xFF), 100, 3);
    EXPECT_NEAR(int(p & 0xFF), 50, 3);
    EXPECT_FALSE(colour->hasAlpha);
    auto grey = Decode(Fixture("gray.jpg"));
    ASSERT_TRUE(grey);
    uint32_t g = grey->Row(3)[3];
    EXPECT_NEAR(int(g & 0xFF), 90, 2);
    // Grey comes out as equal channels in the same pixel layout as colour.
    EXPECT_EQ((g >> 16) & 0xFF, g & 0xFF);
}

TEST(Decoders, TruncatedAndGarbageFilesFailCleanly) {
    for (const char* file : {"tiny.png", "tiny.gif", "interlaced.gif", "tiny24.bmp", "tiny8.bmp", "rle8.bmp",
                             "rle4.bmp", "tiny32.bmp", "tiny.jpg", "gray.jpg"}) {
        std::string bytes = Fixture(file);
        // The cuts leave nothing, part of a signature, an early part of the file, half of it, and
        // all but the last three bytes.
        for (size_t keep : {size_t(0), size_t(3), size_t(20), bytes.size() / 2, bytes.size() - 3})
            EXPECT_FALSE(Decode(bytes.substr(0, keep))) << file << " cut to " << keep;
    }
    // A fixed seed gives the same junk in every run, so a failure can be repeated.
    std::srand(7);
    for (const char* signature : {"\xFF\xD8\xFF", "\x89PNG\r\n\x1a\n", "GIF89a", "BM"}) {
        for (int round = 0; round < 20; ++round) {
            // The signature gets the bytes past the format detection and into the decoder itself.
            // None of them contains a zero byte, so building the string from a C string keeps them
            // whole.
            std::string junk(signature);
            for (int i = 0; i < 200; ++i) junk += static_cast<char>(std::rand() & 0xFF);
            auto p = Decode(junk);  // whatever it is, it must not crash, and a result is complete
            if (p) {
                EXPECT_GT(p->Width(), 0);
            }
        }
    }
    // A header that claims an enormous picture is refused before anything is allocated.
    std::string huge = Fixture("tiny24.bmp");
    // Bytes 18 to 21 of a BMP hold the width, lowest byte first, so 0x10 in the last one makes
    // 268435456 pixels.
    huge[18] = huge[19] = huge[20] = 0;
    huge[21] = 0x10;  // width 0x10000000
    EXPECT_FALSE(Decode(huge));
}

// Red on the left half, blue on the right, so that a reduced decode can be checked too.
std::string HalvesJpeg(int w, int h) {
    return qmtest::EncodeJpeg(w, h, [w](int x, int) { return x < w / 2 ? 0xFF0000u : 0x0000FFu; });
}

// The size is a minimum and not an exact target. The result may be larger, and it is smaller only
// when the picture itself is.
std::unique_ptr<imaging::Picture> DecodeAtLeast(const std::string& bytes, int width, int height) {
    return imaging::DecodePicture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                  imaging::DecodeSize{width, height});
}

// The sizes that come back are the whole picture, a quarter or a half of each side, or an eighth.
// Asking for 26 x 15 rules out the eighth, since 200 / 8 = 25, and gives 50 x 30. For 201 x 121
// the eighth is 25.125 x 15.125, rounded up to 26 x 16, which is just enough.
TEST(Decoders, AJpegDecodesReducedToTheFewestPixelsStillAskedFor) {
    struct Case {
        int w, h, askW, askH, gotW, gotH;
    } cases[] = {
        {200, 120, 0, 0, 200, 120},    // all of them
        {200, 120, 100, 60, 100, 60},  // a half exactly
        {200, 120, 101, 1, 200, 120},  // a pixel more than half the width: whole
        {200, 120, 26, 15, 50, 30},    // an eighth would be one pixel short
        {200, 120, 25, 15, 25, 15},
        {200, 120, 1, 1, 25, 15},
        {201, 121, 26, 16, 26, 16},  // odd sizes round up
        {200, 120, 400, 240, 200, 120},
    };
    for (const Case& c : cases) {
        auto p = DecodeAtLeast(HalvesJpeg(c.w, c.h), c.askW, c.askH);
        ASSERT_TRUE(p) << c.askW << "x" << c.askH;
        EXPECT_EQ(p->Width(), c.gotW) << c.askW << "x" << c.askH;
        EXPECT_EQ(p->Height(), c.gotH) << c.askW << "x" << c.askH;
        // The original size stays known however far the decode was reduced.
        EXPECT_EQ(p->wholeWidth, c.w);
        EXPECT_EQ(p->wholeHeight, c.h);
        // The samples lie a quarter and three quarters across, away from the border where
        // compression mixes the colours. At a width of 25 they are columns 6 and 18.
        uint32_t left = p->Row(p->Height() / 2)[p->Width() / 4], right = p->Row(p->Height() / 2)[p->Width() * 3 / 4];
        EXPECT_GT((left >> 16) & 0xFF, 200u);
        EXPECT_GT(right & 0xFF, 200u);
    }
    // Other formats come whole, whatever is asked.
    auto png = DecodeAtLeast(Fixture("tiny.png"), 1, 1);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->Width(), 3);
}

TEST(Decoders, ADamagedJpegFailsAtEverySize) {
    std::string jpeg = HalvesJpeg(200, 120);
    std::string smeared = jpeg;
    // The second half is overwritten except for the last two bytes, the JPEG end marker, so the
    // length and the ending still look complete.
    for (size_t i = smeared.size() / 2; i < smeared.size() - 2; ++i) smeared[i] = '\xFF';
    for (const std::string& bytes : {jpeg.substr(0, jpeg.size() / 2), jpeg.substr(0, jpeg.size() - 3), smeared})
        for (int ask : {0, 100, 50, 25}) EXPECT_FALSE(DecodeAtLeast(bytes, ask, ask * 3 / 5)) << ask;
    // The header alone still tells the size of a picture cut short.
    int w = 0, h = 0;
    std::string cut = jpeg.substr(0, jpeg.size() / 2);
    EXPECT_TRUE(imaging::ReadJpegSize(reinterpret_cast<const uint8_t*>(cut.data()), cut.size(), &w, &h));
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 120);
    // The first piece ends before the header with the size, the second is another format and the
    // third is only the start of a signature.
    for (const std::string& bytes : {jpeg.substr(0, 20), Fixture("tiny.png"), std::string("\xFF\xD8\xFF")})
        EXPECT_FALSE(imaging::ReadJpegSize(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &w, &h));
}

// The factory as the picture object uses it.
class Factory : public ::testing::Test {
protected:
    void SetUp() override {
        // SUCCEEDED also accepts S_FALSE, which COM returns when it was already initialised on
        // this thread.
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
        ASSERT_EQ(CoCreateInstance(CLSID_ImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IImagingFactory,
                                   reinterpret_cast<void**>(&factory_)),
                  S_OK);
    }
    void TearDown() override {
        // The factory goes before COM is shut down. It is still null when SetUp failed to create
        // it.
        if (factory_) factory_->Release();
        CoUninitialize();
    }
    // The caller owns the returned image and must release it. A failed load is recorded here
    // without ending the test, so callers check for null themselves.
    IImage* Load(const std::string& name) {
        std::u16string path = HostPathToDevice(QM_TEST_DATA_DIR "/pictures/" + name);
        IImage* image = nullptr;
        EXPECT_EQ(factory_->CreateImageFromFile(reinterpret_cast<const WCHAR*>(path.c_str()), &image), S_OK);
        return image;
    }
    IImagingFactory* factory_ = nullptr;
};

TEST(FactoryCreation, NeedsComAndTheImagingClass) {
    // The pointer starts out as a non-null value, so the check below proves that a failed call
    // clears it. This test does without the fixture because COM must not be running yet.
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoCreateInstance(CLSID_ImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IImagingFactory, &out),
              CO_E_NOTINITIALIZED);
    EXPECT_EQ(out, nullptr);
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    // With COM running, the errors now tell an unknown class from an interface the class does not
    // have.
    EXPECT_EQ(CoCreateInstance(IID_IImage, nullptr, CLSCTX_INPROC_SERVER, IID_IImagingFactory, &out),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(CoCreateInstance(CLSID_ImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IImage, &out), E_NOINTERFACE);
    CoUninitialize();
}

TEST_F(Factory, ImagesReportTheirSizeAndDrawWithTheirOwnAlpha) {
    IImage* image = Load("tiny.png");
    ASSERT_NE(image, nullptr);
    ImageInfo info{};
    ASSERT_EQ(image->GetImageInfo(&info), S_OK);
    EXPECT_EQ(info.Width, 3u);
    EXPECT_EQ(info.Height, 2u);
    EXPECT_TRUE(info.Flags & ImageFlagsHasAlpha);
    SIZE phys{};
    image->GetPhysicalDimension(&phys);
    // 3 * 2540 / 96 = 79.375, which is cut to 79.
    EXPECT_EQ(phys.cx, 79);  // 3 pixels at 96 per inch, in 0.01 mm
    TestSurface s(3, 2);
    s.Fill(Rgb(0, 0, 255));
    RECT all{0, 0, 3, 2};
    ASSERT_EQ(image->Draw(s.dc(), &all, nullptr), S_OK);
    EXPECT_EQ(s.At(0, 0), Rgb(255, 0, 0));
    // Half green over blue: green 128 is added as it is, and the blue behind keeps 255 * 127 / 255
    // = 127.
    EXPECT_EQ(s.At(1, 0), Rgb(0, 128, 127));
    EXPECT_EQ(s.At(2, 0), Rgb(0, 0, 255));
    // A source part in physical units, as the picture object maps pixels (truncating).
    s.Fill(0);
    auto toPhys = [&](int v, int size, LONG p) { return static_cast<LONG>(double(v) / size * p); };
    // For a width of 79 this gives 26 to 52. Mapped back that is about 0.99 to 1.97 pixels, and it
    // still has to select the middle column alone.
    RECT src{toPhys(1, 3, phys.cx), 0, toPhys(2, 3, phys.cx), phys.cy};
    RECT left{0, 0, 1, 2};
    ASSERT_EQ(image->Draw(s.dc(), &left, &src), S_OK);
    EXPECT_EQ(s.At(0, 1), Rgb(255, 255, 255));
    // The destination is one pixel wide, so the next column keeps its fill.
    EXPECT_EQ(s.At(1, 1), 0u);
    RECT empty{0, 0, 0, 2};
    EXPECT_TRUE(FAILED(image->Draw(s.dc(), &empty, nullptr)));
    IBasicBitmapOps* ops = nullptr;
    // A loaded image has no bitmap operations; the next test gets them from a bitmap made out of
    // an image.
    EXPECT_EQ(image->QueryInterface(IID_IBasicBitmapOps, reinterpret_cast<void**>(&ops)), E_NOINTERFACE);
    image->Release();
}

TEST_F(Factory, BitmapImagesTurnByQuarterTurns) {
    IImage* image = Load("tiny24.bmp");
    ASSERT_NE(image, nullptr);
    IBitmapImage* bitmap = nullptr;
    // A width and height of 0 ask for the image's own size.
    ASSERT_EQ(factory_->CreateBitmapFromImage(image, 0, 0, PixelFormatDontCare, InterpolationHintDefault, &bitmap),
              S_OK);
    IBasicBitmapOps* ops = nullptr;
    ASSERT_EQ(bitmap->QueryInterface(IID_IBasicBitmapOps, reinterpret_cast<void**>(&ops)), S_OK);
    IBitmapImage* turned = nullptr;
    ASSERT_EQ(ops->Rotate(90.0f, InterpolationHintDefault, &turned), S_OK);
    IBitmapImage* oblique = nullptr;
    // Only quarter turns are supported, and a refused angle leaves the output null.
    EXPECT_EQ(ops->Rotate(45.0f, InterpolationHintDefault, &oblique), E_INVALIDARG);
    EXPECT_EQ(oblique, nullptr);
    IImage* turnedImage = nullptr;
    ASSERT_EQ(turned->QueryInterface(IID_IImage, reinterpret_cast<void**>(&turnedImage)), S_OK);
    ImageInfo info{};
    turnedImage->GetImageInfo(&info);
    EXPECT_EQ(info.Width, 2u);
    EXPECT_EQ(info.Height, 3u);
    TestSurface s(2, 3);
    RECT all{0, 0, 2, 3};
    ASSERT_EQ(turnedImage->Draw(s.dc(), &all, nullptr), S_OK);
    // The left column, red over blue, becomes the top row read from the bottom up: blue, then red.
    // The right column is black and becomes the bottom row.
    EXPECT_EQ(s.At(0, 0), Rgb(0, 0, 255));  // turned clockwise: the bottom-left corner comes to the top
    EXPECT_EQ(s.At(1, 0), Rgb(255, 0, 0));
    EXPECT_EQ(s.At(1, 2), Rgb(0, 0, 0));
    // A scaled bitmap.
    IBitmapImage* big = nullptr;
    ASSERT_EQ(factory_->CreateBitmapFromImage(image, 6, 4, PixelFormatDontCare, InterpolationHintDefault, &big), S_OK);
    SIZE size{};
    big->GetSize(&size);
    EXPECT_EQ(size.cx, 6);
    // Each of the six interfaces holds a reference of its own, including those from
    // QueryInterface, so each is released once.
    for (IUnknown* u : {static_cast<IUnknown*>(turnedImage), static_cast<IUnknown*>(turned),
                        static_cast<IUnknown*>(ops), static_cast<IUnknown*>(bitmap), static_cast<IUnknown*>(big),
                        static_cast<IUnknown*>(image)})
        u->Release();
}

TEST_F(Factory, BadInputGetsAFailureAndNoImage) {
    // Starting from a non-null value shows that a failed call clears the output.
    IImage* image = reinterpret_cast<IImage*>(1);
    EXPECT_EQ(factory_->CreateImageFromBuffer(nullptr, 10, BufferDisposalFlagNone, &image), E_INVALIDARG);
    EXPECT_EQ(image, nullptr);
    const char junk[] = "not a picture at all";
    EXPECT_TRUE(FAILED(factory_->CreateImageFromBuffer(junk, 0, BufferDisposalFlagNone, &image)));
    EXPECT_TRUE(FAILED(factory_->CreateImageFromBuffer(junk, sizeof(junk), BufferDisposalFlagNone, &image)));
    EXPECT_EQ(image, nullptr);
    EXPECT_TRUE(FAILED(factory_->CreateImageFromFile(reinterpret_cast<const WCHAR*>(u"\\no\\such\\file.png"), &image)));
    EXPECT_EQ(image, nullptr);
    std::string png = Fixture("tiny.png");
    ASSERT_EQ(factory_->CreateImageFromBuffer(png.data(), static_cast<UINT>(png.size()), BufferDisposalFlagNone, &image),
              S_OK);
    png.assign(png.size(), '\0');  // the picture no longer needs the bytes
    ImageInfo info{};
    image->GetImageInfo(&info);
    EXPECT_EQ(info.Width, 3u);
    image->Release();
}

TEST_F(Factory, AReducedImageIsThePictureWithFewerPixels) {
    std::string jpeg = HalvesJpeg(200, 120);
    IImage *whole = nullptr, *reduced = nullptr;
    const UINT size = static_cast<UINT>(jpeg.size());
    ASSERT_EQ(factory_->CreateImageFromBuffer(jpeg.data(), size, BufferDisposalFlagNone, &whole), S_OK);
    // The request is exactly a quarter of each side, so the decoded size can be checked exactly.
    ASSERT_EQ(factory_->CreateImageFromBufferAtSize(jpeg.data(), size, BufferDisposalFlagNone, 50, 30, &reduced), S_OK);
    ImageInfo info{};
    reduced->GetImageInfo(&info);
    // The reported size stays that of the picture. Only GetDecodedSize tells how many pixels are
    // really held.
    EXPECT_EQ(info.Width, 200u);
    EXPECT_EQ(info.Height, 120u);
    SIZE decoded{}, physWhole{}, physReduced{};
    reduced->GetDecodedSize(&decoded);
    EXPECT_EQ(decoded.cx, 50);
    EXPECT_EQ(decoded.cy, 30);
    whole->GetPhysicalDimension(&physWhole);
    reduced->GetPhysicalDimension(&physReduced);
    // Equal physical sizes let a caller use the same source rectangle for the whole and the
    // reduced image.
    EXPECT_EQ(physReduced.cx, physWhole.cx);
    EXPECT_EQ(physReduced.cy, physWhole.cy);
    // The right half in physical units draws blue from the fewer pixels too.
    TestSurface s(10, 10);
    RECT all{0, 0, 10, 10}, right{physWhole.cx / 2, 0, physWhole.cx, physWhole.cy};
    ASSERT_EQ(reduced->Draw(s.dc(), &all, &right), S_OK);
    EXPECT_GT(s.At(1, 5) & 0xFF, 200u);
    // The top byte of a surface pixel is zero, so the shift leaves just the red channel.
    EXPECT_LT(s.At(1, 5) >> 16, 40u);
    // A bitmap of the image's own size has the picture's size.
    IBitmapImage* bitmap = nullptr;
    // The own size meant by 0, 0 is the picture's 200 x 120, not the 50 x 30 that were decoded.
    ASSERT_EQ(factory_->CreateBitmapFromImage(reduced, 0, 0, PixelFormatDontCare, InterpolationHintDefault, &bitmap),
              S_OK);
    SIZE bitmapSize{};
    bitmap->GetSize(&bitmapSize);
    EXPECT_EQ(bitmapSize.cx, 200);
    bitmap->Release();
    reduced->Release();
    whole->Release();
}

TEST_F(Factory, TheSizeToAskForIsReadFromTheHeaderOfAJpegOnly) {
    std::string jpeg = HalvesJpeg(200, 120);
    SIZE size{};
    EXPECT_EQ(factory_->GetReducibleSizeFromBuffer(jpeg.data(), static_cast<UINT>(jpeg.size()), &size), S_OK);
    EXPECT_EQ(size.cx, 200);
    EXPECT_EQ(size.cy, 120);
    std::string png = Fixture("tiny.png");
    // A PNG is refused even though its size could be read, since only a JPEG can be decoded
    // reduced.
    EXPECT_TRUE(FAILED(factory_->GetReducibleSizeFromBuffer(png.data(), static_cast<UINT>(png.size()), &size)));
    EXPECT_TRUE(FAILED(factory_->GetReducibleSizeFromBuffer(nullptr, 10, &size)));
    // From files: one with more metadata before its header than is read at first.
    std::string segment = "\xFF\xE1\xEA\x60" + std::string(60000 - 2, 'x');
    // The segments go right after the two-byte start marker, where metadata may stand, and push
    // the size header back by 2 * 60002 = 120004 bytes.
    std::string padded = jpeg.substr(0, 2) + segment + segment + jpeg.substr(2);
    qmtest::TempDir dir;
    for (const std::string& bytes : {jpeg, padded}) {
        std::u16string path = HostPathToDevice(dir.Write("p.jpg", bytes));
        // Cleared so that the second round cannot pass on the size left by the first.
        size = SIZE{};
        EXPECT_EQ(factory_->GetReducibleSizeFromFile(reinterpret_cast<const WCHAR*>(path.c_str()), &size), S_OK);
        EXPECT_EQ(size.cx, 200);
        IImage* image = nullptr;
        ASSERT_EQ(factory_->CreateImageFromFileAtSize(reinterpret_cast<const WCHAR*>(path.c_str()), 100, 60, &image),
                  S_OK);
        SIZE decoded{};
        image->GetDecodedSize(&decoded);
        // The padded file must also decode at a half, so the metadata is skipped when the image is
        // made and not only when the size is read.
        EXPECT_EQ(decoded.cx, 100);
        image->Release();
    }
    std::u16string path = HostPathToDevice(dir.Write("p.png", png));
    EXPECT_TRUE(FAILED(factory_->GetReducibleSizeFromFile(reinterpret_cast<const WCHAR*>(path.c_str()), &size)));
    EXPECT_TRUE(FAILED(factory_->GetReducibleSizeFromFile(reinterpret_cast<const WCHAR*>(u"\\no\\such.jpg"), &size)));
}

}  // namespace
