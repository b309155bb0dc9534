/*
 * Builds the main menu from a table of rows filtered by what is open, and carries out the chosen
 * command. ReadMainMenuState takes a snapshot of the engine, BuildMainMenuRows turns it into rows,
 * and OnInitDialog puts these into the page's fixed arrays of items. Every choice, from a row, the
 * bar or the pop-up, arrives in OnMenuCommand, which either opens a page over the menu or closes
 * the menu and hands the command on. A timer drives the banner animation until OnOK stops it. The
 * rows are not rebuilt while the menu is open, so they show the state at its opening.
 */
#include "pages/MainMenuDlg.h"

#include "controls/PopMenuWnd.h"
#include "controls/ScreenMetrics.h"
#include "engine/EngineServices.h"
#include "engine/ReaderFunction.h"
#include "engine/WinCEReaderEngine.h"
#include "engine/document/BookDocument.h"
#include "graphics/GifAnimation.h"
#include "graphics/UIStyle.h"
#include "pages/PageLaunchers.h"
#include "pages/PageTemplates.h"
#include "platform/shell/Shell.h"

namespace {

enum RowPresence {
    kPresentAlways,
    kPresentForText,       // only when a text book is open
    kPresentForInnerList,  // an archive or folder book that is not CHM
};

// Presence decides whether a row exists at all; enabling decides whether a row that exists can be
// used. The two are tested separately, so a row can be shown greyed when nothing is open.
enum RowEnabling {
    kEnabledAlways,
    kEnabledWhenOpen,
    kEnabledForOpenText,
};

struct MainMenuRowSpec {
    bool heading;
    const WCHAR* caption;  // null: the caption depends on the open book
    int command;
    RowPresence presence;
    RowEnabling enabling;
};

// The order here is the order on screen. The table holds 21 command rows and 3 headings, exactly
// kTextRows and kHeadings; raise those constants when adding a row, because OnInitDialog leaves
// out rows that do not fit.
const MainMenuRowSpec kMainMenuRows[] = {
    {false, u"打开书籍", kFnOpenBook, kPresentAlways, kEnabledAlways},
    {false, u"阅读历史", kFnRecentBooks, kPresentAlways, kEnabledAlways},
    {false, u"书签管理", kFnBookmarks, kPresentForText, kEnabledForOpenText},
    {false, u"书目章节", kFnChapters, kPresentForText, kEnabledWhenOpen},
    {false, nullptr, kFnInnerBookList, kPresentForInnerList, kEnabledAlways},
    {true, u"设    置", 0, kPresentAlways, kEnabledAlways},
    {false, u"系统设置", kMenuSystemSettings, kPresentAlways, kEnabledAlways},
    {false, u"小说设置", kMenuTextSettings, kPresentAlways, kEnabledAlways},
    {false, u"图片设置", kMenuPictureSettings, kPresentAlways, kEnabledAlways},
    {false, u"快捷设置", kFnQuickSettings, kPresentAlways, kEnabledWhenOpen},
    {false, u"日夜模式设置", kFnDayNight, kPresentAlways, kEnabledAlways},
    {true, u"导航定位", 0, kPresentAlways, kEnabledAlways},
    {false, u"上一书籍", kFnPreviousFile, kPresentAlways, kEnabledWhenOpen},
    {false, u"下一书籍", kFnNextFile, kPresentAlways, kEnabledWhenOpen},
    {false, nullptr, kFnPreviousChapter, kPresentAlways, kEnabledWhenOpen},
    {false, nullptr, kFnNextChapter, kPresentAlways, kEnabledWhenOpen},
    {false, u"前进至后一阅读书籍或页面", kFnNavigateToNext, kPresentAlways, kEnabledWhenOpen},
    {false, u"回溯至前一阅读书籍或页面", kFnNavigateToPrevious, kPresentAlways, kEnabledWhenOpen},
    {true, u"常用操作", 0, kPresentAlways, kEnabledAlways},
    {false, nullptr, kFnAutoPlay, kPresentAlways, kEnabledWhenOpen},
    {false, u"全文查找", kFnSearch, kPresentForText, kEnabledForOpenText},
    {false, u"快速定位", kFnQuickLocate, kPresentForText, kEnabledForOpenText},
    {false, u"书籍关联", kMenuFileAssociations, kPresentAlways, kEnabledAlways},
    {false, u"窗口最小化", kFnShowDesktop, kPresentAlways, kEnabledAlways},
};

const PopupMenuItem kOperationMenu[] = {
    {u"退出系统", kMenuRowNormal, kFnExit},
    {u"关于Quill", kMenuRowNormal, kMenuAbout},
    {u"版本历史", kMenuRowNormal, kMenuWhatsNew},
    {u"用户指南", kMenuRowNormal, kMenuUserGuide},
    {u"放弃返回", kMenuRowCancel, kMoreMenuCancelCommand},
};

// The pages that open over the menu and return to it.
struct MenuSubPage {
    UINT command;
    int (*show)(CReaderEngine*, CWnd*);
};

// Commands listed here leave the menu open: OnMenuCommand looks in this table before it tries the
// id as a reader function. The launchers' results are not used.
const MenuSubPage kMenuSubPages[] = {
    {kMenuSystemSettings, ShowAppSettingDlg},
    {kMenuTextSettings, ShowTxtSettingDlg},
    {kMenuPictureSettings, ShowPicSettingDlg},
    {kMenuFileAssociations, ShowFileAssDlg},
    {kMenuAbout, ShowAboutDlg},
};

bool IsPresent(RowPresence presence, const MainMenuState& state) {
    switch (presence) {
        case kPresentForText: return state.kind == kTextDocument;
        case kPresentForInnerList: return state.open && state.hasEntries && !state.chm;
        case kPresentAlways: break;
    }
    return true;
}

bool IsEnabled(RowEnabling enabling, const MainMenuState& state) {
    switch (enabling) {
        case kEnabledWhenOpen: return state.open;
        case kEnabledForOpenText: return state.open && state.kind == kTextDocument;
        case kEnabledAlways: break;
    }
    return true;
}

// The captions that name what the open book is made of.
std::u16string VariableCaption(int command, const MainMenuState& state) {
    bool previous = command == kFnPreviousChapter;
    switch (command) {
        case kFnInnerBookList: return state.kind == kTextDocument ? u"内部书籍列表" : u"内部图片";
        case kFnPreviousChapter:
        case kFnNextChapter:
            if (state.kind == kPictureDocument) return previous ? u"上一内部图片" : u"下一内部图片";
            // A CHM book has entries but moves by chapter like a plain text file. Text in another
            // archive or folder has hasEntries true and chm false, so it falls through to the
            // inner-book captions, as does the state with nothing open.
            if (state.kind == kTextDocument && (!state.hasEntries || state.chm))
                return previous ? u"上一章节" : u"下一章节";
            return previous ? u"上一内部书籍" : u"下一内部书籍";
        case kFnAutoPlay: return state.scrollStopped ? u"开始滚屏" : u"停止滚屏";
        default: return u"";
    }
}

const MenuSubPage* FindSubPage(UINT id) {
    for (const MenuSubPage& page : kMenuSubPages)
        if (page.command == id) return &page;
    return nullptr;
}

bool IsReaderFunctionId(UINT id) { return id >= UINT(kFirstReaderFunction) && id <= UINT(kLastReaderFunction); }

}  // namespace

