#pragma once
// The splash page: the skin's welcome picture over the whole screen while the main
// window builds, leaving through its transition into the first reading screen.

#include "controls/BaseDialog.h"
#include "pages/PageTemplates.h"

class CWelcomeDlg : public CBaseDialog {
    DECLARE_DYNAMIC(CWelcomeDlg)

public:
    CWelcomeDlg();

    BOOL OnInitDialog() override;
    // The splash has nothing to come in with.
    HBITMAP CreateSnapshot() override { return nullptr; }
    // Leaves into the first screen with the turn (type 11) at this screen's frame count; the
    // bitmap is taken over.
    void PlayExitTransition(HBITMAP firstScreen);

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()
};
