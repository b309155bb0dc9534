// The platform's start-up: the one place that knows the whole platform, so it lives at
// the top, beside the backends it chooses from.

#include <cstdio>

#include "platform/afx/WinApp.h"
#include "platform/backend/Backend.h"
#include "platform/device/Sound.h"
#include "platform/shell/Shell.h"
#include "platform/win/RemoteWindows.h"

int AfxWinMain(int argc, char** argv) {
    CWinApp* app = AfxGetApp();
    if (!app) {
        std::fprintf(stderr, "quillmere: no application object\n");
        return 1;
    }
    app->SetCommandLine(argc, argv);
    int status = 0;
    if (!StartBackend(&status)) return status;
    ShellStartup();
    RemoteWindows::Enable();
    int result = app->InitInstance() ? app->Run() : app->ExitInstance();
    RemoteWindows::Disable();
    CloseSoundDevice();
    StopBackend();
    return result;
}