// Without an engine the defaults stand: nothing open, scrolling stopped.
MainMenuState ReadMainMenuState(CReaderEngine* engine) {
    MainMenuState state;
    if (!engine) return state;
    state.kind = engine->GetDocumentKind();
    state.open = engine->HasDocument();
    // The document is asked only when one is open; the && keeps GetDocument from being used
    // otherwise.
    state.hasEntries = state.open && engine->GetDocument()->HasEntries();
    state.chm = engine->IsChm();
    // A fling is not auto-scroll: the row offers to start scrolling.
    state.scrollStopped = engine->IsAutoPlayStopped() || engine->GetSettings().runningScroll.IsFling();
    return state;
}

// With nothing open, the four text-only rows and the inner list drop out of the 24, leaving 3
// headings and 16 command rows, of which 8 are enabled.
std::vector<MainMenuRow> BuildMainMenuRows(const MainMenuState& state) {
    std::vector<MainMenuRow> rows;
    for (const MainMenuRowSpec& spec : kMainMenuRows) {
        if (!IsPresent(spec.presence, state)) continue;
        MainMenuRow row;
        row.heading = spec.heading;
        row.caption = spec.caption ? spec.caption : VariableCaption(spec.command, state);
        row.command = spec.command;
        row.enabled = IsEnabled(spec.enabling, state);
        rows.push_back(row);
    }
    return rows;
}

