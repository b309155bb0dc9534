#include "app/ReaderApp.h"

#include "app/ReaderMainDlg.h"
#include "controls/ScreenMetrics.h"
#include "graphics/UIStyle.h"
#include "pages/PageServices.h"
#include "pages/WelcomeDlg.h"
#include "platform/device/Com.h"
#include "platform/shell/Shell.h"
#include "platform/win/Handle.h"
#include "platform/win/Sync.h"
#include "resources/DialogFrames.h"
#include "resources/Pictures.h"

namespace {
const WCHAR kMutexName[] = u"TextmoorMutex";
const WCHAR kMainCaption[] = u"Quillmere";
const WCHAR kRegistryKey[] = u"PagewrightInc";
}  // namespace

CReaderApp theApp;

namespace {
// The first current UI style, made during static construction right after the
// application object; the stored settings or the user replace it later.
CUIStyle* const firstUIStyle = GetCurrentUIStyle();
}  // namespace

IMPLEMENT_DYNAMIC(CReaderApp, CWinApp)

CReaderApp::CReaderApp() {
    // The program's own resources are there before anything can ask for them.
    RegisterDialogFrames();
    RegisterPictureResources();
    InstallPageServices();
}

CReaderApp::~CReaderApp() { ReleaseSingleInstanceMutex(&mutex); }

bool CreateSingleInstanceMutex(HANDLE* out) {
    *out = CreateMutexW(nullptr, TRUE, kMutexName);
    return *out && GetLastError() != ERROR_ALREADY_EXISTS;
}

int ReleaseSingleInstanceMutex(HANDLE* mutex) {
    if (*mutex) {
        ReleaseMutex(*mutex);
        CloseHandle(*mutex);
    }
    *mutex = nullptr;
    return 1;
}

void ActivatePreviousInstance(const WCHAR* className, const WCHAR* windowTitle) {
    HWND previous = FindWindowW(className, windowTitle);
    if (!previous) return;
    ShowWindow(previous, SW_RESTORE);
    ShowWindow(previous, SW_SHOW);
    SetForegroundWindow(previous);
    SetFocus(previous);
}

void StartSplashTransition(HBITMAP firstScreen) {
    if (theApp.splash)
        theApp.splash->PlayExitTransition(firstScreen);
    else if (firstScreen)
        DeleteObject(firstScreen);
}

void DestroySplash() {
    if (!theApp.splash) return;
    theApp.splash->DestroyWindow();
    delete theApp.splash;
    theApp.splash = nullptr;
}

namespace {

// The splash page on the screen while the main window builds; whether its window could
// be made or not, the start goes on.
CWelcomeDlg* ShowSplash() {
    CWelcomeDlg* splash = new CWelcomeDlg();
    splash->Create(kPageTemplate211, nullptr);
    splash->ShowWindow(SW_SHOW);
    splash->UpdateWindow();
    return splash;
}

}  // namespace

BOOL CReaderApp::InitInstance() {
    if (!CreateSingleInstanceMutex(&mutex)) {
        ActivatePreviousInstance(nullptr, kMainCaption);
        return FALSE;
    }
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    SHInitExtraControls();
    ShowInputPanel(false);
    ShowSipButton(false);
    splash = ShowSplash();
    SetRegistryKey(kRegistryKey);
    CReaderMainDlg mainWindow;
    m_pMainWnd = &mainWindow;
    mainWindow.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}

int CReaderApp::ExitInstance() {
    ShowTaskBar(true);
    return CWinApp::ExitInstance();
}
