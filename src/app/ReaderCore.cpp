/*
 * Binds one reader engine to a host window. Attach sets the engine up once, HandleMessage then
 * routes keys, timers and pen input into it, and the engine reports back through the listener
 * methods. A file-wide pointer names the core with the focus, which the keyboard hook asks for on
 * each key. Losing the focus to another program saves the position and sets deactivated, which the
 * next OnActivate undoes. Pages and help books open between BeginModal and EndModal, and Exit
 * shuts the engine down before the fonts and the hook go.
 */
#include "app/ReaderCore.h"

#include "app/KeyboardHook.h"
#include "books/FileProvider.h"
#include "books/FileSystem.h"
#include "controls/ScreenMetrics.h"
#include "engine/EngineServices.h"
#include "engine/LocalFileProvider.h"
#include "engine/ReaderFunction.h"
#include "engine/document/BookDocument.h"
#include "pages/PageLaunchers.h"
#include "engine/paint/DCRef.h"
#include "platform/win/Module.h"
#include "platform/win/WinUser.h"

namespace {

// Not owned. OnActivate sets it; OnDeactivate and the destructor clear it, but only while it still
// names the core they run on.
CReaderCore* activeCore = nullptr;

const WCHAR kFontsFolder[] = u"\\Fonts\\";
const WCHAR kFontPattern[] = u"*.ttf";
const WCHAR kWhatsNewBook[] = u"\\Help\\WhatNew.txt";
const WCHAR kHelpBook[] = u"\\Help\\Help.txt";

// Mouse coordinates come packed as 16-bit halves. The cast through short keeps the sign, so 0xFFFE
// becomes -2 and not 65534 when the pen is dragged past the left or top edge.
int SignedLow(LPARAM value) { return int(short(LOWORD(value))); }
int SignedHigh(LPARAM value) { return int(short(HIWORD(value))); }

}  // namespace

CReaderCore* GetActiveCore() { return activeCore; }

void LoadPrivateFonts(std::vector<std::u16string>& fonts) {
    CFileSystem files;
    std::u16string folder = files.GetAppFolderPath(kFontsFolder);
    FileList list;
    files.ListFolder(folder.c_str(), list, nullptr, kFontPattern);
    for (const FileEntry& entry : list) {
        if (!entry.isFile) continue;
        std::u16string path = folder + entry.name;
        // Only paths the system accepted are recorded, so UnloadPrivateFonts removes just what was
        // added here.
        if (AddFontResourceW(path.c_str())) fonts.push_back(path);
    }
    if (!fonts.empty()) SendMessageW(HWND_BROADCAST, WM_FONTCHANGE, 0, 0);
}

void UnloadPrivateFonts(std::vector<std::u16string>& fonts, bool broadcast) {
    for (const std::u16string& path : fonts) RemoveFontResourceW(path.c_str());
    if (!fonts.empty() && broadcast) SendMessageW(HWND_BROADCAST, WM_FONTCHANGE, 0, 0);
    // Emptying the list makes a second call harmless: the destructor's call after Exit removes
    // nothing and broadcasts nothing.
    fonts.clear();
}

CReaderCore::CReaderCore() : engine(new CLocalFileProvider()) {}

CReaderCore::~CReaderCore() {
    // The hook outlives a window closed without the exit sequence, and the engine
    // outlives this body: neither may reach this core any more.
    if (activeCore == this) activeCore = nullptr;
    engine.RemoveListener(this);
    engine.RotateDisplay(savedOrientation);
    UnloadPrivateFonts(fonts, false);
}

// ---- Engine notifications ----------------------------------------------------------

void CReaderCore::OnAutoPlayChanged(int) { engine.Invalidate(false, nullptr); }

void CReaderCore::OnFullScreenChanged(int) { engine.PageCommand(kFnToggleFullScreen, nullptr); }

void CReaderCore::OnTextDirectionChanged(int) { Relayout(); }

void CReaderCore::OnDocumentChanged(int) { engine.RefreshStatusInfo(true, true); }

void CReaderCore::OnSettingsChanged(int) {
    OnBackgroundChanged(0);
    engine.Invalidate(false, nullptr);
}

// Leaves full screen unless this is a new failing path whose file exists. For an existing book A,
// the first failure changes nothing and a second in a row leaves full screen; if book B fails in
// between, A counts as new again. A null failure goes straight to the full-screen check.
void CReaderCore::OnOpenFailed(const OpenFailure* failure) {
    if (failure && failure->path != lastFailedPath) {
        lastFailedPath = failure->path;
        CFileProvider* provider = engine.GetProvider();
        CFileSystem* files = provider ? provider->GetFileSystem() : nullptr;
        // A book that is there but cannot be read keeps the screen as it is the first time.
        if (files && files->FileExists(failure->path.c_str())) return;
    }
    if (engine.GetSettings().viewLayout.fullScreen) engine.SetFullScreen(false);
}

// ---- Window messages ---------------------------------------------------------------

void CReaderCore::Paint(HDC paint) {
    CDCRef dc(engine.GetHostWindow(), paint, false);
    engine.Paint(dc, paint);
}

void CReaderCore::Attach(HWND host) {
    if (!attachPending) return;
    // The host window and the listener are set before Initialize, so anything the engine reports
    // while it initializes can already reach this core.
    engine.SetHostWindow(host);
    engine.AddListener(this);
    engine.Initialize();
    LoadPrivateFonts(fonts);
    engine.RefreshStatusInfo(true, false);
    engine.SetMinuteTimer(true);
    engine.UpdatePowerHold(false);
    // The result is not needed: without the hook, keys that reach the host window as ordinary
    // messages still go through OnKeyUp.
    InstallKeyboardHook(GetModuleHandleW(nullptr), VolumeKeyHookProc);
    attachPending = false;
}

