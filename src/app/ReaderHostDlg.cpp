/*
 * Builds the reading screen in one dialog: a caption bar on top, a toolbar at the bottom and the
 * engine's view between them. InitReaderWindow attaches the core, creates the bars and opens the
 * book. LayoutBars then divides the screen, and runs again when full screen or the text direction
 * changes. Other engine notifications reload or redraw the bars, and OnWndMsg offers each message
 * to the core before the dialog sees it.
 */
#include "app/ReaderHostDlg.h"

#include "controls/ScreenMetrics.h"
#include "engine/ReaderFunction.h"
#include "engine/paint/DCRef.h"
#include "platform/files/WinFiles.h"
#include "platform/win/WinUser.h"

namespace {

// The caption bar's height in design units.
constexpr int kCaptionDesignHeight = 19;

// The handle is tested first, so a bar whose window has not been created counts as hidden.
bool IsShown(const CWnd& bar) { return bar.m_hWnd && bar.IsWindowVisible(); }

RECT WindowRectOf(const CWnd& bar) {
    RECT r{0, 0, 0, 0};
    bar.GetWindowRect(&r);
    return r;
}

}  // namespace

IMPLEMENT_DYNAMIC(CReaderHostDlg, CDialog)

CReaderHostDlg::CReaderHostDlg(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

CReaderHostDlg::~CReaderHostDlg() = default;

void CReaderHostDlg::HideShellChrome() {
    ShowTaskBar(false);
    ShowSipWindow(false);
    ShowSipButton(false);
    ShowInputPanel(false);
}

void CReaderHostDlg::ReloadToolbar() {
    if (!toolbar.m_hWnd) return;
    ToolbarList* items = engine.GetToolbarItems();
    // When the engine has no button list, the toolbar is emptied and does not keep the buttons of
    // an earlier book.
    toolbar.SetItems(items ? *items : ToolbarList());
    toolbar.Invalidate(FALSE);
}

void CReaderHostDlg::InitReaderWindow(const WCHAR* commandLine) {
    if (!attachPending) return;
    // The core is attached first because the bars are created with its engine and ReloadToolbar
    // asks that engine for the buttons. Attach also clears attachPending, which turns a second
    // call of this method away.
    CReaderCore::Attach(m_hWnd);
    RECT client{0, 0, 0, 0};
    GetClientRect(&client);
    caption.Create(client, kCaptionBarId, this, &engine);
    toolbar.Create(client, kToolbarId, this, &engine);
    ReloadToolbar();
    HideShellChrome();
    LayoutBars();
    engine.OpenFromCommandLine(commandLine ? commandLine : GetCommandLineW());
    // A picture book opened first needs its own buttons; the engine tells only of a
    // change from one book to another.
    ReloadToolbar();
    if (engine.GetSettings().ScreenMode == kScreenModeVertical) engine.SetVerticalText(true);
    // Full screen hides both bars, so it is left when the start ended without a book.
    if (!engine.HasDocument() && engine.GetSettings().viewLayout.fullScreen) engine.SetFullScreen(false);
}

void CReaderHostDlg::FitToScreen() {
    RECT screen;
    GetScreenRect(&screen);
    HWND top = GetTopLevelWindow(engine.GetHostWindow());
    if (top) ::MoveWindow(top, screen.left, screen.top, screen.right - screen.left, screen.bottom - screen.top, TRUE);
}

// Gives the bars their heights and the view the rest. On a screen 640 high with a caption of 38
// and a toolbar of 40, the view runs from 38 to 600 and the toolbar starts at 600. In full screen
// both heights are 0 and the view gets all 640.
void CReaderHostDlg::LayoutBars() {
    RECT screen;
    GetScreenRect(&screen);
    int width = screen.right - screen.left, height = screen.bottom - screen.top;
    bool full = engine.GetSettings().viewLayout.fullScreen;
    int toolbarHeight = full ? 0 : GetToolbarHeight();
    int captionHeight = full ? 0 : ScaleY(kCaptionDesignHeight);
    // While another program is in front, only the view and the bar positions are updated; resizing
    // the window or hiding the task bar would disturb that program.
    if (!deactivated) {
        FitToScreen();
        if (toolbar.m_hWnd) toolbar.ShowWindow(full ? SW_HIDE : SW_SHOW);
        if (caption.m_hWnd) caption.ShowWindow(full ? SW_HIDE : SW_SHOW);
        ShowTaskBar(false);
    }
    engine.SetViewRect(RECT{0, captionHeight, width, height - toolbarHeight});
    if (!full) {
        toolbar.Move(0, height - toolbarHeight, width, toolbarHeight);
        caption.Move(0, 0, width, captionHeight);
    }
    engine.Invalidate(false, nullptr);
}

void CReaderHostDlg::RenderBarsToDC(CMemoryDC& out) {
    if (engine.GetSettings().viewLayout.fullScreen) return;
    HDC display = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
    RECT screen;
    GetScreenRect(&screen);
    // If the bitmap cannot be made, nothing is drawn and out stays empty, which
    // OnFullScreenChanged tests for.
    if (out.Create(display, screen.right, screen.bottom, true)) {
        engine.Invalidate(false, nullptr);
        CDCRef dc(m_hWnd, out.dc, false);
        engine.Paint(dc, out.dc);
        if (caption.m_hWnd) caption.Draw(out.dc, WindowRectOf(caption));
        if (toolbar.m_hWnd) toolbar.Draw(out.dc, WindowRectOf(toolbar));
    }
    if (display) DeleteDC(display);
}

// ---- Engine notifications ----------------------------------------------------------

void CReaderHostDlg::OnAutoPlayChanged(int) {
    // The auto-play button shows whether it runs.
    if (ToolbarIndexOf(toolbar.GetItems(), kFnAutoPlay) >= 0 && toolbar.m_hWnd) toolbar.Invalidate(FALSE);
}

void CReaderHostDlg::OnFullScreenChanged(int) {
    // The layout comes first, so the picture rendered below shows the view and the bars at their
    // new places. Only leaving full screen needs that picture; entering it passes null.
    LayoutBars();
    HBITMAP screen = nullptr;
    if (!engine.GetSettings().viewLayout.fullScreen) {
        CMemoryDC rendered;
        RenderBarsToDC(rendered);
        screen = rendered.IsEmpty() ? nullptr : rendered.DetachBitmap();
    }
    engine.PageCommand(kFnToggleFullScreen, screen);
    // DetachBitmap took the bitmap out of the local memory DC, so it outlives that object and has
    // to be deleted here, after the command has used it.
    if (screen) DeleteObject(screen);
}

void CReaderHostDlg::OnTextDirectionChanged(int) { LayoutBars(); }

void CReaderHostDlg::OnDocumentChanged(int) {
    engine.RefreshStatusInfo(true, true);
    ReloadToolbar();
    OnBackgroundChanged(0);
}

void CReaderHostDlg::OnToolbarChanged(int) { ReloadToolbar(); }

void CReaderHostDlg::OnStatusChanged(int) {
    if (IsShown(caption)) caption.Invalidate(FALSE);
}

void CReaderHostDlg::OnBackgroundChanged(int) {
    if (toolbar.m_hWnd) {
        toolbar.ResetBackground();
        toolbar.Invalidate(FALSE);
    }
    if (IsShown(caption)) {
        caption.ResetBackground();
        caption.Invalidate(FALSE);
    }
}

void CReaderHostDlg::OnSettingsChanged(int) {
    OnBackgroundChanged(0);
    engine.Invalidate(false, nullptr);
}

// ---- Focus and exit ----------------------------------------------------------------

void CReaderHostDlg::OnActivate() {
    // The flag has to be read before the base call, which clears it.
    if (deactivated) HideShellChrome();
    CReaderCore::OnActivate();
}

void CReaderHostDlg::OnDeactivate() {
    CReaderCore::OnDeactivate();
    // The task bar is given back only when another program took the focus, not when one of this
    // program's own pages did.
    if (!IsOwnProcessWindow(::GetForegroundWindow())) ShowTaskBar(true);
}

void CReaderHostDlg::Exit() {
    CReaderCore::Exit();
    HideShellChrome();
}

// ---- Messages and windows ----------------------------------------------------------

BOOL CReaderHostDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // A message the core handles ends here with result 0 and does not reach the dialog's own
    // handling.
    if (HandleMessage(message, wParam, lParam)) {
        if (result) *result = 0;
        return TRUE;
    }
    return CDialog::OnWndMsg(message, wParam, lParam, result);
}

void CReaderHostDlg::PostNcDestroy() {
    CDialog::PostNcDestroy();
    DestroyBars();
}

// Bars without a window are passed over, so this also works when InitReaderWindow never ran.
void CReaderHostDlg::DestroyBars() {
    if (caption.m_hWnd) caption.DestroyWindow();
    if (toolbar.m_hWnd) toolbar.DestroyWindow();
}
