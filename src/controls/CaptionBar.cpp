/*
 * Paints progress, title and clock in three zones and turns a tap on a zone into an engine
 * command. A press records its zone and captures the mouse; the release compares zones and, if
 * they match, hands over to RunZone, which either runs a command directly or goes through the book
 * menu. Draw reads the same pressedZone to light the zone, so each change of it is followed by a
 * repaint.
 */
#include "controls/CaptionBar.h"

#include "books/Paths.h"
#include "controls/ScreenMetrics.h"
#include "engine/EngineServices.h"
#include "engine/ReaderEngine.h"
#include "engine/ReaderFunction.h"
#include "engine/document/BookDocument.h"
#include "graphics/UIStyle.h"
#include "platform/afx/DC.h"
#include "platform/afx/WideFormat.h"
#include "platform/win/WinUser.h"

namespace {

const WCHAR kNoBookTitle[] = u"Quillmere";
constexpr int kZoneCount = 3;

// The book menu's choices that the bar carries out; anything else (a cancel) is dropped.
bool IsBookMenuFunction(int function) {
    // A choice added to the menu must be listed here too, or OpenBookMenu silently ignores it.
    switch (function) {
        case kFnInnerBookList:
        case kFnNextFile:
        case kFnOpenBook:
        case kFnChapters:
        case kFnNextChapter:
        case kFnPreviousChapter:
            return true;
        default:
            return false;
    }
}

}  // namespace

IMPLEMENT_DYNAMIC(CCaptionbar, CTransparentBar)

BEGIN_MESSAGE_MAP(CCaptionbar, CTransparentBar)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONUP()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CCaptionbar::~CCaptionbar() {
    // The bar owns the font that Draw makes and keeps between paints.
    if (font) DeleteObject(font);
}

// The ends take a quarter each and the middle the rest: in a client 320 wide, x 0 to 79 is zone 0,
// 80 to 239 zone 1 and 240 to 319 zone 2.
int CCaptionbar::HitTestZone(int x, int y) const {
    RECT client{0, 0, 0, 0};
    GetClientRect(&client);
    if (x < client.left || x >= client.right || y < client.top || y >= client.bottom) return -1;
    int quarter = (client.right - client.left) / 4;
    if (x < client.left + quarter) return 0;
    if (x >= client.left + 3 * quarter) return 2;
    return 1;
}

std::u16string CCaptionbar::GetTitle() const {
    if (!engine || !engine->HasDocument()) return kNoBookTitle;
    CBookDocument* document = engine->GetDocument();
    std::u16string path = document->GetBookPath(), outer, inner;
    // A path that splits but has an empty inner part is titled like a plain file.
    if (SplitArchivePath(path.c_str(), outer, inner) && !inner.empty()) {
        std::u16string format = document->GetFormatName();
        const WCHAR* entry = GetFileName(inner.c_str());
        // When GetFileName finds no name, the whole inner path is shown instead; the plain file
        // below falls back the same way.
        return FormatWide(u"[%s]-%s", format.c_str(), entry ? entry : inner.c_str());
    }
    const WCHAR* name = GetFileName(path.c_str());
    return name ? name : path;
}

void CCaptionbar::Draw(HDC dc, const RECT& rect) {
    CUIStyle* style = GetCurrentUIStyle();
    CSkinElement* back = style->GetTaskBarImage();
    // What lies behind must be painted first, as a transparent picture lets it show through.
    if (back->transparent) DrawBackground(dc, rect);
    back->Draw(dc, rect);
    // Without an engine there is no status to read, so only the bar's picture appears.
    if (!engine) return;

    int width = rect.right - rect.left;
    int quarter = width / 4, inset = ScaleX(5);
    float factor = IsNight() ? 0.5f : 1.0f;
    RGBColour highlight = ScaleColour(style->GetTaskBarHighlightTextColour(), factor);
    int height = GetStdHeight(kStdHeightUIFont);
    // The font is remade only when the standard height changes. The old one can be deleted here
    // because each paint selects it out of the DC again before returning.
    if (!font || fontHeight_ != height) {
        if (font) DeleteObject(font);
        font = CreateSizedFont(dc, height);
        fontHeight_ = height;
    }
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    int oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF oldColour = GetTextColor(dc);

    const StatusInfo& status = engine->GetSettings().statusInfo;
    if (engine->HasDocument()) {
        // Pictures show whole percents, cut off rather than rounded, other kinds one decimal:
        // 42.37 becomes "42%" or "42.4%".
        std::u16string progress = engine->GetDocumentKind() == kPictureDocument
                                      ? FormatWide(u"  %ld%%", LONG(status.GetPercent()))
                                      : FormatWide(u"  %.1f%%", status.GetPercent());
        RECT zone{rect.left, rect.top, rect.left + quarter, rect.bottom};
        // The highlight fills the whole zone, while the text starts a scaled inset away from the
        // bar's edge.
        RECT text{rect.left + inset, rect.top, rect.left + quarter, rect.bottom};
        DrawZoneText(dc, zone, text, progress, DT_LEFT, pressedZone == 0,
                     ScaleColour(style->GetTaskBarPercentTextColour(), factor), highlight);
    }
    {
        // Two digits each, so five past nine reads "09:05"; the trailing spaces keep the
        // right-aligned clock off the edge.
        std::u16string clock = FormatWide(u"%02d:%02d  ", int(status.hour), int(status.minute));
        RECT zone{rect.left + width - quarter, rect.top, rect.right, rect.bottom};
        RECT text{rect.left + width - quarter, rect.top, rect.left + width - inset, rect.bottom};
        DrawZoneText(dc, zone, text, clock, DT_RIGHT, pressedZone == 2,
                     ScaleColour(style->GetTaskBarTimeTextColour(), factor), highlight);
    }
    {
        // The middle takes the pixels the division leaves over: a width of 322 gives ends of 80
        // and a middle of 162.
        RECT zone{rect.left + quarter, rect.top, rect.left + width - quarter, rect.bottom};
        RECT text{rect.left + inset + quarter, rect.top, rect.left + width - inset - quarter, rect.bottom};
        DrawZoneText(dc, zone, text, GetTitle(), DT_CENTER | DT_END_ELLIPSIS, pressedZone == 1,
                     ScaleColour(style->GetTaskBarTitleTextColour(), factor), highlight);
    }

    // The DC belongs to the caller, so its colour, mode and font are put back.
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
    if (oldFont) SelectObject(dc, oldFont);
}

