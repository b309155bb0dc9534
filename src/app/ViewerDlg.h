#pragma once
// The reading dialog: the host of the reading screen as a full-screen dialog. Keys act
// only when released and never reach the dialog's own key handling; paint, focus,
// rotation and the reader functions the engine posts come through its message map.

#include "app/ReaderHostDlg.h"

class CViewerDlg : public CReaderHostDlg {
    DECLARE_DYNAMIC(CViewerDlg)

public:
    explicit CViewerDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // Every activation ends laid out.
    void OnActivate() override;
    // The exit sequence, then the dialog ends, and with it the program's loop.
    void Exit() override;

protected:
    afx_msg void OnPaint();
    afx_msg void OnSettingChange(UINT flags, LPCWSTR section);
    afx_msg void OnSetFocus(CWnd* old);
    afx_msg void OnKillFocus(CWnd* next);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
    afx_msg void OnReaderFunction(UINT id);
    DECLARE_MESSAGE_MAP()
};
