/*
 * Paints the page's background beneath a bar from a bitmap that is already scaled to the bar's
 * size. DrawBackground passes the bar's screen rectangle and the document kind to
 * TakeBackgroundState, which compares them with the stored state; on a difference RebuildCache
 * scales the matching part of the picture anew. The cache is then copied, or a plain colour filled
 * where there is no picture. PaintBuffered wraps the derived class's Draw in a memory surface.
 */
#include "controls/TransparentBar.h"

#include <algorithm>

#include "engine/ReaderEngine.h"
#include "engine/document/BookDocument.h"
#include "graphics/ImageObject.h"
#include "graphics/UIStyle.h"
#include "platform/afx/DC.h"
#include "platform/win/WinUser.h"

namespace {

constexpr DWORD kBarStyle = WS_CHILD | WS_VISIBLE | 4;

bool SameBackground(const BackgroundStyle& a, const BackgroundStyle& b) {
    return a.enabled == b.enabled && a.useImage == b.useImage && a.colour == b.colour && a.image == b.image;
}

}  // namespace

IMPLEMENT_DYNAMIC(CTransparentBar, CWnd)

CTransparentBar::~CTransparentBar() { cache.Release(); }

BOOL CTransparentBar::Create(const RECT& rect, UINT id, CWnd* parent, CReaderEngine* owner) {
    // Stored before the window exists, because creating a visible window can already deliver
    // messages to handlers that read it.
    engine = owner;
    return CWnd::Create(nullptr, u"", kBarStyle, rect, parent, id);
}

void CTransparentBar::Move(int x, int y, int width, int height) {
    ::SetWindowPos(m_hWnd, HWND_NOTOPMOST, x, y, width, height, SWP_NOOWNERZORDER | SWP_SHOWWINDOW);
}

// Zeroing cachedRect makes the comparison in TakeBackgroundState fail for a bar of any size, which
// forces the rebuild.
void CTransparentBar::ResetBackground() {
    background.image.clear();
    background.useImage = true;
    cachedRect = RECT{0, 0, 0, 0};
    cache.Release();
}

bool CTransparentBar::IsNight() const { return engine && engine->GetSettings().textStyle.night; }

RECT CTransparentBar::GetScreenRectOfBar() const {
    RECT r{0, 0, 0, 0};
    GetClientRect(&r);
    ClientToScreen(&r);
    return r;
}

// TRUE tells Windows the background is done, so no brush flashes up before PaintBuffered covers
// the whole client area.
BOOL CTransparentBar::OnEraseBkgnd(CDC*) { return TRUE; }

// Takes over kind and background but not the rectangle, which RebuildCache records; a true result
// must therefore be followed by RebuildCache, or the next call may report a change again.
bool CTransparentBar::TakeBackgroundState(const RECT& screen, int kind) {
    bool samePlace = EqualRect(&screen, &cachedRect) && cachedKind == kind;
    switch (kind) {
        case kNoDocument:
            if (samePlace) return false;
            // No book: the skin's welcome picture shows, as on the idle page.
            background.image.clear();
            background.useImage = true;
            break;
        case kTextDocument:
        case kPictureDocument: {
            const ReadingSettings& settings = engine->GetSettings();
            const BackgroundStyle& page =
                kind == kTextDocument ? settings.textStyle.background : settings.pictureStyle.background;
            if (samePlace && SameBackground(background, page)) return false;
            background = page;
            break;
        }
        default:
            return false;
    }
    cachedKind = kind;
    return true;
}

void CTransparentBar::RebuildCache(const RECT& screen, int kind) {
    // Recorded before the early returns, so a picture that fails to load is not tried again at
    // each paint; the empty cache sends DrawBackground to the colour.
    cachedRect = screen;
    cache.Release();
    if (!background.useImage) return;
    // Declared at this level because picture may point to it until the stretch is done.
    CImageObject file;
    CImageObject* picture = nullptr;
    if (kind == kNoDocument) {
        CSkinElement* welcome = GetCurrentUIStyle()->GetWelcomeImage();
        picture = welcome && welcome->IsLoaded() ? welcome->GetImage() : nullptr;
    } else if (file.LoadFile(background.image, false, true)) {
        picture = &file;
    }
    int width = screen.right - screen.left, height = screen.bottom - screen.top;
    int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    if (!picture || picture->width <= 0 || picture->height <= 0 || screenWidth <= 0 || screenHeight <= 0) return;
    // The part of the picture that lies under the bar when the picture is stretched over
    // the whole screen, as the page paints it: both bars then line up with the page.
    int left = picture->width * screen.left / screenWidth;
    int top = picture->height * screen.top / screenHeight;
    // At least one pixel of a picture smaller than the screen has bars.
    int across = std::max(1, picture->width * width / screenWidth);
    int down = std::max(1, picture->height * height / screenHeight);
    // With a picture 600 high on a screen 800 high, a bar 40 high at 760 takes rows 570 to 600,
    // the picture's last 30.
    RECT source{left, top, left + across, top + down};
    // The picture may be the skin's own shared image, so its flag is put back after the stretch.
    bool smooth = picture->smooth;
    StretchPictureToSurface(cache, nullptr, *picture, source, width, height, kind == kTextDocument && IsNight());
    picture->smooth = smooth;
}

void CTransparentBar::DrawBackground(HDC dc, const RECT& rect) {
    if (!engine || !m_hWnd) return;
    RECT screen = GetScreenRectOfBar();
    int kind = engine->GetDocumentKind();
    if (TakeBackgroundState(screen, kind)) RebuildCache(screen, kind);
    if (background.useImage && !cache.IsEmpty()) {
        // The cache starts at the bar's own corner, hence source 0,0 wherever rect lies; BitBlt
        // does not scale, so rect must have the bar's size.
        BitBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, cache.dc, 0, 0, SRCCOPY);
        return;
    }
    // A picture that did not load leaves the bar on the colour, as the page falls back.
    RGBColour colour = cachedKind == kPictureDocument ? background.colour
                                                      : GetBackgroundColour(engine->GetSettings().textStyle);
    HBRUSH brush = CreateSolidBrush(colour.ToColorRef());
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void CTransparentBar::PaintBuffered() {
    CPaintDC paint(this);
    RECT client{0, 0, 0, 0};
    GetClientRect(&client);
    CMemoryDC buffer;
    // Without a memory surface the bar is drawn straight to the window, at the risk of flicker.
    if (!buffer.Create(paint.m_hDC, client.right, client.bottom, true)) {
        Draw(paint.m_hDC, client);
        return;
    }
    Draw(buffer.dc, client);
    BitBlt(paint.m_hDC, 0, 0, client.right, client.bottom, buffer.dc, 0, 0, SRCCOPY);
}