// ---- The page ------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CMainMenuDlg, CBaseDialog)

BEGIN_MESSAGE_MAP(CMainMenuDlg, CBaseDialog)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_COMMAND_RANGE(kFirstReaderFunction, kLastReaderFunction, &CMainMenuDlg::OnMenuCommand)
    ON_COMMAND_RANGE(22771, 22793, &CMainMenuDlg::OnMenuCommand)
    ON_COMMAND_RANGE(32772, 32774, &CMainMenuDlg::OnMenuCommand)
    ON_COMMAND_RANGE(kMenuWhatsNew, kMenuUserGuide, &CMainMenuDlg::OnMenuCommand)
END_MESSAGE_MAP()

CMainMenuDlg::CMainMenuDlg(CWnd* parent) : CBaseDialog(kPageTemplate211, parent) {}

BOOL CMainMenuDlg::OnInitDialog() {
    if (!BeginStandardPage(listPanel, title, u"电子书")) return TRUE;
    CGifAnimation* banner = GetCurrentUIStyle()->GetMenuAnimation();
    // The timer is started only for a banner that has frames; otherwise bannerTimer stays 0 and
    // OnTimer leaves every tick to the base class.
    if (banner && banner->frameCount > 0) bannerTimer = SetTimer(kBannerTimer, kBannerPeriodMs, nullptr);

    rows = BuildMainMenuRows(ReadMainMenuState(owner));
    int text = 0, heading = 0;
    IUIItem* openBookRow = nullptr;
    for (const MainMenuRow& row : rows) {
        // Headings and command rows are taken from two separate arrays, each with its own counter,
        // while the order of adding keeps the mixed order of the rows. The items are members, so
        // the pointer kept for the open-book row stays valid.
        if (row.heading && heading < kHeadings) {
            CCaptionItem& item = headings[heading++];
            item.SetTitle(row.caption);
            AddStandardRow(listPanel, item, 0, GetStdHeight(kStdHeightTitleRow));
        } else if (!row.heading && text < kTextRows) {
            CTextItem& item = textRows[text++];
            item.SetCaption(row.caption);
            item.SetEnabled(row.enabled);
            AddStandardRow(listPanel, item, row.command);
            if (row.command == kFnOpenBook) openBookRow = &item;
        }
    }

    CreateStandardButtonBar(bottomBar, CToolbarPanel::kControlId);
    bottomBar.bar.SetButton(0, u"返 回", IDOK);
    bottomBar.bar.SetButton(1, u"退 出", kFnExit);
    bottomBar.bar.SetButton(2, u"操 作", kMoreMenuCommand);
    // The list goes below the banner before the page is first shown.
    Relayout();
    FinishStandardPage(listPanel, &bottomBar, openBookRow, kScrollAsItIs);
    return TRUE;
}

// Clearing the id makes a second call do nothing. It also lets OnTimer recognise a tick that was
// already queued, since KillTimer does not remove waiting WM_TIMER messages.
void CMainMenuDlg::StopBanner() {
    if (bannerTimer) KillTimer(bannerTimer);
    bannerTimer = 0;
}

