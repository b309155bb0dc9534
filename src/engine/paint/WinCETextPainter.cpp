#include "engine/paint/WinCETextPainter.h"

#include <algorithm>
#include <cstring>

#include "engine/ReaderEngine.h"

namespace {

constexpr WCHAR kWideSample = u'赢';
constexpr WCHAR kLeftQuote = 0x201C;
constexpr WCHAR kRightQuote = 0x201D;

// Where a character's width is kept between measurements: the characters below U+0100
// and the two curly quotes, which do not share the CJK width.
int NarrowSlot(WCHAR c) {
    if (c < 0x100) return c;
    if (c == kLeftQuote) return 0x100;
    if (c == kRightQuote) return 0x101;
    return -1;
}

BYTE Halved(BYTE channel) { return BYTE(std::min(255.0f, channel * 0.5f)); }

}  // namespace

void CWinCETextPainter::FontCacheEntry::Replace(const FontStyle& s, int a, HFONT f) {
    Clear();
    style = s;
    angle = a;
    font = f;
}

void CWinCETextPainter::FontCacheEntry::Clear() {
    if (font) DeleteObject(font);
    font = nullptr;
}

CWinCETextPainter::CWinCETextPainter() { std::fill(std::begin(narrowWidths_), std::end(narrowWidths_), -1); }

CWinCETextPainter::~CWinCETextPainter() {
    if (measureDC_) {
        RestoreFont(measureDC_);
        ReleaseDC(measureWindow_, measureDC_);
    }
    textFont_.Clear();
}

void CWinCETextPainter::CreateLayoutFont(HDC dc, const ReadingSettings& settings, LOGFONTW& font) {
    const FontStyle& style = settings.textStyle.font;
    std::memset(&font, 0, sizeof font);
    if (!style.face.empty()) {
        size_t n = std::min(style.face.size(), size_t(LF_FACESIZE - 1));
        std::copy_n(style.face.data(), n, font.lfFaceName);
    } else {
        GetTextFaceW(dc, LF_FACESIZE, font.lfFaceName);
    }
    font.lfHeight = -style.size;
    font.lfEscapement = settings.viewLayout.verticalText ? settings.viewLayout.textAngle * 10 : 0;
    font.lfWeight = style.bold ? FW_BOLD : FW_NORMAL;
    font.lfItalic = style.italic;
    font.lfUnderline = style.underline;
    TEXTMETRICW metrics{};
    if (GetTextMetricsW(dc, &metrics)) {
        font.lfStrikeOut = metrics.tmStruckOut;
        font.lfPitchAndFamily = metrics.tmPitchAndFamily;
    }
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfOutPrecision = OUT_DEFAULT_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = style.quality == kQualityDefault    ? DEFAULT_QUALITY
                     : style.quality == kQualityClearType ? CLEARTYPE_QUALITY
                                                          : ANTIALIASED_QUALITY;
}

void CWinCETextPainter::SelectFont(HDC dc, const ReadingSettings& settings) {
    const LayoutStyle& style = settings.textStyle;
    int angle = settings.viewLayout.verticalText ? settings.viewLayout.textAngle : 0;
    if (!textFont_.Matches(style.font, angle)) {
        LOGFONTW font;
        CreateLayoutFont(dc, settings, font);
        textFont_.Replace(style.font, angle, CreateFontIndirectW(&font));
    }
    previousFont_ = SelectObject(dc, textFont_.font);

    RGBColour colour = style.font.colour;
    if (style.night) {
        colour.red = Halved(colour.red);
        colour.green = Halved(colour.green);
        colour.blue = Halved(colour.blue);
    }
    const AutoScrollMode& running = settings.runningScroll;
    if (style.font.antiFlicker && !style.night && (running.IsPixelStep() || running.IsFling())) {
        FontStyle softened = style.font;
        softened.colour = colour;
        colour = softened.GetContrastColour();
    }
    SetTextColor(dc, colour.ToColorRef());
    SetBkMode(dc, TRANSPARENT);
}

void CWinCETextPainter::RestoreFont(HDC dc) {
    if (previousFont_) SelectObject(dc, previousFont_);
    previousFont_ = nullptr;
}

void CWinCETextPainter::BeginMeasure(CReaderEngine* engine) {
    if (measureDepth_++ > 0) return;
    measureWindow_ = engine ? engine->GetHostWindow() : nullptr;
    measureDC_ = GetDC(measureWindow_);
    if (measureDC_ && engine) SelectFont(measureDC_, engine->GetSettings());
    wideWidth_ = 0;
    std::fill(std::begin(narrowWidths_), std::end(narrowWidths_), -1);
}

void CWinCETextPainter::EndMeasure(CReaderEngine*) {
    if (measureDepth_ == 0 || --measureDepth_ > 0) return;
    if (measureDC_) {
        RestoreFont(measureDC_);
        ReleaseDC(measureWindow_, measureDC_);
    }
    measureDC_ = nullptr;
    measureWindow_ = nullptr;
}

int CWinCETextPainter::MeasureExtent(const WCHAR* text, int count) {
    SIZE size{};
    if (!measureDC_ || !GetTextExtentExPointW(measureDC_, text, count, 0, nullptr, nullptr, &size)) return 0;
    return std::max(0, int(size.cx));
}

int CWinCETextPainter::GetCharWidth(const WCHAR* text, int count) {
    if (!text || count <= 0) return 0;
    if (count != 1) return MeasureExtent(text, count);
    int slot = NarrowSlot(text[0]);
    if (slot < 0) {
        if (wideWidth_ == 0) wideWidth_ = MeasureExtent(&kWideSample, 1);
        return wideWidth_;
    }
    if (!measureDC_) return 0;
    if (narrowWidths_[slot] < 0) narrowWidths_[slot] = MeasureExtent(text, 1);
    return narrowWidths_[slot];
}
