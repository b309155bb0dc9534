/*
 * Shows a column of large buttons at the bottom of the screen and turns the chosen one into a
 * command. The rows set the panel's height, and the same row rectangles serve painting, partial
 * repaints and pen hits, so these agree. Pen and keys move one selected index and end in
 * ChooseRow, which closes the menu and either stores the command as the modal result or posts it
 * to the parent. The functions at the end build row lists from the engine's state and run them
 * through RunMenu, which tells a chosen row from a cancelled run.
 */
#include "controls/PopMenuWnd.h"

#include "controls/ItemDrawing.h"
#include "controls/ScreenMetrics.h"
#include "engine/ReaderEngine.h"
#include "engine/ReaderFunction.h"
#include "engine/document/BookDocument.h"
#include "graphics/LargeScreen.h"
#include "graphics/MemoryDC.h"
#include "graphics/UIStyle.h"
#include "platform/shell/Shell.h"

namespace {

const WCHAR kCancelText[] = u"放弃返回";

bool IsTransparent(CSkinElement* element) { return element && element->transparent; }

// Runs a menu without a parent: the chosen row's command, or cancelled when none was.
int RunMenu(const std::vector<PopupMenuItem>& rows, int defaultIndex, CWnd* parent, int cancelled) {
    CPopMenuWnd menu(parent);
    // Rows and effects are set before DoModal, because OnInitDialog already computes the layout
    // from the row count and plays the enter effect.
    menu.SetItems(rows, defaultIndex);
    bool large = IsLargeScreen();
    menu.enterFX = FXRecord(kTransitionSlideIn, large);
    menu.leaveFX = FXRecord(kTransitionSlideOut, large);
    INT_PTR result = menu.DoModal();
    // The result alone can't tell a cancel from a row whose command has the same number, so the
    // flag set by ChooseRow decides.
    return menu.WasRowChosen() ? int(result) : cancelled;
}

// What a menu's cancel answers: its cancel row's command, as if that row were chosen
// (IDCANCEL would collide with a row whose command is 2).
int CancelRowCommand(const std::vector<PopupMenuItem>& rows) {
    for (const PopupMenuItem& row : rows) {
        if (row.style == kMenuRowCancel) return row.command;
    }
    return IDCANCEL;
}

int RunReaderMenu(const std::vector<PopupMenuItem>& rows, int defaultIndex) {
    return RunMenu(rows, defaultIndex, nullptr, CancelRowCommand(rows));
}

bool IsContainer(CReaderEngine* engine) {
    // The order of the tests matters: the document is asked for entries only once the engine and
    // its document are known to exist.
    return engine && engine->HasDocument() && engine->GetDocument()->HasEntries();
}

}  // namespace

IMPLEMENT_DYNAMIC(CPopMenuWnd, CBaseDialog)

BEGIN_MESSAGE_MAP(CPopMenuWnd, CBaseDialog)
    ON_WM_ERASEBKGND()
    ON_WM_KEYUP()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDOWN()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CPopMenuWnd::CPopMenuWnd(CWnd* parent) : CBaseDialog(kPopupMenuTemplate, parent), postToParent(parent != nullptr) {}

void CPopMenuWnd::SetItems(const std::vector<PopupMenuItem>& rows, int defaultIndex) {
    items = rows;
    // A default outside the rows selects none.
    selected = defaultIndex >= 0 && defaultIndex < static_cast<int>(rows.size()) ? defaultIndex : -1;
}

// ---- Layout --------------------------------------------------------------------------

void CPopMenuWnd::ComputeLayout() {
    int h = GetStdHeight(kStdHeightMenuRow);
    int n = static_cast<int>(items.size());
    // A gap of a third of a row lies above each row and below the last. With h = 30 and three rows
    // the height is 10 + 3 * 40 = 130, and GetRowRect puts the last row at 90 to 120, leaving the
    // final 10 free.
    layout = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), h / 3 + n * (h + h / 3)};
}

RECT CPopMenuWnd::GetRowRect(int index) const {
    int h = GetStdHeight(kStdHeightMenuRow);
    int width = layout.right - layout.left;
    // Buttons take three quarters of the width: on a panel 240 wide they are 180 wide and start at
    // 30.
    int w = width * 3 / 4;
    int left = (width - w) / 2;
    int top = h / 3 + index * (h + h / 3);
    return RECT{left, top, left + w, top + h};
}

int CPopMenuWnd::RowAt(POINT pt) const {
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        RECT r = GetRowRect(i);
        if (PtInRect(&r, pt)) return i;
    }
    return -1;
}