void CMainMenuDlg::OnOK() {
    StopBanner();
    CBaseDialog::OnOK();
}

HBITMAP CMainMenuDlg::CreateSnapshot() { return RenderSnapshot(&listPanel, &bottomBar, nullptr); }

int CMainMenuDlg::GetBannerHeight() {
    CGifAnimation* banner = GetCurrentUIStyle()->GetMenuAnimation();
    // The width test guards the division below; a height of 0 makes the list start at the top of
    // the page.
    if (!banner || banner->frameCount == 0 || banner->width <= 0) return 0;
    RECT screen;
    GetScreenRect(&screen);
    float width = float(screen.right - screen.left);
    // The banner is stretched to the screen width with its proportions kept: 240 by 60 on a screen
    // 480 wide gives 60 / 240 * 480 = 120. Fractions are cut off.
    return int(float(banner->height) / float(banner->width) * width);
}

void CMainMenuDlg::PaintExtra(HDC dc) {
    CGifAnimation* banner = GetCurrentUIStyle()->GetMenuAnimation();
    if (!banner || banner->frameCount == 0) return;
    RECT screen;
    GetScreenRect(&screen);
    // The height comes from the same function that Relayout uses for the top of the list, so the
    // banner ends where the list begins.
    banner->Draw(dc, 0, 0, screen.right - screen.left, GetBannerHeight(), 0, 0, banner->width, banner->height);
}

void CMainMenuDlg::Relayout() {
    if (!m_hWnd) return;
    RECT client;
    GetClientRect(&client);
    int width = client.right - client.left;
    int bar = GetStdHeight(kStdHeightButtonBar);
    int top = GetBannerHeight();
    // With a client bottom of 640, a bar of 40 and a banner of 120, the list starts at 120 and is
    // 480 high.
    if (listPanel.m_hWnd) listPanel.Move(client.left, top, width, client.bottom - bar - top);
    if (bottomBar.m_hWnd) bottomBar.Move(0, client.bottom - bar, width, bar);
    if (!listPanel.m_hWnd) return;
    listPanel.SetItemsWidth(width);
    if (bottomBar.m_hWnd) {
        bottomBar.SetBarWidth(width);
        bottomBar.Invalidate(TRUE);
    }
    listPanel.Invalidate(TRUE);
}

void CMainMenuDlg::OnSize(UINT type, int cx, int cy) {
    Relayout();
    CBaseDialog::OnSize(type, cx, cy);
}

// The banner is drawn with every paint too: its area would otherwise stay blank after a
// sub-page until the next frame is due, and for good with a banner of one frame.
void CMainMenuDlg::OnPaint() {
    CPaintDC paint(this);
    PaintExtra(paint.m_hDC);
}

void CMainMenuDlg::OnTimer(UINT_PTR id) {
    if (id != bannerTimer || !bannerTimer) {
        CBaseDialog::OnTimer(id);
        return;
    }
    CGifAnimation* banner = GetCurrentUIStyle()->GetMenuAnimation();
    // The timer ticks far more often than frames change; drawing happens only when NextFrame
    // reports a new one.
    if (!banner || !banner->NextFrame()) return;
    // The frame is drawn straight to the window, without invalidating it, so the list and bar are
    // not repainted for each frame.
    CClientDC dc(this);
    PaintExtra(dc.m_hDC);
}

// ---- Commands ------------------------------------------------------------------------

