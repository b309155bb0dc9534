#pragma once
// CWinApp: the one application object. The platform's start-up (AfxWinMain, called by
// the program's main) stores the command line, starts the backend and the shell, runs
// InitInstance, then Run when it returned TRUE (the application's own message loop,
// until WM_QUIT) or else ExitInstance at once, and returns ExitInstance's result.
// AfxWinMain stands above the whole platform, with the backends (backend/Startup.cpp).

#include <string>

#include "platform/afx/Wnd.h"

class CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)

public:
    CWnd* m_pMainWnd = nullptr;

    virtual BOOL InitInstance();
    virtual int Run();
    virtual int ExitInstance();
    virtual BOOL PreTranslateMessage(MSG* pMsg);

protected:
    MSG m_msgCur{};
};

class CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)

public:
    explicit CWinApp(LPCWSTR lpszAppName = nullptr);
    ~CWinApp() override;

    LPCWSTR m_pszAppName = nullptr;
    LPCWSTR m_pszRegistryKey = nullptr;
    LPCWSTR m_pszProfileName = nullptr;
    LPWSTR m_lpCmdLine = nullptr;
    HINSTANCE m_hInstance = nullptr;

    int ExitInstance() override;
    // Names the registry key of the application's profile; nothing is created under it.
    void SetRegistryKey(LPCWSTR lpszRegistryKey);
    // Start-up: the command line is the arguments after the program name, joined by blanks.
    void SetCommandLine(int argc, char** argv);

private:
    std::u16string appName_;
    std::u16string registryKey_;
    std::u16string commandLine_;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();

// The platform's start-up and run; the program's main returns its result.
int AfxWinMain(int argc, char** argv);
