#pragma once
// The base of the two thin bars over the reading page (the caption bar and the icon
// toolbar): a child window that paints under itself the page's own background (colour,
// background picture, or the welcome picture without a book), so that the bar looks
// laid over the page. The background under the bar is scaled once into a cache and
// reused until the bar moves, the document kind changes or the background changes.

#include "engine/ReadingSettings.h"
#include "engine/paint/PageBackground.h"
#include "graphics/MemoryDC.h"
#include "platform/afx/Wnd.h"

class CReaderEngine;

class CTransparentBar : public CWnd {
    DECLARE_DYNAMIC(CTransparentBar)

public:
    CTransparentBar() = default;
    ~CTransparentBar() override;

    using CWnd::Create;
    // A visible child window over rect with the control id; the engine is not owned.
    virtual BOOL Create(const RECT& rect, UINT id, CWnd* parent, CReaderEngine* engine);
    virtual void Move(int x, int y, int width, int height);
    // The next paint builds the background under the bar anew.
    virtual void ResetBackground();

    // Paints the page background under the bar into rect of a context (the client area
    // when the bar paints itself, its screen place in a rendering of the whole screen).
    void DrawBackground(HDC dc, const RECT& rect);
    // Paints the bar into a context, as its own paint does.
    virtual void Draw(HDC dc, const RECT& rect) = 0;

    CReaderEngine* GetEngine() const { return engine; }
    // Night mode of the text view, which dims what the bars draw.
    bool IsNight() const;

protected:
    // WM_PAINT of both bars: Draw into a memory surface of the client size, then one copy.
    void PaintBuffered();
    // The bar's client rectangle in screen coordinates.
    RECT GetScreenRectOfBar() const;
    afx_msg BOOL OnEraseBkgnd(CDC* dc);

    CReaderEngine* engine = nullptr;  // not owned
    BackgroundStyle background;       // what the cache was built from
    RECT cachedRect{0, 0, 0, 0};
    int cachedKind = 0;
    CMemoryDC cache;

private:
    // Whether the cache no longer matches the bar and the page; takes the new state.
    bool TakeBackgroundState(const RECT& screen, int kind);
    void RebuildCache(const RECT& screen, int kind);
};
