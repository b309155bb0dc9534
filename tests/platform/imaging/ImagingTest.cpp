#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/device/Com.h"
#include "platform/files/WinFiles.h"
#include "platform/gdi/GdiTestSupport.h"
#include "platform/imaging/Imaging.h"
#include "platform/imaging/Picture.h"
#include "support/TempDir.h"

using qmtest::Rgb;
using qmtest::TestSurface;

namespace {

std::string Fixture(const std::string& name) { return qmtest::TempDir::Read(QM_TEST_DATA_DIR "/pictures/" + name); }

std::unique_ptr<imaging::Picture> Decode(const std::string& bytes) {
    return imaging::DecodePicture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF,
                   kBlack = 0xFF000000, kClear = 0, kHalfGreen = 0x80008000;

struct DecodeCase {
    const char* file;
    int width, height;
    std::vector<uint32_t> pixels;  // premultiplied 0xAARRGGBB, rows from the top
    bool alpha;
};

TEST(Decoders, EachFormatDecodesToTheExpectedPixels) {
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
    EXPECT_EQ((g >> 16) & 0xFF, g & 0xFF);
}

TEST(Decoders, TruncatedAndGarbageFilesFailCleanly) {
    for (const char* file : {"tiny.png", "tiny.gif", "interlaced.gif", "tiny24.bmp", "tiny8.bmp", "rle8.bmp",
                             "rle4.bmp", "tiny32.bmp", "tiny.jpg", "gray.jpg"}) {
        std::string bytes = Fixture(file);
        for (size_t keep : {size_t(0), size_t(3), size_t(20), bytes.size() / 2, bytes.size() - 3})
            EXPECT_FALSE(Decode(bytes.substr(0, keep))) << file << " cut to " << keep;
    }
    std::srand(7);
    for (const char* signature : {"\xFF\xD8\xFF", "\x89PNG\r\n\x1a\n", "GIF89a", "BM"}) {
        for (int round = 0; round < 20; ++round) {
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
    huge[18] = huge[19] = huge[20] = 0;
    huge[21] = 0x10;  // width 0x10000000
    EXPECT_FALSE(Decode(huge));
}

// The factory as the picture object uses it.
class Factory : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
        ASSERT_EQ(CoCreateInstance(CLSID_ImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IImagingFactory,
                                   reinterpret_cast<void**>(&factory_)),
                  S_OK);
    }
    void TearDown() override {
        if (factory_) factory_->Release();
        CoUninitialize();
    }
    IImage* Load(const std::string& name) {
        std::u16string path = HostPathToDevice(QM_TEST_DATA_DIR "/pictures/" + name);
        IImage* image = nullptr;
        EXPECT_EQ(factory_->CreateImageFromFile(reinterpret_cast<const WCHAR*>(path.c_str()), &image), S_OK);
        return image;
    }
    IImagingFactory* factory_ = nullptr;
};

TEST(FactoryCreation, NeedsComAndTheImagingClass) {
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoCreateInstance(CLSID_ImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IImagingFactory, &out),
              CO_E_NOTINITIALIZED);
    EXPECT_EQ(out, nullptr);
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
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
    EXPECT_EQ(phys.cx, 79);  // 3 pixels at 96 per inch, in 0.01 mm
    TestSurface s(3, 2);
    s.Fill(Rgb(0, 0, 255));
    RECT all{0, 0, 3, 2};
    ASSERT_EQ(image->Draw(s.dc(), &all, nullptr), S_OK);
    EXPECT_EQ(s.At(0, 0), Rgb(255, 0, 0));
    EXPECT_EQ(s.At(1, 0), Rgb(0, 128, 127));
    EXPECT_EQ(s.At(2, 0), Rgb(0, 0, 255));
    // A source part in physical units, as the picture object maps pixels (truncating).
    s.Fill(0);
    auto toPhys = [&](int v, int size, LONG p) { return static_cast<LONG>(double(v) / size * p); };
    RECT src{toPhys(1, 3, phys.cx), 0, toPhys(2, 3, phys.cx), phys.cy};
    RECT left{0, 0, 1, 2};
    ASSERT_EQ(image->Draw(s.dc(), &left, &src), S_OK);
    EXPECT_EQ(s.At(0, 1), Rgb(255, 255, 255));
    EXPECT_EQ(s.At(1, 1), 0u);
    RECT empty{0, 0, 0, 2};
    EXPECT_TRUE(FAILED(image->Draw(s.dc(), &empty, nullptr)));
    IBasicBitmapOps* ops = nullptr;
    EXPECT_EQ(image->QueryInterface(IID_IBasicBitmapOps, reinterpret_cast<void**>(&ops)), E_NOINTERFACE);
    image->Release();
}

TEST_F(Factory, BitmapImagesTurnByQuarterTurns) {
    IImage* image = Load("tiny24.bmp");
    ASSERT_NE(image, nullptr);
    IBitmapImage* bitmap = nullptr;
    ASSERT_EQ(factory_->CreateBitmapFromImage(image, 0, 0, PixelFormatDontCare, InterpolationHintDefault, &bitmap),
              S_OK);
    IBasicBitmapOps* ops = nullptr;
    ASSERT_EQ(bitmap->QueryInterface(IID_IBasicBitmapOps, reinterpret_cast<void**>(&ops)), S_OK);
    IBitmapImage* turned = nullptr;
    ASSERT_EQ(ops->Rotate(90.0f, InterpolationHintDefault, &turned), S_OK);
    IBitmapImage* oblique = nullptr;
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
    EXPECT_EQ(s.At(0, 0), Rgb(0, 0, 255));  // turned clockwise: the bottom-left corner comes to the top
    EXPECT_EQ(s.At(1, 0), Rgb(255, 0, 0));
    EXPECT_EQ(s.At(1, 2), Rgb(0, 0, 0));
    // A scaled bitmap.
    IBitmapImage* big = nullptr;
    ASSERT_EQ(factory_->CreateBitmapFromImage(image, 6, 4, PixelFormatDontCare, InterpolationHintDefault, &big), S_OK);
    SIZE size{};
    big->GetSize(&size);
    EXPECT_EQ(size.cx, 6);
    for (IUnknown* u : {static_cast<IUnknown*>(turnedImage), static_cast<IUnknown*>(turned),
                        static_cast<IUnknown*>(ops), static_cast<IUnknown*>(bitmap), static_cast<IUnknown*>(big),
                        static_cast<IUnknown*>(image)})
        u->Release();
}

TEST_F(Factory, BadInputGetsAFailureAndNoImage) {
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

}  // namespace
