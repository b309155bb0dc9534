#pragma once
// The main window start-up builds: the reading dialog, plus the two help commands and
// the hand-off from the splash page once the first screen is ready.

#include "app/ViewerDlg.h"
#include "pages/MainMenuDlg.h"

// Posted to itself at initialisation; handled when the loop first runs its queue.
constexpr UINT WM_READER_POSTINIT = WM_USER + 2;

class CReaderMainDlg : public CViewerDlg {
    DECLARE_DYNAMIC(CReaderMainDlg)

public:
    explicit CReaderMainDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnHelpCommand(UINT id);
    // Renders the first screen and lets the splash page leave into it.
    void OnPostInit();

protected:
    afx_msg LRESULT OnPostInitMessage(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()
};
