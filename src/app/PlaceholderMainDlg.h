#pragma once
// Stand-in for the reader's main window until the main-window host replaces it: an
// empty full-screen dialog (template 216, caption "Quillmere").

#include "platform/afx/Dialog.h"

class CPlaceholderMainDlg : public CDialog {
    DECLARE_DYNAMIC(CPlaceholderMainDlg)

public:
    CPlaceholderMainDlg();
    BOOL OnInitDialog() override;

protected:
    afx_msg void OnSettingChange(UINT uFlags, LPCWSTR lpszSection);
    DECLARE_MESSAGE_MAP()

private:
    void FitToScreen();
};