void CMainMenuDlg::OnMenuCommand(UINT id) {
    const EngineServices& services = GetEngineServices();
    // A case that has closed the menu must return; one that leaves it open breaks, to reach
    // FitToScreen at the end. Keep this split when adding a command.
    switch (id) {
        case kFnInnerBookList:
            if (RunClosingPage(services.ShowInnerBookList)) return;
            break;
        case kFnBookmarks:
            if (RunClosingPage(services.ShowBookmarkDlg)) return;
            break;
        case kFnChapters:
            if (RunClosingPage(services.ShowChapterDlg)) return;
            break;
        case kFnOpenBook:
            if (OpenChosenBook()) return;
            break;
        case kFnRecentBooks:
            if (OpenFromHistory()) return;
            break;
        case kFnSearch:
        case kFnExit:
        case kFnShowDesktop:
        case kMenuWhatsNew:
        case kMenuUserGuide:
            CloseAndPost(id);
            return;
        case kMoreMenuCommand:
            ShowOperationMenu();
            break;
        default:
            if (const MenuSubPage* page = FindSubPage(id)) {
                page->show(owner, this);
            } else if (IsReaderFunctionId(id)) {
                // The menu is closed before the function runs, so anything the engine shows does
                // not appear under a menu that is still active.
                OnOK();
                if (owner) owner->ExecuteCommand(int(id));
                return;
            }
            break;
    }
    // A sub-page may have turned the screen.
    FitToScreen();
}

// A launcher that is not set counts as nothing chosen, and so does any answer but 1; the menu then
// stays.
bool CMainMenuDlg::RunClosingPage(int (*show)(CReaderEngine*, CWnd*)) {
    if (!show || show(owner, this) != 1) return false;
    OnOK();
    return true;
}

void CMainMenuDlg::CloseAndPost(UINT id) {
    OnOK();
    HWND parent = ::GetParent(m_hWnd);
    // Posted rather than sent, so the main window handles the command only after this handler has
    // returned.
    if (parent) ::PostMessageW(parent, WM_COMMAND, WPARAM(id), 0);
}

void CMainMenuDlg::CloseAndHide() {
    OnOK();
    // The reading window is enabled before the menu hides, so that it becomes the
    // active window again (as when the menu ends): the book opens in it.
    HWND owner = ::GetParent(m_hWnd);
    if (owner) ::EnableWindow(owner, TRUE);
    // The caller opens the book before its handler returns, and the modal loop cannot finish until
    // then; without hiding, the menu would cover the reading window meanwhile.
    ShowWindow(SW_HIDE);
}

bool CMainMenuDlg::OpenChosenBook() {
    // The cast gives null for a null owner as well as for another kind of engine, so one test
    // covers both. The chooser runs while the menu is still up, so cancelling it leaves the menu
    // as it was.
    auto* engine = dynamic_cast<CWinCEReaderEngine*>(owner);
    std::u16string path;
    if (!engine || !engine->ChooseBookFile(path)) return false;
    CloseAndHide();
    engine->OpenAtSavedPosition(path.c_str());
    return true;
}

bool CMainMenuDlg::OpenFromHistory() {
    auto* engine = dynamic_cast<CWinCEReaderEngine*>(owner);
    if (!engine) return false;
    int index = engine->ShowHistoryDialog();
    // Checks both ends: a negative index means no choice, and an index past the list must not
    // reach the lookup below.
    if (index < 0 || index >= int(engine->GetHistory().size())) return false;
    CloseAndHide();
    // A copy, so that the path and position passed to OpenBookAt stay valid even if the history
    // list changes while the book opens.
    HistoryEntry chosen = engine->GetHistory()[size_t(index)];
    engine->OpenBookAt(chosen.path.c_str(), &chosen.entry);
    return true;
}

// The page is the pop-up's target, so a choice comes back as a command to OnMenuCommand: "关于Quill"
// finds its page in kMenuSubPages, while exit and the two help commands go through CloseAndPost.
void CMainMenuDlg::ShowOperationMenu() {
    std::vector<PopupMenuItem> items(std::begin(kOperationMenu), std::end(kOperationMenu));
    ShowPopupMenu(items, 0, nullptr, this);
}

// ---- Launcher ------------------------------------------------------------------------

int ShowMainMenuDlg(CReaderEngine* engine, CWnd* parent) { return RunOwnedPage<CMainMenuDlg>(engine, parent); }
