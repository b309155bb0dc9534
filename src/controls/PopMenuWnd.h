#pragma once
// The skinned pop-up menu: a full-width panel that slides up from the bottom of the
// screen with one large button per row and closes when a row is chosen by pen or by Up,
// Down and Enter. ShowPopupMenu runs it and returns the chosen command, or posts it to
// a parent window; the reader's own menus (day or night, the book's navigation, the end
// of a book) are built from the engine's state.

#include <string>
#include <vector>

#include "controls/BaseDialog.h"
#include "engine/EngineServices.h"

class CReaderEngine;

// The command of the pages' "more" pop-up and of its cancel row (mapped nowhere).
constexpr int kMoreMenuCommand = 32774;
constexpr int kMoreMenuCancelCommand = 32797;

constexpr UINT kPopupMenuTemplate = 213;

class CPopMenuWnd : public CBaseDialog {
    DECLARE_DYNAMIC(CPopMenuWnd)

public:
    explicit CPopMenuWnd(CWnd* parent);

    // Copies the rows; the default row starts selected (-1, or a row that is not there,
    // for none).
    void SetItems(const std::vector<PopupMenuItem>& rows, int defaultIndex);
    const std::vector<PopupMenuItem>& GetItems() const { return items; }
    int GetSelected() const { return selected; }
    const RECT& GetLayout() const { return layout; }
    // A row's rectangle in the menu's own coordinates.
    RECT GetRowRect(int index) const;
    // Whether the run ended with a row chosen (not cancelled, not destroyed).
    bool WasRowChosen() const { return rowChosen; }

    BOOL OnInitDialog() override;
    // Only a chosen row ends the menu with IDOK.
    void OnOK() override {}
    void PlayLeaveEffect() override { PlayLeaveEffectAndRelease(); }
    HBITMAP CreateSnapshot() override;
    // The menu laid out for the screen as it is, at the bottom of the screen.
    void Relayout() override;
    virtual void DrawWindow(HDC dc);

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnKeyUp(UINT vk, UINT repeat, UINT flags);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

    void ComputeLayout();
    // The row under a point of the menu, -1 for none.
    int RowAt(POINT pt) const;
    void InvalidateRow(int index);
    // Repaints the old and the new selected row at once.
    void MoveSelection(int index);
    void ChooseRow(int index);

    std::vector<PopupMenuItem> items;
    int selected = -1;
    bool postToParent = false;
    RECT layout{0, 0, 0, 0};
    int pressX = 0, pressY = 0;
    bool rowChosen = false;
};

// Runs the menu. Without a parent it returns the chosen row's command; with one, the
// command is posted to the parent as WM_COMMAND and the result is IDOK. IDCANCEL when
// the menu was cancelled. The third argument is not read.
int ShowPopupMenu(const std::vector<PopupMenuItem>& rows, int defaultIndex, const void* unused, CWnd* parent);
// 2 for "白天模式", 1 for "夜间模式", 0 for "放弃返回" and when the menu is cancelled.
int ShowDayNightMenu(CReaderEngine* engine);
// The caption bar's menu of the open book: a reader function, or 2 when cancelled.
int ShowBookNavigationMenu(CReaderEngine* engine);
// The choice at the end of a book: a reader function, or 2 when cancelled.
int ShowEndOfBookMenu(CReaderEngine* engine);
