#pragma once
// The generic host of the reading screen: a dialog that is also the reader core, with
// the caption bar at the top and the icon toolbar at the bottom. It lays bars and view
// out on the screen, routes the window's messages into the core, refreshes the bars on
// the engine's notifications and renders the reading screen off-screen.

#include "app/ReaderCore.h"
#include "controls/CaptionBar.h"
#include "controls/ColorToolbar.h"
#include "graphics/MemoryDC.h"
#include "platform/afx/Dialog.h"

// Control ids of the bars.
constexpr UINT kToolbarId = 1101;
constexpr UINT kCaptionBarId = 1102;

class CReaderHostDlg : public CDialog, public CReaderCore {
    DECLARE_DYNAMIC(CReaderHostDlg)

public:
    CReaderHostDlg(UINT templateId, CWnd* parent);
    ~CReaderHostDlg() override;

    // The one-time set-up after the window exists; the book is the process's command
    // line when commandLine is null.
    virtual void InitReaderWindow(const WCHAR* commandLine);
    // The engine's top-level window over the whole screen.
    virtual void FitToScreen();

    // Bars and view on the screen: in full screen the view takes it all.
    void LayoutBars();
    void Relayout() override { LayoutBars(); }
    // The reading screen with its bars into out (made screen-sized); nothing in full
    // screen.
    void RenderBarsToDC(CMemoryDC& out);

    void OnAutoPlayChanged(int) override;
    void OnFullScreenChanged(int) override;
    void OnTextDirectionChanged(int) override;
    void OnDocumentChanged(int) override;
    void OnToolbarChanged(int) override;
    void OnStatusChanged(int) override;
    void OnBackgroundChanged(int) override;
    void OnSettingsChanged(int) override;
    void OnActivate() override;
    void OnDeactivate() override;
    void Exit() override;

    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    CColorToolbar& GetToolbar() { return toolbar; }
    CCaptionbar& GetCaptionBar() { return caption; }

    // Both bases name these; the reader core's are meant here.
    using CReaderCore::Attach;
    using CReaderCore::OnActivate;
    using CReaderCore::OnCommand;
    using CReaderCore::OnKeyUp;
    using CReaderCore::OnTimer;

protected:
    // The bars' windows go after the dialog's.
    void PostNcDestroy() override;
    void DestroyBars();
    // Task bar, input panel, its button and the input method out of sight.
    static void HideShellChrome();
    void ReloadToolbar();

    CColorToolbar toolbar;
    CCaptionbar caption;
};
