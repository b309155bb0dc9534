#include "controls/BaseDialog.h"

#include "controls/CaptionItem.h"
#include "controls/ScreenMetrics.h"
#include "controls/ScrollPanel.h"
#include "controls/ToolbarPanel.h"
#include "engine/WinCEReaderEngine.h"
#include "graphics/MemoryDC.h"
#include "graphics/Transition.h"
#include "platform/shell/Shell.h"

namespace {

constexpr RGBColour kSnapshotBackground{192, 192, 192, 0};

HDC CreateDisplayDC() { return CreateDC(u"DISPLAY", nullptr, nullptr, nullptr); }

SIZE BitmapSize(HBITMAP bitmap) {
    BITMAP info{};
    if (!bitmap || !GetObjectW(bitmap, sizeof info, &info)) return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight};
}

RECT WindowRectOf(HWND hwnd) {
    RECT r{0, 0, 0, 0};
    if (hwnd) ::GetWindowRect(hwnd, &r);
    return r;
}

}  // namespace

IMPLEMENT_DYNAMIC(CBaseDialog, CDialog)

BEGIN_MESSAGE_MAP(CBaseDialog, CDialog)
    ON_WM_ACTIVATE()
    ON_WM_SETTINGCHANGE()
END_MESSAGE_MAP()

CBaseDialog::CBaseDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

CBaseDialog::~CBaseDialog() { ReleaseBackground(); }

void CBaseDialog::ReleaseBackground() {
    if (savedBackground) DeleteObject(savedBackground);
    savedBackground = nullptr;
}

void CBaseDialog::FitToScreen() {
    RECT screen;
    GetScreenRect(&screen);
    if (m_hWnd) MoveWindow(&screen, TRUE);
}

HFONT CBaseDialog::CreateTitleFont(HDC dc) { return CreateSizedFont(dc, GetStdHeight(kStdHeightUIFont)); }

// ---- Messages ------------------------------------------------------------------------

bool CBaseDialog::PreFilterMessage(UINT, WPARAM, LPARAM) { return false; }

BOOL CBaseDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (PreFilterMessage(message, wParam, lParam)) return TRUE;
    return CDialog::OnWndMsg(message, wParam, lParam, result);
}

