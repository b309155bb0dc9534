#pragma once
// The shared construction of the settings pages and hubs. A page is data: a table of
// rows (caption, kind, command, the field of the reading settings it edits, the range
// of that field from the one table of settings ranges) and up to three buttons. The
// page builds the rows into a standard page, writes the values into them, and answers
// a row's command by toggling, choosing, storing the slider's value or opening the
// row's page, then refreshes. A page class adds only what its rows cannot say.

#include <memory>
#include <string>
#include <vector>

#include "controls/BaseDialog.h"
#include "controls/CaptionItem.h"
#include "controls/ScrollPanel.h"
#include "controls/ToolbarPanel.h"
#include "engine/ReadingSettings.h"
#include "engine/SettingsRanges.h"
#include "pages/PageTemplates.h"

class CCaptionSliderItem;
class CListBoxItem;
class CTextItem;

enum SettingsRowKind {
    kRowHeading,      // a section heading, as tall as a title row
    kRowSubPage,      // opens a further page or steps a value: keeps its arrow, may show a value text
    kRowSwitch,       // a flag: the switch-on or switch-off picture (or the row's two texts)
    kRowChoice,       // one of many: the choice picture on the row whose value the field holds
    kRowSlider,       // a number in its range, with its value text
    kRowArrowChoice,  // a value stepped by arrows, showing a text the page writes
    kRowList,         // a list filling the rest of the page, filled by the page
};

typedef bool& (*SettingsFlag)(ReadingSettings&);
typedef int& (*SettingsNumber)(ReadingSettings&);
typedef std::u16string (*SettingsText)(const ReadingSettings&);
typedef bool (*SettingsTest)(const ReadingSettings&);
typedef const IntRange& (*SettingsRangeOf)(const ReadingSettings&);
typedef int (*PageLauncher)(CReaderEngine* engine, CWnd* parent);

#define SETTING_FLAG(expr) [](ReadingSettings& s) -> bool& { return s.expr; }
#define SETTING_NUMBER(expr) [](ReadingSettings& s) -> int& { return s.expr; }

struct SettingsRow {
    SettingsRowKind kind;
    const WCHAR* caption;
    int command = 0;
    SettingsFlag flag = nullptr;      // a switch over a bool
    SettingsNumber number = nullptr;  // a switch over a number (0 off), a choice, a slider
    int value = 0;                    // the value a choice row stands for
    SettingRangeId range = kSettingRangeCount;
    SettingsRangeOf rangeOf = nullptr;  // a slider whose range follows other settings
    SettingsText text = nullptr;        // the value text (sliders: "%ld" of the field without one)
    const WCHAR* fixedText = nullptr;   // a value text that never changes
    const WCHAR* onText = nullptr;      // a switch that shows texts in place of pictures
    const WCHAR* offText = nullptr;
    PageLauncher open = nullptr;  // the page the row opens
    SettingsTest shown = nullptr;    // visible only while true
    SettingsTest enabled = nullptr;  // enabled only while true

    SettingsRow WithText(SettingsText t) const;
    SettingsRow WithFixedText(const WCHAR* t) const;
    SettingsRow WithTexts(const WCHAR* on, const WCHAR* off) const;
    SettingsRow WithRangeOf(SettingsRangeOf r) const;
    SettingsRow Opening(PageLauncher launcher) const;
    SettingsRow ShownWhen(SettingsTest test) const;
    SettingsRow EnabledWhen(SettingsTest test) const;

    // Whether the row's field is on (switches) or chosen (choices).
    bool IsOn(ReadingSettings& settings) const;
    // The range a slider or arrow row keeps its value in.
    const IntRange& GetRange(const ReadingSettings& settings) const;
};