BOOL CPopMenuWnd::OnInitDialog() {
    SHINITDLGINFO info{SHIDIM_FLAGS, m_hWnd, SHIDIF_SIZEDLG};
    SHInitDialog(&info);
    // The layout is computed here first, so Relayout finds it unchanged and only moves the window,
    // without invalidating it. The enter effect comes last, when size and place are settled.
    ComputeLayout();
    Relayout();
    PlayEnterEffect();
    return TRUE;
}

void CPopMenuWnd::Relayout() {
    // After a turn of the screen the rows span its new width, at its new bottom.
    RECT before = layout;
    ComputeLayout();
    if (!m_hWnd) return;
    int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // The panel's bottom edge sits on the screen's: 130 high on a 320 high screen, it spans 190 to
    // 320.
    RECT wanted{0, screenHeight - layout.bottom, layout.right, screenHeight};
    RECT window;
    GetWindowRect(&window);
    if (!EqualRect(&window, &wanted)) MoveWindow(&wanted, FALSE);
    // MoveWindow was told not to repaint, so a changed layout has to be invalidated here; a mere
    // move leaves the contents as they are.
    if (!EqualRect(&before, &layout)) Invalidate(FALSE);
}

// ---- Drawing -------------------------------------------------------------------------

void CPopMenuWnd::DrawWindow(HDC dc) {
    CUIStyle* style = GetCurrentUIStyle();
    CSkinElement* back = style->GetPopupMenuImage();
    CSkinElement* head = style->GetPopupMenuHeadImage();
    int width = layout.right, height = layout.bottom;
    if ((IsTransparent(back) || IsTransparent(head)) && savedBackground) {
        // What lies behind the menu shows through.
        CMemoryDC behind;
        if (behind.Attach(dc, savedBackground)) {
            // The saved background is read from the panel's own offset on the screen, so the
            // copied part lines up with what the panel covers.
            BitBlt(dc, 0, 0, width, height, behind.dc, 0, GetSystemMetrics(SM_CYSCREEN) - height, SRCCOPY);
        }
    }
    int headHeight = 0;
    if (head) {
        CImageObject* picture = head->GetImage();
        // Without a head picture the height stays 0 and the back picture fills the whole panel.
        headHeight = picture ? picture->height : 0;
        head->Draw(dc, RECT{0, 0, width, headHeight});
    }
    if (back) back->Draw(dc, RECT{0, headHeight, width, height});
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        // The selected row is blue whatever its style; an unselected row of neither style below
        // keeps blue too.
        CSkinElement* face = style->GetPopupBlueButtonImage();
        if (i != selected && items[i].style == kMenuRowNormal) face = style->GetPopupBlackButtonImage();
        if (i != selected && items[i].style == kMenuRowCancel) face = style->GetPopupGreenButtonImage();
        if (face) face->Draw(dc, GetRowRect(i));
    }
    HFONT font = CreateTitleFont(dc);
    HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
    RGBColour colour = style->GetPopupMenuTextColour();
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        DrawItemText(dc, items[i].text, GetRowRect(i), DT_CENTER | DT_VCENTER | DT_SINGLELINE, colour);
    }
    // The font was created for this call, and it must leave the DC before it is deleted, as GDI
    // does not delete a font that is still selected.
    if (previous) SelectObject(dc, previous);
    if (font) DeleteObject(font);
}

HBITMAP CPopMenuWnd::CreateSnapshot() {
    return RenderPicture(layout.right, layout.bottom, [this](HDC dc) { DrawWindow(dc); });
}

void CPopMenuWnd::OnPaint() {
    PaintThroughSurface(layout.right, layout.bottom, [this](HDC dc) { DrawWindow(dc); });
}

// TRUE tells Windows that the background is done, so nothing is filled in before OnPaint draws the
// panel.
BOOL CPopMenuWnd::OnEraseBkgnd(CDC*) { return TRUE; }

// ---- Input ---------------------------------------------------------------------------

void CPopMenuWnd::InvalidateRow(int index) {
    // MoveSelection passes -1 here when no row was or will be selected, so an index outside the
    // rows is simply ignored.
    if (index < 0 || index >= static_cast<int>(items.size()) || !m_hWnd) return;
    RECT r = GetRowRect(index);
    InvalidateRect(&r, FALSE);
}

void CPopMenuWnd::MoveSelection(int index) {
    // The old row is invalidated while selected still names it; UpdateWindow then paints both rows
    // before the next message is handled.
    InvalidateRow(selected);
    selected = index;
    InvalidateRow(selected);
    if (m_hWnd) UpdateWindow();
}

void CPopMenuWnd::OnLButtonDown(UINT, CPoint point) {
    pressX = point.x;
    pressY = point.y;
    MoveSelection(RowAt(point));
}

