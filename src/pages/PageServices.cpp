/*
 * Fills the engine's table of service functions with the pages' launchers, so that the engine can
 * open a page through a function pointer without including a page's header.
 */
#include "pages/PageServices.h"

#include "controls/ControlServices.h"
#include "engine/EngineServices.h"
#include "pages/PageLaunchers.h"

void InstallPageServices() {
    // Taken by reference: the assignments below must land in the engine's own table, not in a
    // copy.
    EngineServices& services = GetEngineServices();
    FillControlServices(services);
    services.ShowMainMenuDlg = ShowMainMenuDlg;
    services.ShowReadHisDlg = ShowReadHisDlg;
    services.BrowseForBook = BrowseForBook;
    services.BrowseForThemeFile = BrowseForThemeFile;
    services.ShowInnerBookList = ShowInnerBookList;
    services.ShowPicNormalSettingDlg = ShowPicNormalSettingDlg;
    services.ShowImagePreview = ShowImagePreview;
    services.ShowBookmarkDlg = ShowBookmarkDlg;
    services.ShowChapterDlg = ShowChapterDlg;
    services.ShowSearchDlg = ShowSearchDlg;
    services.ShowProgressDlg = ShowProgressDlg;
    services.ShowQuickSettingDlg = ShowQuickSettingDlg;
}
