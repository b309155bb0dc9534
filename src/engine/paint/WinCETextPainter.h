#pragma once
// The painter of text documents: it measures characters in the reading font for
// typesetting and draws the typeset page. Measuring happens inside a bracket
// (BeginMeasure .. EndMeasure) that holds one drawing context with the reading font for
// a whole fill. A page is drawn glyph by glyph over the background colour or a cached
// stretched picture, with link and search-hit colours, the full-screen status line and,
// while text scrolls endlessly, as a ring of rows.

#include <string>

#include "engine/ReadingSettings.h"
#include "engine/paint/PagePainter.h"
#include "graphics/MemoryDC.h"
#include "platform/gdi/WinGdi.h"

class CReaderEngine;
struct TypesetLine;
struct TypesetPage;

class CWinCETextPainter : public CPagePainter {
public:
    // The colours of links and of the highlighted search hit.
    static constexpr COLORREF kVisitedLinkColour = RGB(128, 0, 128);
    static constexpr COLORREF kPictureLinkColour = RGB(192, 0, 0);
    static constexpr COLORREF kLinkColour = RGB(0, 0, 128);
    static constexpr COLORREF kHighlightColour = RGB(0, 0, 128);
    static constexpr COLORREF kHighlightTextColour = RGB(255, 255, 255);

    CWinCETextPainter();
    ~CWinCETextPainter() override;
    CWinCETextPainter(const CWinCETextPainter&) = delete;
    CWinCETextPainter& operator=(const CWinCETextPainter&) = delete;

    // Draws the page of a text document; with a background picture or without a dirty
    // rectangle the whole view, else only the dirty rectangle. Buffered, the page is
    // drawn off-screen first and the repainted part copied to the screen.
    void Paint(CDCRef& dc, CBookDocument* document, const RECT& view, const RECT* dirty) override;
    BOOL IsBuffered() const override { return buffered_; }
    void SetBuffered(BOOL on) override { buffered_ = on != 0; }

    // Takes the host window's drawing context (the screen's without a host window)
    // with the reading font selected. Brackets may nest; the outermost one counts.
    virtual void BeginMeasure(CReaderEngine* engine);
    // Pixel width of the text in the reading font, 0 when it cannot be measured. Every
    // character from U+0100 up but the curly double quotes has the width of one CJK
    // character, measured once per bracket.
    virtual int GetCharWidth(const WCHAR* text, int count);
    virtual void EndMeasure(CReaderEngine* engine);
    // The next paint loads the background picture again.
    virtual void ForgetBackground();
    int GetCachedWideWidth() const { return wideWidth_; }

    // The whole page into a context: background, lines, status line. repaint is the
    // part that must come out right (drawing outside it may be skipped).
    void DrawPage(HDC dc, const RECT& repaint, const ReadingSettings& settings, const TypesetPage& page);
    // The reading font into the context, with the text colour (halved at night,
    // softened while text moves under anti-flicker) and transparent output.
    void SelectFont(HDC dc, const ReadingSettings& settings);
    void RestoreFont(HDC dc);
    // The idle picture on a page without lines, else the picture, else the colour.
    void DrawBackground(HDC dc, const RECT& target, const RECT& clip, const ReadingSettings& settings,
                        const TypesetPage& page);
    // The clip part of the picture stretched over target; false when it cannot be
    // loaded.
    bool DrawBackgroundImage(HDC dc, const RECT& target, const RECT& clip, const ReadingSettings& settings);
    // The engine's welcome picture; false when it painted nothing.
    bool DrawIdleBackground(HDC dc);
    void DrawLines(HDC dc, const RECT& repaint, const ReadingSettings& settings, const TypesetPage& page);
    void DrawVerticalPage(HDC dc, const RECT& repaint, const ReadingSettings& settings, const TypesetPage& page);
    void DrawUprightPage(HDC dc, const RECT& repaint, const ReadingSettings& settings, const TypesetPage& page);
    // Progress, clock and battery, in full screen when the settings show them.
    void DrawStatusLine(HDC dc, const RECT& repaint, const ReadingSettings& settings);
    // Endless scrolling: the text area is a ring of rows (columns for vertical text)
    // being overwritten at the scroll offset, with a separator where it is written.
    void DrawUprightEndless(HDC dc, const RECT& repaint, const ReadingSettings& settings, const TypesetPage& page);
    void DrawVerticalEndless(HDC dc, const RECT& repaint, const ReadingSettings& settings, const TypesetPage& page);
    // One line at (x, y) (the top-left of an upright line, the top-right of a turned
    // one), its characters clipped to clip.
    void DrawTextLine(HDC dc, const RECT& clip, float x, float y, const TypesetLine& line, const TypesetPage& page,
                      bool vertical);
    // The reading font at the status line's size, made when the style or angle changes.
    HFONT GetStatusFont(HDC dc, const ReadingSettings& settings);
    static void CreateLayoutFont(HDC dc, const ReadingSettings& settings, LOGFONTW& font);

private:
    // A font made from the font part of a style at an angle; a new one replaces it.
    struct FontCacheEntry {
        FontStyle style;
        int angle = 0;
        HFONT font = nullptr;
        bool Matches(const FontStyle& s, int a) const { return font && a == angle && style.SameFont(s); }
        void Replace(const FontStyle& s, int a, HFONT f);
        void Clear();
    };

    int MeasureExtent(const WCHAR* text, int count);
    void DrawEndless(HDC dc, const RECT& repaint, const ReadingSettings& settings, const TypesetPage& page,
                     bool vertical);
    // The ring of endless scrolling, or the lines one line height apart from the page
    // origin (moved by pixel and fling scrolling, which keep to the text area) and the
    // status line.
    void DrawTextPage(HDC dc, const RECT& repaint, const ReadingSettings& settings, const TypesetPage& page,
                               bool vertical);
    // The colour a character is drawn in: a link's, else the line's base colour.
    COLORREF CharColour(const TypesetPage& page, int32_t position, COLORREF base) const;
    void FillHighlightCell(HDC dc, const RECT& clip, float left, float top, float right, float bottom);
    // A line of the text colour across the clip part of the segment.
    void DrawSeparator(HDC dc, const RECT& clip, int x1, int y1, int x2, int y2);

    HGDIOBJ previousFont_ = nullptr;
    HDC measureDC_ = nullptr;
    HWND measureWindow_ = nullptr;
    int measureDepth_ = 0;
    HBRUSH highlightBrush_;
    int wideWidth_ = 0;
    // Widths of the characters below U+0100 and the two curly quotes, per bracket;
    // -1 when not measured yet.
    int narrowWidths_[258];
    bool buffered_ = false;
    // The stretched background picture and what it was made from: path, size and
    // night look. A picture that failed to load is remembered as an empty cache, so
    // that it is not decoded again at every paint.
    CMemoryDC backgroundCache_;
    std::u16string backgroundPath_;
    SIZE backgroundSize_{0, 0};
    bool backgroundNight_ = false;
    bool backgroundMade_ = false;
    // The document and the drawing context of the paint in progress.
    CBookDocument* document_ = nullptr;
    CDCRef* dc_ = nullptr;
    FontCacheEntry statusFont_;
    FontCacheEntry textFont_;
};
