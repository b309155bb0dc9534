#pragma once
// The base of every page and pop-up window: the enter and leave transitions between a
// capture of the screen and an off-screen rendering of the page, keys routed to the
// page's scroll panel and then its button bar before the dialog sees them, the engine
// let go while another program has the foreground, and a relayout when the screen
// turns. Full-screen pages build themselves with the standard-page steps below.

#include <functional>

#include "graphics/FXRecord.h"
#include "platform/afx/AfxWin.h"

class CCaptionItem;
class CReaderEngine;
class CScrollPanel;
class CToolbarPanel;
class IUIItem;

class CBaseDialog : public CDialog {
    DECLARE_DYNAMIC(CBaseDialog)

public:
    CBaseDialog(UINT templateId, CWnd* parent);
    // Deletes the saved background.
    ~CBaseDialog() override;

    void SetOwnerView(CReaderEngine* engine) { owner = engine; }
    CReaderEngine* GetOwnerView() const { return owner; }
    // Moves the window over the whole screen (the screen may have turned meanwhile).
    void FitToScreen();
    // The font of page titles and pop-up texts; the caller deletes it.
    static HFONT CreateTitleFont(HDC dc);

    // Asked before the message map; true: handled, the message goes no further.
    virtual bool PreFilterMessage(UINT message, WPARAM wParam, LPARAM lParam);
    virtual bool OnKeyUpHook(UINT vk);
    virtual bool OnKeyDownHook(UINT vk);
    // True lets the default activation handling follow.
    virtual bool OnActivateHook(bool active);
    // The last step of a page's initialisation, before the window is first shown.
    virtual void PlayEnterEffect();
    // Takes the bitmap as the picture to leave into and plays the leave effect.
    virtual void SetBackground(HBITMAP background, const FXRecord& leave);
    virtual void PlayLeaveEffect();
    // The leave effect, after which the saved background is let go.
    virtual void PlayLeaveEffectAndRelease();
    // The page as a screen-sized picture, its panels at their places on the screen; null
    // when the window does not exist. The panels given become the ones keys go to.
    virtual HBITMAP RenderSnapshot(CScrollPanel* scroll, CToolbarPanel* buttons, CToolbarPanel* buttons2);
    // The same as a picture of the client area.
    virtual HBITMAP RenderClientSnapshot(CScrollPanel* scroll, CToolbarPanel* buttons, CToolbarPanel* buttons2);
    virtual HBITMAP CreateSnapshot() = 0;
    // Fixed content (titles) drawn into snapshots and paints.
    virtual void PaintExtra(HDC dc);
    // Moves the panels to the current client rectangle.
    virtual void Relayout();

    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // The class library's ending, then the leave effect while the window still shows.
    void OnOK() override;
    void OnCancel() override;

    FXRecord enterFX;
    FXRecord leaveFX;

    // ---- The standard page ------------------------------------------------------------
    // How a settings page scrolls once its rows are in.
    enum StandardScroll {
        kLockWhenRowsFit,  // no scrolling when every row fits above the button bar
        kLockAlways,
        kResetOffset,  // scrolls, from the top
        kScrollAsItIs,
    };
    // Full screen without menu bar, fitted to the screen; the scroll panel (2003) over the
    // client area above the button bar, with the title row at its top. False when the
    // panel cannot be made.
    bool BeginStandardPage(CScrollPanel& scroll, CCaptionItem& title, const WCHAR* titleText);
    // Puts a row of the given height (a settings row when 0) under the rows already in,
    // over the whole width, with its command.
    static void AddStandardRow(CScrollPanel& scroll, IUIItem& row, int command, int height = 0);
    // The button bar (2001, or 2002 for a second one) along the bottom of the page.
    bool CreateStandardButtonBar(CToolbarPanel& buttons, UINT id);
    // Focuses the first row, settles the scrolling, invalidates the panels, plays the
    // enter transition and makes the scroll panel the active window.
    void FinishStandardPage(CScrollPanel& scroll, CToolbarPanel* buttons, IUIItem* firstRow, StandardScroll rule);
    // The panels moved to the client area as it now is, every row and bar at its width.
    void RelayoutStandardPage(CScrollPanel* scroll, CToolbarPanel* buttons);

protected:
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
    afx_msg void OnSettingChange(UINT flags, LPCWSTR section);
    DECLARE_MESSAGE_MAP()

    // Plays the leave transition from the window as it shows now into the saved
    // background; nothing without one or without a window on the screen.
    void PlayLeaveTransition();
    void ReleaseBackground();
    // A bitmap as large as the screen (or the client area) with the panels painted on it
    // at their rectangles in that bitmap's coordinates.
    HBITMAP RenderPanels(CScrollPanel* scroll, CToolbarPanel* buttons, CToolbarPanel* buttons2, bool clientOnly);
    // For windows that draw themselves: a new picture of the size, drawn by draw and
    // then PaintExtra (their snapshot), and WM_PAINT through a memory surface.
    HBITMAP RenderPicture(int width, int height, const std::function<void(HDC)>& draw);
    void PaintThroughSurface(int width, int height, const std::function<void(HDC)>& draw);

    bool lostForeground = false;
    HBITMAP savedBackground = nullptr;
    CScrollPanel* keyPanelA = nullptr;
    CToolbarPanel* keyPanelB = nullptr;
    CReaderEngine* owner = nullptr;
};

// Makes the engine the page's owner and gives the page the engine's window-enter and
// window-leave transitions: the common step of the launchers before a page runs.
void SetDialogOwner(CBaseDialog* page, CReaderEngine* engine);

// Builds the page on the stack, gives it the engine and runs it: the launchers' steps.
template <class Page>
int RunOwnedPage(CReaderEngine* engine, CWnd* parent) {
    Page page(parent);
    SetDialogOwner(&page, engine);
    return static_cast<int>(page.DoModal());
}