bool CReaderCore::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_KEYUP:
            OnKeyUp(UINT(wParam), LOWORD(lParam));
            return true;
        case WM_TIMER:
            OnTimer(UINT_PTR(wParam));
            return true;
        case WM_MOUSEMOVE:
            OnPenMove(0, SignedLow(lParam), SignedHigh(lParam));
            return true;
        case WM_LBUTTONDOWN:
            OnPenDown(0, SignedLow(lParam), SignedHigh(lParam));
            return true;
        case WM_LBUTTONUP:
            OnPenUp(0, SignedLow(lParam), SignedHigh(lParam));
            return true;
        default:
            return HandleOtherMessage(message, wParam, lParam) == 1;
    }
}

void CReaderCore::OnKeyUp(UINT virtualKey, UINT) {
    // A key pressed while a page of the program was coming up over the host is still
    // queued for the host when the page's loop runs: it is not for the reading screen
    // behind the page (a page key at the end of the book would open the end menu again
    // inside the open one, and so on for every key).
    HWND host = engine.GetHostWindow();
    if (host && !IsWindowEnabled(host)) return;
    engine.OnKey(int(virtualKey));
}

void CReaderCore::OnPenUp(UINT flags, int x, int y) { engine.OnPenUp(flags, x, y); }

void CReaderCore::OnPenDown(UINT flags, int x, int y) { engine.OnPenDown(flags, x, y); }

void CReaderCore::OnPenMove(UINT flags, int x, int y) { engine.OnPenMove(flags, x, y); }

void CReaderCore::OnTimer(UINT_PTR id) { engine.OnTimer(id); }

// ---- Focus -------------------------------------------------------------------------

void CReaderCore::OnActivate() {
    engine.SetMinuteTimer(true);
    // The flag is set only when the focus went to another program. Coming back from one of the
    // program's own windows therefore needs just the timer and the active pointer, with no new
    // layout.
    if (deactivated) {
        deactivated = false;
        engine.UpdatePowerHold(false);
        Relayout();
    }
    activeCore = this;
}

void CReaderCore::OnDeactivate() {
    // When the new foreground window belongs to this process, such as a page the core opened,
    // auto-play, the saved position and the screen orientation are left alone; only the timer
    // stops and the volume keys are given up.
    if (!IsOwnProcessWindow(GetForegroundWindow())) {
        if (engine.HasDocument()) engine.GetDocument()->StopAutoPlay();
        engine.SavePosition(true);
        deactivated = true;
        engine.UpdatePowerHold(true);
        engine.RotateDisplay(savedOrientation);
    }
    engine.SetMinuteTimer(false);
    // Another core may have taken over already, so only this core's own claim is withdrawn.
    if (activeCore == this) activeCore = nullptr;
}

// ---- Commands and pages ------------------------------------------------------------

void CReaderCore::OnCommand(int function) {
    switch (function) {
        case kFnSearch:
            ShowSearch();
            return;
        case kFnExit:
            Exit();
            return;
        case kFnQuickSettings:
            ShowQuickSettings();
            return;
        case kFnShowDesktop:
            Minimize();
            return;
        default:
            return;
    }
}

void CReaderCore::BeginModal() {
    // Pending painting is carried out now, before the engine enters its modal state, so the page
    // comes up over a current screen.
    if (HWND host = engine.GetHostWindow()) UpdateWindow(host);
    engine.BeginModal();
}

void CReaderCore::EndModal() { engine.EndModal(); }

// A null show function skips only the page itself; the bracket still runs, so BeginModal and
// EndModal stay paired.
void CReaderCore::RunPage(int (*show)(CReaderEngine*, CWnd*)) {
    BeginModal();
    if (show) show(&engine, nullptr);
    EndModal();
}

void CReaderCore::ShowSearch() {
    // Auto-play stops before the page opens, so the text does not move on underneath the search.
    // GetDocument is used only once HasDocument has confirmed a book.
    if (engine.HasDocument() && engine.IsAutoPlayActive()) engine.GetDocument()->StopAutoPlay();
    RunPage(GetEngineServices().ShowSearchDlg);
}

void CReaderCore::ShowQuickSettings() { RunPage(GetEngineServices().ShowQuickSettingDlg); }

void CReaderCore::ShowFileAssociations() { RunPage(ShowFileAssDlg); }

void CReaderCore::SaveThemeAs() {
    BeginModal();
    ::SaveThemeAs(&engine, nullptr);
    EndModal();
}

void CReaderCore::Minimize() {
    BeginModal();
    engine.ExecuteCommand(kFnShowDesktop);
    EndModal();
}

void CReaderCore::OpenHelpBook(const WCHAR* subPath) {
    BeginModal();
    CFileSystem files;
    std::u16string path = files.GetAppFolderPath(subPath);
    BookEntry start;
    start.position = 0;
    engine.OpenBookAt(path.c_str(), &start);
    EndModal();
}

void CReaderCore::ShowWhatsNew() { OpenHelpBook(kWhatsNewBook); }

void CReaderCore::ShowHelp() { OpenHelpBook(kHelpBook); }

void CReaderCore::Exit() {
    engine.Shutdown();
    // The font change is announced only while there is a host window; the destructor never
    // announces it.
    UnloadPrivateFonts(fonts, engine.GetHostWindow() != nullptr);
    RemoveKeyboardHook();
}