void CPopMenuWnd::OnLButtonUp(UINT, CPoint point) {
    int row = RowAt(point);
    // A row is chosen only if press and release hit the same one; sliding off clears the selection
    // and keeps the menu open. The second test covers press and release both beside the rows,
    // where -1 equals -1 and would otherwise reach ChooseRow.
    if (row != selected || selected < 0) {
        selected = -1;
        Invalidate(FALSE);
        return;
    }
    ChooseRow(row);
}

void CPopMenuWnd::OnKeyUp(UINT vk, UINT, UINT) {
    int last = static_cast<int>(items.size()) - 1;
    switch (vk) {
    case VK_RETURN:
        if (selected >= 0 && selected <= last) ChooseRow(selected);
        break;
    case VK_UP:
        // Up wraps from the first row to the last and Down back again, and with nothing selected
        // both start at row 0. An empty menu has last = -1 and ignores them.
        if (last >= 0) MoveSelection(selected < 0 ? 0 : selected == 0 ? last : selected - 1);
        break;
    case VK_DOWN:
        if (last >= 0) MoveSelection(selected < 0 || selected >= last ? 0 : selected + 1);
        break;
    case VK_F4: ShowTaskBar(true); break;
    default: break;
    }
}

void CPopMenuWnd::ChooseRow(int index) {
    // The index must name an existing row, which the callers check. Command and parent handle are
    // read before OnOK closes the menu.
    int command = items[static_cast<size_t>(index)].command;
    HWND parent = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    rowChosen = true;
    CBaseDialog::OnOK();
    if (postToParent) {
        // Posted rather than sent, so the parent handles the command from its message queue and
        // not inside this call.
        if (parent) ::PostMessageW(parent, WM_COMMAND, WPARAM(command), 0);
    } else {
        // Has to follow OnOK, so that the command replaces the result set there.
        m_nModalResult = command;
    }
}

// ---- The menus -----------------------------------------------------------------------

int ShowPopupMenu(const std::vector<PopupMenuItem>& rows, int defaultIndex, const void*, CWnd* parent) {
    return RunMenu(rows, defaultIndex, parent, IDCANCEL);
}

int ShowDayNightMenu(CReaderEngine*) {
    // Cancelling answers 0 through the cancel row; a plain IDCANCEL is 2 and would read as the
    // first row's command.
    return RunReaderMenu({{u"白天模式", kMenuRowNormal, 2}, {u"夜间模式", kMenuRowNormal, 1}, {kCancelText, kMenuRowCancel, 0}},
                         0);
}

int ShowBookNavigationMenu(CReaderEngine* engine) {
    std::vector<PopupMenuItem> rows{{u"打开书籍列表", kMenuRowNormal, kFnOpenBook},
                                    {u"加载下一书籍", kMenuRowNormal, kFnNextFile}};
    bool container = IsContainer(engine);
    bool chm = container && engine->IsChm();
    if (container) {
        rows.push_back({chm ? u"加载下一章节" : u"加载下一内部书籍", kMenuRowNormal, kFnNextChapter});
        if (!chm) rows.push_back({u"显示内部书籍列表", kMenuRowNormal, kFnInnerBookList});
    }
    if (engine && engine->GetDocumentKind() == kTextDocument)
        rows.push_back({u"显示章节列表", kMenuRowNormal, kFnChapters});
    rows.push_back({kCancelText, kMenuRowCancel, IDCANCEL});
    // The default is an index into the rows pushed above, so adding or reordering rows means
    // adjusting it.
    return RunReaderMenu(rows, chm ? 3 : 0);
}

int ShowEndOfBookMenu(CReaderEngine* engine) {
    std::vector<PopupMenuItem> rows{{u"打开书籍列表", kMenuRowNormal, kFnOpenBook},
                                    {u"加载下一书籍", kMenuRowNormal, kFnNextFile}};
    bool container = IsContainer(engine);
    if (container) {
        bool chm = engine->IsChm();
        rows.push_back({chm ? u"加载下一章节" : u"加载下一内部书籍", kMenuRowNormal, kFnNextChapter});
        rows.push_back(chm ? PopupMenuItem{u"显示章节列表", kMenuRowNormal, kFnChapters}
                           : PopupMenuItem{u"显示内部书籍列表", kMenuRowNormal, kFnInnerBookList});
    }
    rows.push_back({kCancelText, kMenuRowCancel, IDCANCEL});
    // Row 2, the next chapter or inner book, exists only for a container; otherwise row 1, the
    // next book, starts selected.
    return RunReaderMenu(rows, container ? 2 : 1);
}
