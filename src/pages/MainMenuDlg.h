#pragma once
// The reader's full-screen main menu: every top-level action in one list (choosing a
// book, the open book's lists, settings, navigation between books and places,
// auto-scroll, search, positioning, minimising), with rows present and enabled by what
// is open, a bar of "返 回", "退 出" and "操 作", and the style's animated banner on top.

#include <string>
#include <vector>

#include "controls/BaseDialog.h"
#include "controls/CaptionItem.h"
#include "controls/ScrollPanel.h"
#include "controls/TextItem.h"
#include "controls/ToolbarPanel.h"

class CGifAnimation;
class CReaderEngine;

// Commands of the main menu that are not reader functions. The help books are opened by
// the main window.
enum MainMenuCommand {
    kMenuFileAssociations = 22775,
    kMenuSystemSettings = 22782,
    kMenuTextSettings = 22783,
    kMenuPictureSettings = 22784,
    kMenuAbout = 32772,
    kMenuWhatsNew = 22804,
    kMenuUserGuide = 22805,
};

// What the rows depend on, read from the engine when the menu is built.
struct MainMenuState {
    int kind = 0;  // 0 nothing open, 1 text, 3 pictures
    bool open = false;
    bool hasEntries = false;  // an archive or folder book
    bool chm = false;
    bool scrollStopped = true;  // "开始滚屏" rather than "停止滚屏"
};

MainMenuState ReadMainMenuState(CReaderEngine* engine);

// One row as the menu shows it.
struct MainMenuRow {
    bool heading = false;  // a section heading (no command)
    std::u16string caption;
    int command = 0;
    bool enabled = true;
};

// The rows below the title, in their order, for that state.
std::vector<MainMenuRow> BuildMainMenuRows(const MainMenuState& state);

class CMainMenuDlg : public CBaseDialog {
    DECLARE_DYNAMIC(CMainMenuDlg)

public:
    static constexpr UINT kBannerTimer = 1;
    static constexpr UINT kBannerPeriodMs = 5;

    explicit CMainMenuDlg(CWnd* parent);

    BOOL OnInitDialog() override;
    // Stops the banner, then ends with the leave transition.
    void OnOK() override;
    HBITMAP CreateSnapshot() override;
    // The banner's current frame across the top of the screen.
    void PaintExtra(HDC dc) override;
    // The list below the banner and above the bar.
    void Relayout() override;

    const std::vector<MainMenuRow>& GetRows() const { return rows; }
    UINT_PTR GetBannerTimer() const { return bannerTimer; }
    // The banner's height on this screen; 0 without a banner.
    static int GetBannerHeight();

protected:
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnMenuCommand(UINT id);
    DECLARE_MESSAGE_MAP()

    // The menu gone, the command goes to the main window.
    void CloseAndPost(UINT id);
    // The menu closed and out of sight, its owner active, before a book opens.
    void CloseAndHide();
    // The book chosen in the file browser or the history, opened with the menu gone;
    // false (the menu stays) when none was chosen.
    bool OpenChosenBook();
    bool OpenFromHistory();
    // A sub-page's launcher: true (and the menu closes) when it answered 1.
    bool RunClosingPage(int (*show)(CReaderEngine*, CWnd*));
    void ShowOperationMenu();
    void StopBanner();

    CScrollPanel listPanel;
    CCaptionItem title;
    static constexpr int kTextRows = 21;
    static constexpr int kHeadings = 3;
    CTextItem textRows[kTextRows];
    CCaptionItem headings[kHeadings];
    CToolbarPanel bottomBar;
    UINT_PTR bannerTimer = 0;
    std::vector<MainMenuRow> rows;
};
