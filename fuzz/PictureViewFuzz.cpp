// The picture view under any sequence of the user's view operations: a picture (BMP, or
// a JPEG that is decoded reduced and again with more pixels) of a size the input gives,
// then zooms to any factor, drags and offsets of any length, fit
// commands and settings, views of any shape (empty and inverted ones too), the zoom copy
// and paints with and without it, through the real document, painter and host window.
// Every result must stay finite and every paint must end.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "books/Book.h"
#include "books/ByteStream.h"
#include "engine/LocalFileProvider.h"
#include "engine/ReaderFunction.h"
#include "engine/WinCEReaderEngine.h"
#include "engine/document/WinCEPictureDocument.h"
#include "engine/paint/DCRef.h"
#include "platform/device/Com.h"
#include "platform/win/WinUser.h"
#include "../tests/support/JpegFiles.h"

namespace {

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

struct Input {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool Empty() const { return at >= size; }
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    int Int16() { return int16_t(uint16_t(Byte() | Byte() << 8)); }
    // Anything from tiny to enormous, either sign, and now and then not a number at all.
    double Factor() {
        int exponent = int(Byte()) - 128;
        if (exponent == 127) return std::nan("");
        return (Byte() & 1 ? -1 : 1) * std::ldexp(1.0 + Byte() / 256.0, exponent / 4);
    }
};

// A 24-bit BMP of w x h with a gradient, so that every part of it is drawn differently.
std::string Bmp(int w, int h) {
    int stride = (w * 3 + 3) / 4 * 4;
    std::string out = "BM";
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out += char(v >> (8 * i));
    };
    u32(uint32_t(54 + stride * h));
    u32(0);
    u32(54);
    u32(40);
    u32(uint32_t(w));
    u32(uint32_t(h));
    out += std::string("\x01\x00\x18\x00", 4);
    for (int i = 0; i < 6; ++i) u32(0);
    std::string row(size_t(stride), '\0');
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            row[size_t(x) * 3] = char(x);
            row[size_t(x) * 3 + 1] = char(y);
            row[size_t(x) * 3 + 2] = char(x ^ y);
        }
        out += row;
    }
    return out;
}

CPicBook* MemoryPicture(const std::string& bytes) {
    BYTE* copy = new BYTE[bytes.size()];
    std::memcpy(copy, bytes.data(), bytes.size());
    auto* book = new CPicBook(new CMemoryStream(copy, DWORD(bytes.size()), u"fuzz.bmp"));
    if (book->Open(u"fuzz.bmp")) return book;
    delete book;
    return nullptr;
}

HWND Host() {
    static HWND host = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = u"PictureViewFuzz";
        RegisterClassW(&wc);
        return CreateWindowExW(0, u"PictureViewFuzz", u"", WS_POPUP | WS_VISIBLE, 0, 0, 480, 640, nullptr, nullptr,
                               nullptr, nullptr);
    }();
    return host;
}

RECT AnyRect(Input& in) {
    int left = in.Int16() % 700, top = in.Int16() % 700;
    return RECT{left, top, left + in.Int16() % 900, top + in.Int16() % 900};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool started = [] { return CoInitializeEx(nullptr, COINIT_MULTITHREADED) >= 0; }();
    (void)started;
    Input in{data, size};
    // At most about 1.4 megapixels, so that both sides can pass the zoom copy's limit.
    int w = 1 + (in.Byte() | in.Byte() << 8) % 1600, h = 1 + (in.Byte() | in.Byte() << 8) % 1600;
    while (int64_t(w) * h > 1400000) (w > h ? w : h) /= 2;
    CWinCEReaderEngine engine(new CLocalFileProvider());
    engine.SetHostWindow(Host());
    ReadingSettings& settings = engine.GetSettings();
    for (FXRecord& record : settings.animation.records) record.type = kTransitionNone;
    settings.ZoomMode = 1 + in.Byte() % 4;
    uint8_t choice = in.Byte();
    settings.AlignMode = choice % 4;
    bool jpeg = choice & 4;
    engine.SetViewRect(RECT{0, 0, 480, 640});
    CWinCEPictureDocument document(&engine);
    CPicBook* book = MemoryPicture(jpeg ? qmtest::EncodeJpeg(w, h, [](int x, int y) { return uint32_t(x ^ y) * 0x010203u; })
                                        : Bmp(w, h));
    Require(book != nullptr);
    if (!document.AttachSource(book, 0)) {
        delete book;
        return 0;
    }
    while (!in.Empty()) {
        switch (in.Byte() % 11) {
            case 0: document.ZoomTo(in.Factor()); break;
            case 1: document.ScrollBy(POINT{in.Int16(), in.Int16()}); break;
            case 2: document.OffsetView(in.Factor(), in.Factor()); break;
            case 3: document.ExecuteCommand(kFnNextFitMode, 0); break;
            case 4: document.ExecuteCommand(in.Byte() & 1 ? kFnZoomIn : kFnZoomOut, 0); break;
            case 5: engine.SetViewRect(AnyRect(in)); break;
            case 6: document.PrescalePicture(); break;
            case 7: {
                RECT exclude = AnyRect(in);
                document.RepaintArea(in.Byte() & 1, in.Byte() & 1 ? &exclude : nullptr);
                break;
            }
            case 8: {
                RECT view = AnyRect(in), dirty = AnyRect(in);
                HDC dc = GetDC(Host());
                CDCRef ref(Host(), dc, true);
                document.Paint(ref, view, in.Byte() & 1 ? &dirty : nullptr);
                break;
            }
            case 9: engine.SetVerticalText(in.Byte() & 1); break;
            default: {
                RECT source, dest;
                document.GetCacheRects(source, dest);
                break;
            }
        }
        Require(std::isfinite(document.GetZoom()));
    }
    return 0;
}
