/*
 * Keeps the application object findable through a file-local pointer and runs the thread's message
 * loop. The constructor registers the object, Run offers each message to the pre-translate walk
 * before dispatching it, and the wParam of WM_QUIT becomes the exit code. The public string
 * pointers of CWinApp point into its private strings, so they hold only while those strings stay
 * unchanged.
 */
#include "platform/afx/WinApp.h"

#include "platform/win/Module.h"
#include "platform/win/WideString.h"

namespace {
CWinApp* g_app = nullptr;

}  // namespace

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)
IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

BOOL CWinThread::InitInstance() { return FALSE; }

BOOL CWinThread::PreTranslateMessage(MSG* pMsg) {
    return CWnd::WalkPreTranslateTree(m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr, pMsg);
}

int CWinThread::Run() {
    // GetMessageW returns 0 for WM_QUIT and -1 on failure; both end the loop.
    while (::GetMessageW(&m_msgCur, nullptr, 0, 0) > 0) {
        if (!PreTranslateMessage(&m_msgCur)) {
            ::TranslateMessage(&m_msgCur);
            ::DispatchMessageW(&m_msgCur);
        }
    }
    return ExitInstance();
}

int CWinThread::ExitInstance() { return static_cast<int>(m_msgCur.wParam); }

CWinApp::CWinApp(LPCWSTR lpszAppName) {
    g_app = this;
    if (lpszAppName) {
        appName_ = lpszAppName;
        m_pszAppName = appName_.c_str();
    }
    m_hInstance = ::GetModuleHandleW(nullptr);
}

CWinApp::~CWinApp() {
    if (g_app == this) g_app = nullptr;
}

int CWinApp::ExitInstance() { return CWinThread::ExitInstance(); }

void CWinApp::SetRegistryKey(LPCWSTR lpszRegistryKey) {
    registryKey_ = lpszRegistryKey ? lpszRegistryKey : u"";
    m_pszRegistryKey = registryKey_.c_str();
    m_pszProfileName = m_pszAppName;
}

void CWinApp::SetCommandLine(int argc, char** argv) {
    commandLine_.clear();
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine_ += u' ';
        commandLine_ += Utf8ToUtf16(argv[i]);
    }
    // With no arguments this points at the terminator, so the command line is empty, not null.
    m_lpCmdLine = &commandLine_[0];
}

CWinApp* AfxGetApp() { return g_app; }

CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }

HINSTANCE AfxGetInstanceHandle() { return ::GetModuleHandleW(nullptr); }
