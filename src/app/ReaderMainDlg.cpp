/*
 * Puts the first reading screen together and hands it to the splash page's leaving transition.
 * OnInitDialog only posts a message to its own window, so OnPostInit runs from the message queue,
 * after initialisation has returned. There one bitmap gathers view and bars, goes to the
 * transition, and the splash is destroyed last.
 */
#include "app/ReaderMainDlg.h"

#include "app/ReaderApp.h"
#include "engine/paint/DCRef.h"

IMPLEMENT_DYNAMIC(CReaderMainDlg, CViewerDlg)

BEGIN_MESSAGE_MAP(CReaderMainDlg, CViewerDlg)
    ON_COMMAND_RANGE(kMenuWhatsNew, kMenuUserGuide, &CReaderMainDlg::OnHelpCommand)
    ON_MESSAGE(WM_READER_POSTINIT, &CReaderMainDlg::OnPostInitMessage)
END_MESSAGE_MAP()

CReaderMainDlg::CReaderMainDlg(CWnd* parent) : CViewerDlg(parent) {}

BOOL CReaderMainDlg::OnInitDialog() {
    CViewerDlg::OnInitDialog();
    PostMessage(WM_READER_POSTINIT, 0, 0);
    return TRUE;
}

void CReaderMainDlg::OnHelpCommand(UINT id) {
    switch (id) {
        case kMenuWhatsNew:
            ShowWhatsNew();
            return;
        case kMenuUserGuide:
            ShowHelp();
            return;
        // Other ids inside the mapped range go on to the reader core.
        default:
            OnCommand(int(id));
    }
}

LRESULT CReaderMainDlg::OnPostInitMessage(WPARAM, LPARAM) {
    OnPostInit();
    return 0;
}

void CReaderMainDlg::OnPostInit() {
    RECT view;
    engine.GetViewRect(view);
    CMemoryDC first;
    first.CaptureScreen(view);
    RenderBarsToDC(first);
    if (engine.GetSettings().viewLayout.fullScreen && !first.IsEmpty()) {
        // The window is not on the screen yet: the capture would be the splash page
        // itself, so the view is painted instead.
        engine.Invalidate(false, nullptr);
        CDCRef dc(m_hWnd, first.dc, false);
        engine.Paint(dc, first.dc);
    }
    // The bitmap is detached here because the local DC is destroyed when this function returns.
    StartSplashTransition(first.IsEmpty() ? nullptr : first.DetachBitmap());
    DestroySplash();
}