SettingsRow HeadingRow(const WCHAR* caption);
SettingsRow SubPageRow(const WCHAR* caption, int command);
SettingsRow SwitchRow(const WCHAR* caption, int command, SettingsFlag flag);
// A switch stored as a number: any value but 0 is on; the switch sets 1 or 0.
SettingsRow SwitchRow(const WCHAR* caption, int command, SettingsNumber number);
SettingsRow ChoiceRow(const WCHAR* caption, int command, SettingsNumber number, int value);
SettingsRow SliderRow(const WCHAR* caption, int command, SettingsNumber number, SettingRangeId range);
SettingsRow ArrowChoiceRow(int command, SettingRangeId range);
SettingsRow ListRow(int command);

// What a button does.
enum PageButtonAction {
    kButtonEndsPage,           // the page ends with OK (a private copy is handed back first)
    kButtonEndsPageAndParent,  // the same, then the parent page is asked to close too
    kButtonOwnCommand,         // the page's own command
};

struct PageButton {
    const WCHAR* text = nullptr;  // null: no button there
    int command = 0;
    PageButtonAction action = kButtonEndsPage;
};

// How a page hands its work back.
enum SettingsHandBack {
    kEditInPlace,      // the rows change the engine's settings at once
    kEditPrivateCopy,  // the rows change a copy that ending the page by a button hands to the engine
};

struct SettingsPageLayout {
    UINT templateId;
    const WCHAR* title;  // null: no title row (the first row may be a heading at the top)
    std::vector<SettingsRow> rows;
    PageButton buttons[3];  // left, middle, right
    CBaseDialog::StandardScroll scroll = CBaseDialog::kLockWhenRowsFit;
    int focusRow = 0;  // index into rows
    SettingsHandBack handBack = kEditInPlace;
    UINT buttonBarId = CToolbarPanel::kControlId;
};

class CSettingsPage : public CBaseDialog {
    DECLARE_DYNAMIC(CSettingsPage)

public:
    CSettingsPage(const SettingsPageLayout& layout, CWnd* parent);
    ~CSettingsPage() override;

    BOOL OnInitDialog() override;
    HBITMAP CreateSnapshot() override;
    void Relayout() override;
    // Writes the current values into the rows and invalidates the panels; nothing
    // without an owner engine.
    virtual void UpdateItems();

    // The record the rows edit: the engine's or the page's own copy; null without an
    // owner engine.
    ReadingSettings* Settings();
    const SettingsPageLayout& Layout() const { return layout_; }
    // The item of a row by its index in the table or by its command; null when there is
    // none of that kind.
    IUIItem* RowItem(size_t index) const;
    CTextItem* TextRowOf(int command) const;
    CCaptionSliderItem* SliderRowOf(int command) const;
    CListBoxItem* ListRowOf(int command) const;
    CScrollPanel& GetScrollPanel() { return scroll; }
    CToolbarPanel& GetButtonPanel() { return buttons; }

protected:
    afx_msg void OnSize(UINT type, int cx, int cy);
    // Every command of a page's message map comes here: the page's own handling, else
    // the row's or button's, then the values are written again.
    afx_msg void OnPageCommand(UINT command);
    DECLARE_MESSAGE_MAP()

    // A page's own work for a command; true when done. Called before the rows' work.
    virtual bool OnOwnCommand(int command);
    // After a row of the table changed its field.
    virtual void OnRowChanged(const SettingsRow& row);
    // Fills what the table does not hold (a list's entries) before the first values.
    virtual void FillRows() {}
    // Ends the page with OK; a private copy is handed to the engine first.
    void EndPage();

private:
    void BuildRows(size_t first);
    void UpdateRow(const SettingsRow& row, IUIItem* item, ReadingSettings& settings);
    bool RunRow(const SettingsRow& row, IUIItem* item);
    bool RunButton(int command);
    int IndexOfCommand(int command) const;

    const SettingsPageLayout& layout_;
    CScrollPanel scroll;
    CCaptionItem title;
    std::vector<std::unique_ptr<IUIItem>> items;  // one per row of the table
    CToolbarPanel buttons;
    ReadingSettings copy;  // the private copy, when the page keeps one
};
