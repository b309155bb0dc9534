/*
 * Measures characters for typesetting and paints the typeset page. Measuring runs between
 * BeginMeasure and EndMeasure, which hold one device context with the text font selected while
 * GetCharWidth fills a cache of widths. Painting goes from Paint to DrawPage, which selects the
 * font, lays the background and draws the lines, either down the page or, in endless scrolling,
 * round a ring of rows. Both halves share the cached text font and the single previousFont_ slot,
 * so every SelectFont needs its RestoreFont before the next one, unless the caller saves the slot.
 */
#include "engine/paint/WinCETextPainter.h"

#include <algorithm>
#include <cstring>

#include "engine/ReaderEngine.h"
#include "engine/document/TextDocument.h"
#include "engine/paint/DCRef.h"
#include "engine/paint/PageBackground.h"
#include "engine/typeset/Typesetting.h"
#include "graphics/ImageObject.h"
#include "platform/win/WinUser.h"

namespace {

// Its measured width serves for every single character that NarrowSlot does not give a slot.
constexpr WCHAR kWideSample = u'赢';
constexpr WCHAR kLeftQuote = 0x201C;
constexpr WCHAR kRightQuote = 0x201D;

// Where a character's width is kept between measurements: the characters below U+0100
// and the two curly quotes, which do not share the CJK width.
int NarrowSlot(WCHAR c) {
    // Slots run from 0 to 0x101, so the width table must have at least 0x102 entries. The result
    // -1 sends the caller to the shared wide width.
    if (c < 0x100) return c;
    if (c == kLeftQuote) return 0x100;
    if (c == kRightQuote) return 0x101;
    return -1;
}

}  // namespace

// The entry takes over the font handle and deletes it in Clear. The old handle has to be cleared
// before the new one is stored, or it would leak.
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

CWinCETextPainter::CWinCETextPainter() : highlightBrush_(CreateSolidBrush(kHighlightColour)) {
    // Here -1 stands for not yet measured, since 0 can be a real width.
    std::fill(std::begin(narrowWidths_), std::end(narrowWidths_), -1);
}

CWinCETextPainter::~CWinCETextPainter() {
    // A measuring bracket still open is closed first: the text font must be out of the device
    // context before textFont_ deletes it.
    if (measureDC_) {
        RestoreFont(measureDC_);
        ReleaseDC(measureWindow_, measureDC_);
    }
    textFont_.Clear();
    statusFont_.Clear();
    if (highlightBrush_) DeleteObject(highlightBrush_);
}

// The result depends on the font now selected in dc as well as on the settings: strike-out, pitch
// and family come from it, and so does the face when the style names none. The structure is zeroed
// first, which also terminates a face name cut to LF_FACESIZE - 1 characters.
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
    // Escapement counts in tenths of a degree, so a textAngle of 90 becomes 900. Upright text
    // ignores the angle.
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
    // The angle is part of the key because it is built into the font; upright text uses 0, so a
    // change of textAngle alone does not remake the font there.
    if (!textFont_.Matches(style.font, angle)) {
        LOGFONTW font;
        CreateLayoutFont(dc, settings, font);
        textFont_.Replace(style.font, angle, CreateFontIndirectW(&font));
    }
    // There is one slot for the font to give back. A second SelectFont before RestoreFont
    // overwrites it, which is why DrawPage saves it around its own pair.
    previousFont_ = SelectObject(dc, textFont_.font);

    RGBColour colour = style.night ? ScaleColour(style.font.colour, 0.5f) : style.font.colour;
    const AutoScrollMode& running = settings.runningScroll;
    // The contrast colour replaces the text colour just while the page moves by pixels or in a
    // fling, and not at night, when the halved colour stays.
    if (style.font.antiFlicker && !style.night && (running.IsPixelStep() || running.IsFling())) {
        FontStyle softened = style.font;
        softened.colour = colour;
        colour = softened.GetContrastColour();
    }
    SetTextColor(dc, colour.ToColorRef());
    SetBkMode(dc, TRANSPARENT);
}

void CWinCETextPainter::RestoreFont(HDC dc) {
    // Putting the earlier font back frees the cached one for deletion; clearing the slot makes a
    // second call harmless.
    if (previousFont_) SelectObject(dc, previousFont_);
    previousFont_ = nullptr;
}

