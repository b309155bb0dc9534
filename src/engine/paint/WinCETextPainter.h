#pragma once
// The painter of text documents: it measures characters in the reading font for
// typesetting and draws the typeset page. Measuring happens inside a bracket
// (BeginMeasure .. EndMeasure) that holds one drawing context with the reading font for
// a whole fill.

#include <string>

#include "engine/ReadingSettings.h"
#include "engine/paint/PagePainter.h"
#include "platform/gdi/WinGdi.h"

class CReaderEngine;

class CWinCETextPainter : public CPagePainter {
public:
    CWinCETextPainter();
    ~CWinCETextPainter() override;
    CWinCETextPainter(const CWinCETextPainter&) = delete;
    CWinCETextPainter& operator=(const CWinCETextPainter&) = delete;

    // Placeholder until the text painter draws pages: nothing is drawn yet.
    void Paint(CDCRef&, CBookDocument*, const RECT&, const RECT*) override {}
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
    virtual void ForgetBackground() { backgroundPath_.clear(); }
    int GetCachedWideWidth() const { return wideWidth_; }

    // The reading font into the context, with the text colour (halved at night,
    // softened while text moves under anti-flicker) and transparent output.
    void SelectFont(HDC dc, const ReadingSettings& settings);
    void RestoreFont(HDC dc);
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

    HGDIOBJ previousFont_ = nullptr;
    HDC measureDC_ = nullptr;
    HWND measureWindow_ = nullptr;
    int measureDepth_ = 0;
    int wideWidth_ = 0;
    // Widths of the characters below U+0100 and the two curly quotes, per bracket;
    // -1 when not measured yet.
    int narrowWidths_[258];
    bool buffered_ = false;
    std::u16string backgroundPath_;
    FontCacheEntry textFont_;
};
