#pragma once
// The application object: the one-instance guard, the start-up of COM and the shell's
// extra controls, and the main window run modally as the program's only message loop.

#include "platform/afx/WinApp.h"

class CWelcomeDlg;

class CReaderApp : public CWinApp {
    DECLARE_DYNAMIC(CReaderApp)

public:
    CReaderApp();
    ~CReaderApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;

    HANDLE mutex = nullptr;
    CWelcomeDlg* splash = nullptr;  // the splash page while the main window builds
};

extern CReaderApp theApp;

// Creates the named mutex owned; true only when this process is the first to hold the
// name. The handle is stored even when another process holds it.
bool CreateSingleInstanceMutex(HANDLE* out);
int ReleaseSingleInstanceMutex(HANDLE* mutex);
// Brings the window of an earlier start to the front, when there is one.
void ActivatePreviousInstance(const WCHAR* className, const WCHAR* windowTitle);

// The main window's first screen for the splash page to leave into; the bitmap is
// taken over (deleted when there is no splash page).
void StartSplashTransition(HBITMAP firstScreen);
// The splash page goes away for good.
void DestroySplash();
