/*
 * Base of the skinned message windows: a derived class lays out its text in ComputeLayout, and
 * this class places the window and paints it from a cached picture. Relayout measures with the
 * window's font, lets the derived class set the rectangles, then moves the window. The first
 * painting afterwards composes the screen behind, the frame and the text into the cache, and later
 * ones only copy it. The font must therefore exist before Relayout, and the rectangles before
 * painting.
 */
#include "controls/MessageWnd.h"

#include <algorithm>

#include "controls/ItemDrawing.h"
#include "controls/ScreenMetrics.h"
#include "graphics/UIStyle.h"
#include "platform/shell/Shell.h"

namespace {

constexpr UINT kTextFormat = DT_WORDBREAK | DT_NOPREFIX;

// A display context with the window's font selected, for measuring.
class MeasuringDC {
public:
    explicit MeasuringDC(HFONT font) : dc_(CreateDC(u"DISPLAY", nullptr, nullptr, nullptr)) {
        if (dc_ && font) previous_ = SelectObject(dc_, font);
    }
    ~MeasuringDC() {
        // The font belongs to the window, so it is taken out before the context is deleted.
        if (previous_) SelectObject(dc_, previous_);
        if (dc_) DeleteDC(dc_);
    }
    MeasuringDC(const MeasuringDC&) = delete;
    MeasuringDC& operator=(const MeasuringDC&) = delete;
    HDC Get() const { return dc_; }

private:
    HDC dc_;
    HGDIOBJ previous_ = nullptr;
};

}  // namespace

IMPLEMENT_DYNAMIC(CMessageWnd, CBaseDialog)

BEGIN_MESSAGE_MAP(CMessageWnd, CBaseDialog)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CMessageWnd::CMessageWnd(CWnd* parent) : CBaseDialog(kMessageWndTemplate, parent) {}

CMessageWnd::~CMessageWnd() {
    // The cache goes before the font that was used to draw into it.
    cache.Release();
    if (font) DeleteObject(font);
}

BOOL CMessageWnd::OnInitDialog() {
    InitFullScreenDialog(m_hWnd, SHIDIF_SIZEDLG);
    // Made once and kept until the destructor, so running this again does not leak a font.
    if (!font) {
        HDC display = CreateDC(u"DISPLAY", nullptr, nullptr, nullptr);
        font = CreateSizedFont(display, GetStdHeight(kStdHeightUIFont));
        DeleteDC(display);
    }
    Relayout();
    return TRUE;
}

// Claims the erasing as done, which leaves the screen behind in place for PrepareCache to copy.
BOOL CMessageWnd::OnEraseBkgnd(CDC*) { return TRUE; }

FrameBorders CMessageWnd::GetBorders() const {
    return SkinFrameBorders(GetCurrentUIStyle()->GetMessageBoxImage(), centre);
}

// Gives the size of the wrapped text, at least one line high. An empty text is not measured and so
// reports the full width asked for.
SIZE CMessageWnd::MeasureText(HDC dc, int width) const {
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    RECT r{0, 0, std::max(1, width), int(metrics.tmHeight)};
    if (!text.empty()) DrawTextW(dc, text.c_str(), int(text.size()), &r, kTextFormat | DT_CALCRECT);
    return SIZE{r.right - r.left, std::max(r.bottom - r.top, int(metrics.tmHeight))};
}

void CMessageWnd::PlaceCentred(int width, int height) {
    RECT screen;
    GetScreenRect(&screen);
    // A window of 200 by 100 on a screen of 240 by 320 goes to 20, 110. windowRect is in screen
    // coordinates, while frameRect has the same size but starts at 0, 0.
    int x = (screen.right - width) / 2, y = (screen.bottom - height) / 2;
    windowRect = RECT{x, y, x + width, y + height};
    frameRect = RECT{0, 0, width, height};
}

RECT CMessageWnd::CentredRow(int width, int height, int top) const {
    int left = (frameRect.right - width) / 2;
    return RECT{left, top, left + width, top + height};
}

void CMessageWnd::Relayout() {
    RECT before = frameRect;
    {
        // The block ends the measuring context, and so frees the font from it, before the window
        // moves.
        MeasuringDC dc(font);
        ComputeLayout(dc.Get());
    }
    // A frame of another size is drawn anew, over what is behind it at its new place.
    if (before.right != frameRect.right || before.bottom != frameRect.bottom) cache.Release();
    if (m_hWnd) MoveWindow(&windowRect, FALSE);
}

void CMessageWnd::PrepareCache(HDC reference) {
    if (!cache.IsEmpty()) return;
    int width = frameRect.right, height = frameRect.bottom;
    if (cache.Create(reference, width, height, true) == 0) return;
    // The window's background is never erased: what the screen shows there is the page
    // behind, which the picture's transparent parts let through.
    RECT onScreen{0, 0, width, height};
    // Without a window the copy is taken from the screen's top left corner instead.
    if (m_hWnd) GetWindowRect(&onScreen);
    HDC screen = GetDC(nullptr);
    BitBlt(cache.dc, 0, 0, width, height, screen, onScreen.left, onScreen.top, SRCCOPY);
    ReleaseDC(nullptr, screen);
    CUIStyle* style = GetCurrentUIStyle();
    if (CSkinElement* picture = style->GetMessageBoxImage()) picture->Draw(cache.dc, frameRect);
    HGDIOBJ previous = font ? SelectObject(cache.dc, font) : nullptr;
    DrawItemText(cache.dc, text, textRect, kTextFormat, style->GetMessageBoxTextColour());
    // Takes the window's font out of the cache again, so that it can be deleted later.
    if (previous) SelectObject(cache.dc, previous);
}

void CMessageWnd::DrawWindow(HDC dc) {
    PrepareCache(dc);
    // PrepareCache can return without having made a picture, hence the second test.
    if (!cache.IsEmpty()) BitBlt(dc, 0, 0, cache.width, cache.height, cache.dc, 0, 0, SRCCOPY);
}

// Draws through the same path as painting, so the picture also fills or reuses the cache.
HBITMAP CMessageWnd::CreateSnapshot() {
    return RenderPicture(frameRect.right, frameRect.bottom, [this](HDC dc) { DrawWindow(dc); });
}