void CCaptionbar::DrawZoneText(HDC dc, const RECT& zone, RECT text, const std::u16string& content, UINT align,
                               bool pressed, const RGBColour& colour, const RGBColour& highlight) {
    if (pressed) GetCurrentUIStyle()->GetTaskBarHighlightImage()->Draw(dc, zone);
    SetTextColor(dc, (pressed ? highlight : colour).ToColorRef());
    // DT_NOPREFIX keeps an ampersand in a book title as a character instead of underlining the
    // next one.
    DrawTextW(dc, content.c_str(), int(content.size()), &text, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void CCaptionbar::RepaintNow() {
    Invalidate(FALSE);
    // Paints at once instead of waiting for the message queue, so the highlight changes before a
    // command starts.
    UpdateWindow();
}

void CCaptionbar::OnPaint() { PaintBuffered(); }

// The bar's window class reports a quick second tap as a double tap: it is a tap too.
void CCaptionbar::OnLButtonDblClk(UINT flags, CPoint point) { OnLButtonDown(flags, point); }

void CCaptionbar::OnLButtonDown(UINT, CPoint point) {
    // A press outside the zones stores -1, and its release then runs nothing.
    pressedZone = HitTestZone(point.x, point.y);
    // The release comes here wherever it happens, so that a press never stays lit.
    SetCapture();
    RepaintNow();
}

void CCaptionbar::OnLButtonUp(UINT, CPoint point) {
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    int zone = HitTestZone(point.x, point.y);
    int pressed = pressedZone;
    releasedZone = zone;
    // Cleared before the repaint so the zone is drawn unlit; the local copy keeps the pressed zone
    // for the comparison.
    pressedZone = -1;
    RepaintNow();
    // Sliding to another zone or off the bar before letting go cancels the tap.
    if (zone != pressed || zone < 0 || zone >= kZoneCount) {
        releasedZone = -1;
        return;
    }
    RunZone(zone);
}

void CCaptionbar::RunZone(int zone) {
    if (!engine) return;
    int kind = engine->GetDocumentKind();
    switch (zone) {
        case 0:
            // Text opens quick positioning, pictures step to the next fit mode; with another kind
            // the tap does nothing.
            if (kind == kTextDocument) engine->ExecuteCommand(kFnQuickLocate);
            if (kind == kPictureDocument) engine->ExecuteCommand(kFnNextFitMode);
            return;
        case 1:
            OpenBookMenu();
            return;
        default:
            // Only text switches between day and night; every other kind flips displayFlag and
            // repaints.
            if (kind == kTextDocument) {
                engine->ExecuteCommand(kFnDayNight);
            } else {
                displayFlag = !displayFlag;
                Invalidate(FALSE);
            }
    }
}

void CCaptionbar::OpenBookMenu() {
    // The pause must be matched by the call at the end, so this method has no early return.
    engine->PauseAutoPlay(true);
    // With no book open there is nothing to navigate, so the tap goes straight to opening one
    // without a menu.
    int choice = kFnOpenBook;
    if (engine->HasDocument()) {
        auto show = GetEngineServices().ShowBookNavigationMenu;
        // The menu is a service that may not be set; the choice is then 0.
        choice = show ? show(engine) : 0;
    }
    if (IsBookMenuFunction(choice)) {
        engine->Invalidate(true, nullptr);
        engine->ExecuteCommand(choice);
    }
    engine->PauseAutoPlay(false);
}
