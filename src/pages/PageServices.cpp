#include "pages/PageServices.h"

#include "controls/ControlServices.h"
#include "engine/EngineServices.h"
#include "pages/PageLaunchers.h"

void InstallPageServices() {
    EngineServices& services = GetEngineServices();
    FillControlServices(services);
    services.ShowBookmarkDlg = ShowBookmarkDlg;
    services.ShowChapterDlg = ShowChapterDlg;
    services.ShowSearchDlg = ShowSearchDlg;
    services.ShowProgressDlg = ShowProgressDlg;
}