void CWinCETextPainter::BeginMeasure(CReaderEngine* engine) {
    // Brackets nest by counting. An inner one goes on with the outer one's device context, font
    // and widths, whatever engine it is given.
    if (measureDepth_++ > 0) return;
    measureWindow_ = engine ? engine->GetHostWindow() : nullptr;
    // Without an engine the window is null, so this is the screen's device context, and no text
    // font is selected into it.
    measureDC_ = GetDC(measureWindow_);
    if (measureDC_ && engine) SelectFont(measureDC_, engine->GetSettings());
    // Widths belong to one font, and the settings may have changed since the last bracket, so the
    // cache starts afresh. For the wide width 0 means not measured.
    wideWidth_ = 0;
    std::fill(std::begin(narrowWidths_), std::end(narrowWidths_), -1);
}

void CWinCETextPainter::EndMeasure(CReaderEngine*) {
    // A call without an open bracket is ignored, and only the outermost end gives the device
    // context back.
    if (measureDepth_ == 0 || --measureDepth_ > 0) return;
    if (measureDC_) {
        RestoreFont(measureDC_);
        // The release needs the window the device context was taken from, hence measureWindow_ is
        // cleared after it and not before.
        ReleaseDC(measureWindow_, measureDC_);
    }
    measureDC_ = nullptr;
    measureWindow_ = nullptr;
}

int CWinCETextPainter::MeasureExtent(const WCHAR* text, int count) {
    SIZE size{};
    // With no place to return a fitting count, the extent limit of 0 is ignored and the size
    // covers the whole text. Outside a bracket the answer is 0.
    if (!measureDC_ || !GetTextExtentExPointW(measureDC_, text, count, 0, nullptr, nullptr, &size)) return 0;
    return std::max(0, int(size.cx));
}

int CWinCETextPainter::GetCharWidth(const WCHAR* text, int count) {
    if (!text || count <= 0) return 0;
    // Runs of several characters are measured afresh at each call; the cache holds single
    // characters.
    if (count != 1) return MeasureExtent(text, count);
    int slot = NarrowSlot(text[0]);
    if (slot < 0) {
        if (wideWidth_ == 0) wideWidth_ = MeasureExtent(&kWideSample, 1);
        return wideWidth_;
    }
    // Leaving here keeps the slot at -1, so a missing device context does not get stored as a
    // width of 0.
    if (!measureDC_) return 0;
    if (narrowWidths_[slot] < 0) narrowWidths_[slot] = MeasureExtent(text, 1);
    return narrowWidths_[slot];
}

// ---- Painting ----------------------------------------------------------------------