BOOL CBaseDialog::PreTranslateMessage(MSG* msg) {
    UINT vk = static_cast<UINT>(msg->wParam);
    if (msg->message == WM_KEYDOWN) {
        // Enter never reaches the dialog's own handling: it would end the page.
        if (OnKeyDownHook(vk) || vk == VK_RETURN) return TRUE;
    } else if (msg->message == WM_KEYUP) {
        if (OnKeyUpHook(vk)) return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

bool CBaseDialog::OnKeyUpHook(UINT vk) {
    if (keyPanelA && keyPanelA->OnKeyUp(vk)) return true;
    return keyPanelB && keyPanelB->OnKeyUp(vk);
}

bool CBaseDialog::OnKeyDownHook(UINT vk) {
    if (keyPanelA && keyPanelA->OnKeyDown(vk)) return true;
    return keyPanelB && keyPanelB->OnKeyDown(vk);
}

void CBaseDialog::OnActivate(UINT state, CWnd* other, BOOL minimized) {
    if (OnActivateHook(state != WA_INACTIVE)) CDialog::OnActivate(state, other, minimized);
}

bool CBaseDialog::OnActivateHook(bool active) {
    auto* engine = dynamic_cast<CWinCEReaderEngine*>(owner);
    if (!active) {
        // A message box or a sub-page of this program taking over is no loss.
        if (IsOwnProcessWindow(::GetForegroundWindow())) return true;
        ShowTaskBar(true);
        lostForeground = true;
        if (engine) engine->UpdatePowerHold(true);
        if (owner) owner->SavePosition(false);
    } else if (lostForeground) {
        SetFullScreenChrome(true);
        ShowTaskBar(false);
        lostForeground = false;
        if (engine) engine->UpdatePowerHold(false);
    }
    return true;
}

void CBaseDialog::OnSettingChange(UINT flags, LPCWSTR section) {
    if (flags != SETTINGCHANGE_RESET) return;
    CDialog::OnSettingChange(flags, section);
    // A capture of the screen before it turned no longer shows what lies behind the
    // page: leaving into it would paint the old screen over the new one.
    SIZE saved = BitmapSize(savedBackground);
    if (savedBackground && (saved.cx != GetSystemMetrics(SM_CXSCREEN) || saved.cy != GetSystemMetrics(SM_CYSCREEN)))
        ReleaseBackground();
    Relayout();
}

void CBaseDialog::OnOK() {
    CDialog::OnOK();
    PlayLeaveEffect();
}

void CBaseDialog::OnCancel() {
    CDialog::OnCancel();
    PlayLeaveEffect();
}

// ---- Transitions ---------------------------------------------------------------------

void CBaseDialog::PlayEnterEffect() {
    RECT screen;
    GetScreenRect(&screen);
    RECT window = WindowRectOf(m_hWnd);
    HDC display = CreateDisplayDC();
    ReleaseBackground();
    savedBackground = CaptureScreenRect(screen);
    if (HBITMAP snapshot = CreateSnapshot()) {
        PlayTransitionFX(savedBackground, snapshot, display, window, enterFX, nullptr);
        DeleteObject(snapshot);
    }
    DeleteDC(display);
}

void CBaseDialog::PlayLeaveTransition() {
    if (!savedBackground || !m_hWnd || !::IsWindowVisible(m_hWnd)) return;
    RECT window = WindowRectOf(m_hWnd);
    HBITMAP current = CaptureScreenRect(window);
    if (!current) return;
    HDC display = CreateDisplayDC();
    PlayTransitionFX(current, savedBackground, display, window, leaveFX, nullptr);
    DeleteDC(display);
    DeleteObject(current);
}

void CBaseDialog::PlayLeaveEffect() { PlayLeaveTransition(); }

void CBaseDialog::PlayLeaveEffectAndRelease() {
    PlayLeaveTransition();
    ReleaseBackground();
}

void CBaseDialog::SetBackground(HBITMAP background, const FXRecord& leave) {
    ReleaseBackground();
    savedBackground = background;
    leaveFX = leave;
    PlayLeaveEffect();
}

// ---- Snapshots -----------------------------------------------------------------------

HBITMAP CBaseDialog::RenderSnapshot(CScrollPanel* scroll, CToolbarPanel* buttons, CToolbarPanel* buttons2) {
    return RenderPanels(scroll, buttons, buttons2, false);
}

HBITMAP CBaseDialog::RenderClientSnapshot(CScrollPanel* scroll, CToolbarPanel* buttons, CToolbarPanel* buttons2) {
    return RenderPanels(scroll, buttons, buttons2, true);
}

HBITMAP CBaseDialog::RenderPanels(CScrollPanel* scroll, CToolbarPanel* buttons, CToolbarPanel* buttons2,
                                  bool clientOnly) {
    if (!m_hWnd || !::IsWindow(m_hWnd)) return nullptr;
    keyPanelA = scroll;
    keyPanelB = buttons;
    RECT area;
    if (clientOnly)
        GetClientRect(&area);
    else
        GetScreenRect(&area);
    CMemoryDC surface(nullptr, area.right - area.left, area.bottom - area.top, true);
    if (surface.IsEmpty()) return nullptr;
    surface.Fill(kSnapshotBackground, RECT{0, 0, surface.width, surface.height});
    // Each panel at its rectangle in the picture's coordinates.
    auto placeOf = [&](CWnd* panel) {
        RECT r;
        panel->GetWindowRect(&r);
        if (clientOnly) ScreenToClient(&r);
        return r;
    };
    auto paintBar = [&](CToolbarPanel* bar) {
        if (bar && bar->m_hWnd) bar->PaintTo(surface.dc, placeOf(bar));
    };
    auto paintScroll = [&] {
        if (!scroll || !scroll->m_hWnd) return;
        RECT r = placeOf(scroll);
        // The panel paints in its own coordinates; rows beyond its bottom stay out.
        IntersectClipRect(surface.dc, r.left, r.top, r.right, r.bottom);
        POINT origin;
        SetViewportOrgEx(surface.dc, r.left, r.top, &origin);
        scroll->PaintTo(surface.dc, RECT{0, 0, r.right - r.left, r.bottom - r.top});
        SetViewportOrgEx(surface.dc, origin.x, origin.y, nullptr);
        SelectClipRgn(surface.dc, nullptr);
    };
    if (clientOnly) {
        paintBar(buttons);
        paintBar(buttons2);
        paintScroll();
    } else {
        paintScroll();
        paintBar(buttons);
        paintBar(buttons2);
    }
    PaintExtra(surface.dc);
    return surface.DetachBitmap();
}

HBITMAP CBaseDialog::RenderPicture(int width, int height, const std::function<void(HDC)>& draw) {
    CMemoryDC picture(nullptr, width, height, true);
    if (picture.IsEmpty()) return nullptr;
    draw(picture.dc);
    PaintExtra(picture.dc);
    return picture.DetachBitmap();
}

void CBaseDialog::PaintThroughSurface(int width, int height, const std::function<void(HDC)>& draw) {
    CPaintDC paint(this);
    CMemoryDC surface(paint.m_hDC, width, height, true);
    if (surface.IsEmpty()) return;
    draw(surface.dc);
    BitBlt(paint.m_hDC, 0, 0, surface.width, surface.height, surface.dc, 0, 0, SRCCOPY);
}

void CBaseDialog::PaintExtra(HDC) {}

void CBaseDialog::Relayout() {}

// ---- The standard page ---------------------------------------------------------------

bool CBaseDialog::BeginStandardPage(CScrollPanel& scroll, CCaptionItem& title, const WCHAR* titleText) {
    InitFullScreenDialog(m_hWnd, SHIDIF_FULLSCREENNOMENUBAR);
    FitToScreen();
    RECT client;
    GetClientRect(&client);
    client.top = 0;
    int width = client.right - client.left;
    int barHeight = GetStdHeight(kStdHeightButtonBar);
    if (!scroll.Create(client, CScrollPanel::kControlId, this)) return false;
    scroll.Move(client.left, client.top, width, client.bottom - client.top - barHeight);
    title.SetBounds(0, 0, width, GetStdHeight(kStdHeightTitleRow));
    title.SetTitle(titleText ? titleText : u"");
    scroll.AddItem(&title);
    return true;
}

void CBaseDialog::AddStandardRow(CScrollPanel& scroll, IUIItem& row, int command, int height) {
    int top = 0;
    scroll.GetScrollRange(nullptr, &top);
    RECT client{0, 0, 0, 0};
    if (scroll.m_hWnd) scroll.GetClientRect(&client);
    row.SetBounds(0, top, client.right - client.left, height > 0 ? height : GetStdHeight(kStdHeightSettingsRow));
    row.SetCommand(command);
    scroll.AddItem(&row);
}

bool CBaseDialog::CreateStandardButtonBar(CToolbarPanel& buttons, UINT id) {
    RECT client;
    GetClientRect(&client);
    int width = client.right - client.left;
    int barHeight = GetStdHeight(kStdHeightButtonBar);
    if (!buttons.Create(client, id, this)) return false;
    buttons.Move(0, client.bottom - barHeight, width, barHeight);
    return true;
}

void CBaseDialog::FinishStandardPage(CScrollPanel& scroll, CToolbarPanel* buttons, IUIItem* firstRow,
                                     StandardScroll rule) {
    scroll.SetFocusItem(firstRow);
    RECT screen;
    GetScreenRect(&screen);
    switch (rule) {
    case kLockWhenRowsFit: scroll.UpdateScrollLock(screen.bottom - GetStdHeight(kStdHeightButtonBar)); break;
    case kLockAlways: scroll.SetScrollLock(true); break;
    case kResetOffset: scroll.SetScrollPos(0); break;
    case kScrollAsItIs: break;
    }
    scroll.Invalidate(TRUE);
    if (buttons && buttons->m_hWnd) buttons->Invalidate(TRUE);
    PlayEnterEffect();
    scroll.SetActiveWindow();
}

void CBaseDialog::RelayoutStandardPage(CScrollPanel* scroll, CToolbarPanel* buttons) {
    if (!m_hWnd) return;
    RECT client;
    GetClientRect(&client);
    int width = client.right - client.left;
    int barHeight = GetStdHeight(kStdHeightButtonBar);
    if (scroll && scroll->m_hWnd) {
        scroll->Move(client.left, client.top, width, client.bottom - client.top - barHeight);
        scroll->SetItemsWidth(width);
        scroll->Invalidate(TRUE);
    }
    if (buttons && buttons->m_hWnd) {
        buttons->Move(0, client.bottom - barHeight, width, barHeight);
        buttons->SetBarWidth(width);
    }
}

void SetDialogOwner(CBaseDialog* page, CReaderEngine* engine) {
    page->SetOwnerView(engine);
    if (!engine) return;
    const AnimationSettings& animation = engine->GetSettings().animation;
    page->enterFX = animation.records[kFxWinEnter];
    page->leaveFX = animation.records[kFxWinLeave];
}