namespace {

RECT Intersection(const RECT& a, const RECT& b) {
    RECT r;
    if (!IntersectRect(&r, &a, &b)) SetRectEmpty(&r);
    return r;
}

RECT ScreenRect() { return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

void FillColour(HDC dc, const RECT& area, const RGBColour& colour) {
    HBRUSH brush = CreateSolidBrush(colour.ToColorRef());
    FillRect(dc, &area, brush);
    DeleteObject(brush);
}

// The ring of endless scrolling in the text area: where the offset falls, always inside
// the ring. False when the page has no rows to make one of.
struct Ring {
    int pitch;
    int rows;
    int offset;
    int row;  // the row (column) being written
    RECT area;
    PagePoint origin;
};

bool MakeRing(const ReadingSettings& settings, const TypesetPage& page, Ring& ring) {
    ring.pitch = settings.textStyle.font.GetLinePitch();
    ring.rows = page.maxLines;
    if (ring.pitch <= 0 || ring.rows <= 0) return false;
    int extent = ring.pitch * ring.rows;
    // The second modulo brings a negative counter into the ring. With pitch 20 and 10 rows the
    // extent is 200: counter 430 gives offset 30 in row 1, and counter -30 gives 170 in row 8.
    ring.offset = ((settings.scrollCounter % extent) + extent) % extent;
    ring.row = ring.offset / ring.pitch;
    GetTextAreaRect(settings, &ring.area, false);
    ring.origin = PageOrigin(page);
    return true;
}

}  // namespace

// DrawBackgroundImage compares path, size and night, not the file's contents. A picture replaced
// under the same path would keep its old surface until one of those changes; this forces a new
// one.
void CWinCETextPainter::ForgetBackground() {
    backgroundPath_.clear();
    backgroundCache_.Release();
    backgroundMade_ = false;
}

void CWinCETextPainter::Paint(CDCRef& dc, CBookDocument* document, const RECT& view, const RECT* dirty) {
    auto* text = dynamic_cast<CTextDocument*>(document);
    CReaderEngine* engine = document ? document->GetEngine() : nullptr;
    HDC target = dc.GetDC();
    if (!text || !engine || !target) return;
    document_ = document;
    dc_ = &dc;
    const ReadingSettings& settings = engine->GetSettings();
    // With a background picture the dirty rectangle is ignored and the whole view is painted.
    bool whole = settings.textStyle.background.useImage || !dirty;
    RECT repaint = whole ? view : *dirty;
    if (buffered_) {
        // The surface spans the screen from its corner to the view's far corner, so
        // that it is drawn in screen coordinates and copied in place.
        repaint = Intersection(repaint, RECT{0, 0, view.right, view.bottom});
        CMemoryDC surface;
        if (!IsRectEmpty(&repaint) && surface.Create(target, view.right, view.bottom, true)) {
            DrawPage(surface.dc, repaint, settings, text->GetPage());
            BitBlt(target, repaint.left, repaint.top, repaint.right - repaint.left, repaint.bottom - repaint.top,
                   surface.dc, repaint.left, repaint.top, SRCCOPY);
        }
    } else if (!IsRectEmpty(&repaint)) {
        DrawPage(target, repaint, settings, text->GetPage());
    }
    // Both pointers hold for this one call; DrawIdleBackground reads them and copes with null.
    document_ = nullptr;
    dc_ = nullptr;
}

void CWinCETextPainter::DrawPage(HDC dc, const RECT& repaint, const ReadingSettings& settings,
                                 const TypesetPage& page) {
    // A paint inside a measuring bracket keeps the bracket's font to give back.
    HGDIOBJ outerPrevious = previousFont_;
    // Selecting the font also sets the text colour, which DrawTextLine and DrawSeparator read back
    // from the device context, so it has to come before DrawLines.
    SelectFont(dc, settings);
    if (settings.textStyle.background.enabled) {
        // The background is laid out over the full screen and merely cut to the repaint area, so a
        // partial repaint meets the picture around it without a shift.
        RECT screen = ScreenRect();
        DrawBackground(dc, screen, Intersection(screen, repaint), settings, page);
    }
    DrawLines(dc, repaint, settings, page);
    RestoreFont(dc);
    previousFont_ = outerPrevious;
}

// Tries three backgrounds in turn: the engine's idle one for a page without lines, then the
// picture, then the plain colour. The colour therefore also covers a picture that could not be
// loaded.
void CWinCETextPainter::DrawBackground(HDC dc, const RECT& target, const RECT& clip, const ReadingSettings& settings,
                                       const TypesetPage& page) {
    if (page.lines.empty() && DrawIdleBackground(dc)) return;
    if (settings.textStyle.background.useImage && DrawBackgroundImage(dc, target, clip, settings)) return;
    FillColour(dc, clip, GetBackgroundColour(settings.textStyle));
}

bool CWinCETextPainter::DrawBackgroundImage(HDC dc, const RECT& target, const RECT& clip,
                                            const ReadingSettings& settings) {
    const LayoutStyle& style = settings.textStyle;
    SIZE size{target.right - target.left, target.bottom - target.top};
    if (!backgroundMade_ || backgroundPath_ != style.background.image || backgroundSize_.cx != size.cx ||
        backgroundSize_.cy != size.cy || backgroundNight_ != style.night) {
        backgroundCache_.Release();
        CImageObject picture;
        if (!style.background.image.empty() && picture.LoadFile(style.background.image, false, true))
            StretchPictureToSurface(backgroundCache_, dc, picture, RECT{0, 0, picture.width, picture.height}, size.cx,
                                    size.cy, style.night);
        backgroundPath_ = style.background.image;
        backgroundSize_ = size;
        backgroundNight_ = style.night;
        // Set even when loading failed. A missing file is then not tried again at every paint; the
        // empty cache makes this return false until the path, size or night setting changes or
        // ForgetBackground runs.
        backgroundMade_ = true;
    }
    if (backgroundCache_.IsEmpty()) return false;
    // The cache begins at the target's corner, so the clip's offset from that corner is the place
    // to copy from.
    BitBlt(dc, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top, backgroundCache_.dc,
           clip.left - target.left, clip.top - target.top, SRCCOPY);
    return true;
}

bool CWinCETextPainter::DrawIdleBackground(HDC dc) {
    CReaderEngine* engine = document_ ? document_->GetEngine() : nullptr;
    if (!engine) return false;
    // When buffered, dc is the memory surface while the window is still the painted one. The
    // wrapper does not own dc, so nothing is released at its end.
    CDCRef context(dc_ ? dc_->GetWindow() : nullptr, dc, false);
    return engine->PaintIdleBackground(context);
}

void CWinCETextPainter::DrawLines(HDC dc, const RECT& repaint, const ReadingSettings& settings,
                                  const TypesetPage& page) {
    if (settings.viewLayout.verticalText)
        DrawVerticalPage(dc, repaint, settings, page);
    else
        DrawUprightPage(dc, repaint, settings, page);
}

void CWinCETextPainter::DrawUprightPage(HDC dc, const RECT& repaint, const ReadingSettings& settings,
                                        const TypesetPage& page) {
    DrawTextPage(dc, repaint, settings, page, false);
}

void CWinCETextPainter::DrawVerticalPage(HDC dc, const RECT& repaint, const ReadingSettings& settings,
                                         const TypesetPage& page) {
    DrawTextPage(dc, repaint, settings, page, true);
}

void CWinCETextPainter::DrawTextPage(HDC dc, const RECT& repaint, const ReadingSettings& settings,
                                     const TypesetPage& page, bool vertical) {
    if (settings.runningScroll.IsEndless()) {
        if (vertical)
            DrawVerticalEndless(dc, repaint, settings, page);
        else
            DrawUprightEndless(dc, repaint, settings, page);
        // Endless scrolling ends here, without the status line.
        return;
    }
    RECT clip = repaint;
    if (settings.runningScroll.IsPixelOrFling()) {
        // The moving page must not run over the margins and the status line.
        RECT area;
        GetTextAreaRect(settings, &area, false);
        clip = Intersection(clip, area);
    }
    PagePoint origin = PageOrigin(page);
    int pitch = settings.textStyle.font.GetLinePitch();
    // The coordinate that changes from line to line. With a pitch of 24, upright lines starting at
    // y 10 follow at 34 and 58; turned lines starting at x 300 follow at 276 and 252.
    int across = vertical ? origin.x : origin.y;
    for (const TypesetLine& line : page.lines) {
        if (vertical)
            DrawTextLine(dc, clip, float(across), float(origin.y), line, page, true);
        else
            DrawTextLine(dc, clip, float(origin.x), float(across), line, page, false);
        // Lines go down the page, or from right to left when turned.
        across += vertical ? -pitch : pitch;
    }
    // Takes repaint and not clip: upright, the status line lies below the text area, where the
    // clip of a moving page would cut it off.
    DrawStatusLine(dc, repaint, settings);
}

void CWinCETextPainter::DrawUprightEndless(HDC dc, const RECT& repaint, const ReadingSettings& settings,
                                           const TypesetPage& page) {
    DrawEndless(dc, repaint, settings, page, false);
}

void CWinCETextPainter::DrawVerticalEndless(HDC dc, const RECT& repaint, const ReadingSettings& settings,
                                            const TypesetPage& page) {
    DrawEndless(dc, repaint, settings, page, true);
}

void CWinCETextPainter::DrawEndless(HDC dc, const RECT& repaint, const ReadingSettings& settings,
                                    const TypesetPage& page, bool vertical) {
    Ring ring;
    if (!MakeRing(settings, page, ring)) return;
    const RECT& area = ring.area;
    const PagePoint& o = ring.origin;
    // Rows run down from the origin; turned, columns run from it to the left.
    auto band = [&](int r) {
        return vertical ? RECT{o.x - (r + 1) * ring.pitch, area.top, o.x - r * ring.pitch, area.bottom}
                        : RECT{area.left, o.y + r * ring.pitch, area.right, o.y + (r + 1) * ring.pitch};
    };
    auto draw = [&](const TypesetLine& line, int r, const RECT& part) {
        // A line keeps the position of its full row; only the clip passed as part is cut. A
        // half-revealed line is thus uncovered in place and does not slide.
        float x = float(vertical ? o.x - r * ring.pitch : o.x), y = float(vertical ? o.y : o.y + r * ring.pitch);
        DrawTextLine(dc, Intersection(part, repaint), x, y, line, page, vertical);
    };
    // The write position splits one row between the oldest and the newest line. Upright with
    // origin 10, pitch 20 and offset 30, row 1 spans 30 to 50 and write is 40: the oldest line
    // shows from 40 to 50, the newest from 30 to 40. Turned, the offset is taken off, since
    // columns run leftwards.
    const int write = vertical ? o.x - ring.offset : o.y + ring.offset;
    // The oldest line in the row being written, on the far side of the write position,
    // then each newer one in the next row, wrapping round.
    int i = 0;
    // Stops after one round of the ring, so a further line cannot overwrite the row of the oldest
    // one. With 10 rows starting at row 1, the tenth line lands in row 0.
    for (auto line = page.lines.begin(); line != page.lines.end() && i < ring.rows; ++line, ++i) {
        int r = (ring.row + i) % ring.rows;
        RECT part = band(r);
        if (i == 0) (vertical ? part.right : part.top) = write;
        draw(*line, r, part);
    }
    // The newest line is revealed on the near side as the offset grows.
    if (page.LineCount() > ring.rows) {
        RECT part = band(ring.row);
        (vertical ? part.left : part.bottom) = write;
        draw(page.lines.back(), ring.row, part);
    }
    // Upright, the separator sits a pixel below the write position and is left out near the ring's
    // end. With origin 10, pitch 20, 10 rows and gap 4 the limit is 206: write 204 still draws it,
    // 205 does not.
    if (vertical)
        DrawSeparator(dc, repaint, write, area.top, write, area.bottom);
    else if (write + 1 < o.y + ring.pitch * ring.rows - settings.textStyle.font.gap)
        DrawSeparator(dc, repaint, area.left, write + 1, area.right, write + 1);
}

COLORREF CWinCETextPainter::CharColour(const TypesetPage& page, int32_t position, COLORREF base) const {
    if (page.links.empty() || position < 0) return base;
    // Finds the first link beyond the position and steps back to the one before, which relies on
    // the links being ordered by start and not overlapping. The end is exclusive: in a link from
    // 100 to 110, position 105 takes the link colour and 110 the base colour.
    auto it = page.links.upper_bound(LinkRecord(uint32_t(position), uint32_t(position)));
    if (it == page.links.begin()) return base;
    --it;
    if (uint32_t(position) >= it->end) return base;
    // Tested before the picture kind, so a visited picture link shows the visited colour.
    if (it->visited) return kVisitedLinkColour;
    return it->image ? kPictureLinkColour : kLinkColour;
}

void CWinCETextPainter::FillHighlightCell(HDC dc, const RECT& clip, float left, float top, float right,
                                          float bottom) {
    RECT cell{LONG(left), LONG(top), LONG(right), LONG(bottom)};
    cell = Intersection(cell, clip);
    if (!IsRectEmpty(&cell)) FillRect(dc, &cell, highlightBrush_);
}

void CWinCETextPainter::DrawTextLine(HDC dc, const RECT& clip, float x, float y, const TypesetLine& line,
                                     const TypesetPage& page, bool vertical) {
    if (IsRectEmpty(&clip) || !page.settings) return;
    const FontStyle& font = page.settings->textStyle.font;
    const int size = font.size;
    // Skips a line wholly outside the clip. An upright line reaches from y down to y + size, a
    // turned one from x leftwards to x - size.
    if (vertical ? (clip.right < x - size || x < clip.left) : (clip.bottom < y || y + size < clip.top)) return;
    // Half the gap goes to either side of a character so that neighbouring highlight cells meet.
    // At x 100 with width 20 and gap 4 the cell runs from 98 to 122, and the next character, at
    // 124, starts its cell at 122.
    const float halfGap = line.gap / 2;
    const float halfLineGap = float(font.gap) / 2;
    const bool highlight = page.highlight.start < page.highlight.end;
    const COLORREF base = GetTextColor(dc);
    COLORREF current = base;
    for (int i = 0; i < line.count; ++i) {
        const int32_t position = line.positions[i];
        const float width = line.widths[i];
        COLORREF colour = CharColour(page, position, base);
        // The sign is tested before the cast, as a negative position would turn into a huge
        // unsigned one.
        if (highlight && position >= 0 && uint32_t(position) >= page.highlight.start &&
            uint32_t(position) < page.highlight.end) {
            if (vertical)
                FillHighlightCell(dc, clip, x - size - halfLineGap, y - halfGap, x + halfLineGap, y + width + halfGap);
            else
                FillHighlightCell(dc, clip, x - halfGap, y - halfLineGap, x + width + halfGap, y + size);
            // Overrides the link colour found above, so a highlighted link looks like other
            // highlighted text.
            colour = kHighlightTextColour;
        }
        // Control characters draw nothing but still advance by their width and the gap.
        if (line.chars[i] > 31) {
            if (colour != current) {
                SetTextColor(dc, colour);
                current = colour;
            }
            // Drawing one character at a time makes the typeset widths decide the places, not the
            // font's own advances. The position stays a float and is cut only here: with steps of
            // 10.5 from 0, characters land at 0, 10 and 21.
            ExtTextOutW(dc, int(x), int(y), ETO_CLIPPED, &clip, &line.chars[i], 1, nullptr);
        }
        (vertical ? y : x) += width + line.gap;
    }
    // The next line reads its base colour from the device context, so a link or highlight colour
    // must not stay in it.
    if (current != base) SetTextColor(dc, base);
}

void CWinCETextPainter::DrawSeparator(HDC dc, const RECT& clip, int x1, int y1, int x2, int y2) {
    // One pixel wide: a thin filled rectangle is clipped as easily as text.
    RECT line = x1 == x2 ? RECT{x1, y1, x1 + 1, y2} : RECT{x1, y1, x2, y1 + 1};
    line = Intersection(line, clip);
    if (IsRectEmpty(&line)) return;
    // Uses the text colour set by SelectFont, so the separator follows the night and anti-flicker
    // colours.
    HBRUSH brush = CreateSolidBrush(GetTextColor(dc));
    FillRect(dc, &line, brush);
    DeleteObject(brush);
}

HFONT CWinCETextPainter::GetStatusFont(HDC dc, const ReadingSettings& settings) {
    FontStyle style = settings.textStyle.font;
    // The size is changed in the copy that serves as the cache key, so a new status size alone
    // remakes the font.
    style.size = settings.statusInfo.FontSize;
    int angle = settings.viewLayout.verticalText ? settings.viewLayout.textAngle : 0;
    if (!statusFont_.Matches(style, angle)) {
        LOGFONTW font;
        CreateLayoutFont(dc, settings, font);
        // CreateLayoutFont has filled in the height of the page text, which is replaced here.
        font.lfHeight = -style.size;
        statusFont_.Replace(style, angle, CreateFontIndirectW(&font));
    }
    return statusFont_.font;
}

void CWinCETextPainter::DrawStatusLine(HDC dc, const RECT& repaint, const ReadingSettings& settings) {
    if (!settings.viewLayout.fullScreen || !settings.ShowFullScreenInfo) return;
    HFONT font = GetStatusFont(dc, settings);
    if (!font) return;
    std::u16string text;
    FormatStatusLine(settings.statusInfo, text);
    RECT area;
    GetTextAreaRect(settings, &area, false);
    const int size = settings.statusInfo.FontSize;
    HGDIOBJ previous = SelectObject(dc, font);
    if (settings.viewLayout.verticalText) {
        int count = int(text.size());
        // Starts half the text's estimated length above the bottom, counting a character as the
        // font size: 10 characters at size 12 begin 60 pixels up.
        ExtTextOutW(dc, size, area.bottom - size * count / 2, ETO_CLIPPED, &repaint, text.c_str(), UINT(count),
                    nullptr);
    } else {
        RECT band{area.left, area.bottom, area.right, area.bottom + settings.statusInfo.GetInfoHeight()};
        // The intersection just decides whether to draw. The text is laid out in the full band, so
        // its right alignment does not depend on the repaint area.
        RECT shown = Intersection(band, repaint);
        if (!IsRectEmpty(&shown))
            DrawTextW(dc, text.c_str(), int(text.size()), &band, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    // Gives the page font back, which RestoreFont in DrawPage then exchanges for the original one.
    SelectObject(dc, previous);
}
