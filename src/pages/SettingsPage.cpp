/*
 * Turns a table of rows into a working settings page. The row functions build the table;
 * OnInitDialog makes one item for each row, and UpdateItems fills the items from the settings. A
 * tap comes back through OnPageCommand, which tries the derived page, then the buttons, then the
 * rows, and refreshes the items unless a button ended the page. Settings() decides whether changes
 * reach the engine's settings at once or a private copy that EndPage hands over. Rows and items
 * share their index throughout.
 */
#include "pages/SettingsPage.h"

#include "controls/ListBoxItem.h"
#include "controls/RangeItems.h"
#include "controls/ScreenMetrics.h"
#include "controls/TextItem.h"
#include "engine/ReaderEngine.h"
#include "platform/afx/WideFormat.h"
#include "platform/shell/Shell.h"

// ---- Rows ----------------------------------------------------------------------------

SettingsRow SettingsRow::WithText(SettingsText t) const {
    // This and the following modifiers change a copy and return it, so calls can be chained in a
    // layout table and the row they start from stays as it is.
    SettingsRow row = *this;
    row.text = t;
    return row;
}

SettingsRow SettingsRow::WithFixedText(const WCHAR* t) const {
    SettingsRow row = *this;
    row.fixedText = t;
    return row;
}

SettingsRow SettingsRow::WithTexts(const WCHAR* on, const WCHAR* off) const {
    SettingsRow row = *this;
    row.onText = on;
    row.offText = off;
    return row;
}

SettingsRow SettingsRow::WithRangeOf(SettingsRangeOf r) const {
    SettingsRow row = *this;
    row.rangeOf = r;
    return row;
}

SettingsRow SettingsRow::Opening(PageLauncher launcher) const {
    SettingsRow row = *this;
    row.open = launcher;
    return row;
}

SettingsRow SettingsRow::ShownWhen(SettingsTest test) const {
    SettingsRow row = *this;
    row.shown = test;
    return row;
}

SettingsRow SettingsRow::EnabledWhen(SettingsTest test) const {
    SettingsRow row = *this;
    row.enabled = test;
    return row;
}

// A flag takes precedence over a number. A choice row is on when the number equals its own value:
// with 2 stored, the row of value 2 is on and that of value 1 off. For other rows any number but 0
// counts as on. A row with neither is off.
bool SettingsRow::IsOn(ReadingSettings& settings) const {
    if (flag) return flag(settings);
    if (!number) return false;
    return kind == kRowChoice ? number(settings) == value : number(settings) != 0;
}

// A range function, which can depend on the current settings, takes precedence over the fixed
// range id.
const IntRange& SettingsRow::GetRange(const ReadingSettings& settings) const {
    return rangeOf ? rangeOf(settings) : GetSettingRange(range);
}

SettingsRow HeadingRow(const WCHAR* caption) { return SettingsRow{kRowHeading, caption}; }

SettingsRow SubPageRow(const WCHAR* caption, int command) { return SettingsRow{kRowSubPage, caption, command}; }

// A switch is bound either to a flag or, in the overload below, to a number used as 0 or 1; IsOn
// and RunRow look for the flag first.
SettingsRow SwitchRow(const WCHAR* caption, int command, SettingsFlag flag) {
    SettingsRow row{kRowSwitch, caption, command};
    row.flag = flag;
    return row;
}

SettingsRow SwitchRow(const WCHAR* caption, int command, SettingsNumber number) {
    SettingsRow row{kRowSwitch, caption, command};
    row.number = number;
    return row;
}

SettingsRow ChoiceRow(const WCHAR* caption, int command, SettingsNumber number, int value) {
    SettingsRow row{kRowChoice, caption, command};
    row.number = number;
    row.value = value;
    return row;
}

SettingsRow SliderRow(const WCHAR* caption, int command, SettingsNumber number, SettingRangeId range) {
    SettingsRow row{kRowSlider, caption, command};
    row.number = number;
    row.range = range;
    return row;
}

// The row has a range but no number: UpdateRow sets just the limits and RunRow stores nothing for
// it.
SettingsRow ArrowChoiceRow(int command, SettingRangeId range) {
    SettingsRow row{kRowArrowChoice, u"", command};
    row.range = range;
    return row;
}

SettingsRow ListRow(int command) { return SettingsRow{kRowList, u"", command}; }

// ---- The page ------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CSettingsPage, CBaseDialog)

BEGIN_MESSAGE_MAP(CSettingsPage, CBaseDialog)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CSettingsPage::CSettingsPage(const SettingsPageLayout& layout, CWnd* parent)
    : CBaseDialog(layout.templateId, parent), layout_(layout) {}

CSettingsPage::~CSettingsPage() = default;

// The one place that picks what rows read and write. Null without an owner, which callers must
// test for.
ReadingSettings* CSettingsPage::Settings() {
    if (!owner) return nullptr;
    return layout_.handBack == kEditPrivateCopy ? &copy : &owner->GetSettings();
}

namespace {

std::unique_ptr<IUIItem> MakeItem(const SettingsRow& row) {
    switch (row.kind) {
    case kRowHeading: {
        auto heading = std::make_unique<CCaptionItem>();
        heading->SetTitle(row.caption);
        return heading;
    }
    case kRowSlider: {
        auto slider = std::make_unique<CCaptionSliderItem>();
        slider->SetCaption(row.caption);
        return slider;
    }
    case kRowArrowChoice: return std::make_unique<CArrowChoiceItem>();
    case kRowList: return std::make_unique<CListBoxItem>();
    // These three kinds share the text item made after the switch; they differ in arrow and check
    // mark.
    case kRowSubPage:
    case kRowSwitch:
    case kRowChoice: break;
    }
    auto text = std::make_unique<CTextItem>();
    text->SetCaption(row.caption);
    // Rows that only switch or show a value have no page behind them; a switch that
    // names its two states in words still opens nothing, but reads like a choice.
    bool arrow = row.kind == kRowSubPage || (row.kind == kRowSwitch && row.onText);
    text->ShowArrow(arrow);
    if (row.fixedText) text->SetValueText(row.fixedText);
    return text;
}

}  // namespace

// Adds the items from index first on to the scroll panel, in table order.
void CSettingsPage::BuildRows(size_t first) {
    int titleHeight = GetStdHeight(kStdHeightTitleRow);
    for (size_t i = first; i < layout_.rows.size(); ++i) {
        const SettingsRow& row = layout_.rows[i];
        // Height 0 asks AddStandardRow for its usual row height; headings and lists set their own.
        int height = 0;  // a settings row
        if (row.kind == kRowHeading) height = titleHeight;
        if (row.kind == kRowList) {
            // The rest of the page under the title row.
            RECT client;
            GetClientRect(&client);
            // With a client 320 high, a button bar of 40 and a title row of 30, the list gets 250.
            height = client.bottom - client.top - GetStdHeight(kStdHeightButtonBar) - titleHeight;
        }
        AddStandardRow(scroll, *items[i], row.command, height);
    }
}

BOOL CSettingsPage::OnInitDialog() {
    // The copy must be taken before UpdateItems reads it, and EndPage later writes it back as a
    // whole.
    if (layout_.handBack == kEditPrivateCopy && owner) copy = owner->GetSettings();
    items.clear();
    for (const SettingsRow& row : layout_.rows) items.push_back(MakeItem(row));

    // A page without a title whose first row is a heading uses that row as its title row. The test
    // for empty items comes before rows[0] is touched.
    bool headingOnTop = !layout_.title && !items.empty() && layout_.rows[0].kind == kRowHeading;
    if (layout_.title || headingOnTop) {
        // The cast holds because MakeItem creates a CCaptionItem for a heading row.
        CCaptionItem& top = headingOnTop ? static_cast<CCaptionItem&>(*items[0]) : title;
        const WCHAR* text = headingOnTop ? layout_.rows[0].caption : layout_.title;
        if (!BeginStandardPage(scroll, top, text)) return TRUE;
    } else {
        // A page without a title row: the panel alone above the button bar.
        InitFullScreenDialog(m_hWnd, SHIDIF_FULLSCREENNOMENUBAR);
        FitToScreen();
        RECT client;
        GetClientRect(&client);
        if (!scroll.Create(client, CScrollPanel::kControlId, this)) return TRUE;
        scroll.Move(0, 0, client.right, client.bottom - GetStdHeight(kStdHeightButtonBar));
    }
    // The heading at the top stands in for the title row and is in already.
    BuildRows(headingOnTop ? 1 : 0);

    if (!CreateStandardButtonBar(buttons, layout_.buttonBarId)) return TRUE;
    for (int i = 0; i < CButtonBarItem::kButtonCount; ++i) {
        const PageButton& button = layout_.buttons[i];
        if (button.text) buttons.bar.SetButton(i, button.text, button.command);
    }
    FillRows();
    UpdateItems();
    // A focusRow outside the table gives a null item here, not an access past the end.
    FinishStandardPage(scroll, &buttons, RowItem(size_t(layout_.focusRow)), layout_.scroll);
    return TRUE;
}

HBITMAP CSettingsPage::CreateSnapshot() { return RenderSnapshot(&scroll, &buttons, nullptr); }

void CSettingsPage::Relayout() { RelayoutStandardPage(&scroll, &buttons); }

void CSettingsPage::OnSize(UINT type, int cx, int cy) {
    Relayout();
    CBaseDialog::OnSize(type, cx, cy);
}

// An index of -1 cast to size_t becomes the largest value and fails the test, so a missed
// IndexOfCommand can be passed in directly and gives null.
IUIItem* CSettingsPage::RowItem(size_t index) const { return index < items.size() ? items[index].get() : nullptr; }

int CSettingsPage::IndexOfCommand(int command) const {
    for (size_t i = 0; i < layout_.rows.size(); ++i) {
        // Headings are skipped, as HeadingRow gives them no command of their own. If two rows
        // share a command, the first one wins.
        if (layout_.rows[i].kind != kRowHeading && layout_.rows[i].command == command) return int(i);
    }
    return -1;
}

CTextItem* CSettingsPage::TextRowOf(int command) const {
    // Null both for an unknown command and for a row whose item is of another type, so callers can
    // test one result.
    return dynamic_cast<CTextItem*>(RowItem(size_t(IndexOfCommand(command))));
}

CCaptionSliderItem* CSettingsPage::SliderRowOf(int command) const {
    return dynamic_cast<CCaptionSliderItem*>(RowItem(size_t(IndexOfCommand(command))));
}

CListBoxItem* CSettingsPage::ListRowOf(int command) const {
    return dynamic_cast<CListBoxItem*>(RowItem(size_t(IndexOfCommand(command))));
}

// ---- Values --------------------------------------------------------------------------

void CSettingsPage::UpdateRow(const SettingsRow& row, IUIItem* item, ReadingSettings& settings) {
    // Rows without a test keep the visibility and enabled state they have; only rows with one are
    // set anew on each update.
    if (row.shown) item->SetVisible(row.shown(settings));
    if (row.enabled) item->SetEnabled(row.enabled(settings));
    switch (row.kind) {
    case kRowSubPage:
        if (row.text) static_cast<CTextItem*>(item)->SetValueText(row.text(settings));
        break;
    case kRowSwitch: {
        auto* text = static_cast<CTextItem*>(item);
        bool on = row.IsOn(settings);
        // A switch with words for its states shows the word as its value; the others show the
        // switch mark.
        if (row.onText)
            text->SetValueText(on ? row.onText : row.offText);
        else
            text->SetCheckState(on ? kCheckSwitchOn : kCheckSwitchOff);
        break;
    }
    case kRowChoice:
        static_cast<CTextItem*>(item)->SetCheckState(row.IsOn(settings) ? kCheckChoice : kCheckNone);
        break;
    case kRowSlider: {
        auto* slider = static_cast<CCaptionSliderItem*>(item);
        const IntRange& range = row.GetRange(settings);
        // A slider row must have a number, which is read here without a test; SliderRow sets it.
        int stored = row.number(settings);
        slider->SetRange(range.min, range.max);
        slider->SetValue(stored);  // drawn clamped; the text shows what is stored
        slider->SetValueText(row.text ? row.text(settings) : FormatWide(u"%ld", LONG(stored)));
        break;
    }
    case kRowArrowChoice: {
        const IntRange& range = row.GetRange(settings);
        static_cast<CArrowChoiceItem*>(item)->SetRange(range.min, range.max);
        break;
    }
    case kRowHeading:
    case kRowList: break;
    }
}

// Refreshes the whole table, since one setting can affect the text, visibility or state of several
// rows. The items must have been made already, as they are indexed alongside the rows.
void CSettingsPage::UpdateItems() {
    ReadingSettings* settings = Settings();
    if (!settings) return;
    for (size_t i = 0; i < layout_.rows.size(); ++i) UpdateRow(layout_.rows[i], items[i].get(), *settings);
    if (scroll.m_hWnd) scroll.Invalidate(TRUE);
    if (buttons.m_hWnd) buttons.Invalidate(TRUE);
}

// ---- Commands ------------------------------------------------------------------------

bool CSettingsPage::OnOwnCommand(int) { return false; }

void CSettingsPage::OnRowChanged(const SettingsRow&) {}

void CSettingsPage::EndPage() {
    // The private copy reaches the engine only here. A page that closes without EndPage drops its
    // changes.
    if (layout_.handBack == kEditPrivateCopy && owner) owner->ApplyReadingSettings(copy);
    OnOK();
}

bool CSettingsPage::RunButton(int command) {
    for (const PageButton& button : layout_.buttons) {
        // Buttons with kButtonOwnCommand are passed over: their command belongs to OnOwnCommand,
        // which has had its turn before.
        if (!button.text || button.command != command || button.action == kButtonOwnCommand) continue;
        // The parent is noted before EndPage closes this page, because it is needed afterwards.
        CWnd* parent = m_pParentWnd;
        EndPage();
        // The parent's IDOK is posted, not sent, so this handler returns before the parent begins
        // to close.
        if (button.action == kButtonEndsPageAndParent && parent && parent->m_hWnd)
            ::PostMessageW(parent->m_hWnd, WM_COMMAND, IDOK, 0);
        return true;
    }
    return false;
}

bool CSettingsPage::RunRow(const SettingsRow& row, IUIItem* item) {
    // A launcher decides before the kind does: such a row opens its page and changes no setting
    // here, and it works without Settings().
    if (row.open) {
        row.open(owner, this);
        // The page may have turned the screen.
        FitToScreen();
        return true;
    }
    ReadingSettings* settings = Settings();
    if (!settings) return false;
    switch (row.kind) {
    case kRowSwitch:
        // flag and number return references into the settings, so assigning to the call stores the
        // value. A number of 0 becomes 1 and any other becomes 0.
        if (row.flag)
            row.flag(*settings) = !row.flag(*settings);
        else
            row.number(*settings) = row.number(*settings) ? 0 : 1;
        break;
    case kRowChoice: row.number(*settings) = row.value; break;
    case kRowSlider: row.number(*settings) = static_cast<CCaptionSliderItem*>(item)->GetValue(); break;
    case kRowHeading:
    case kRowSubPage:
    case kRowArrowChoice:
    case kRowList: return false;
    }
    // Called after the new value is stored, so a derived page reads the changed settings. Kinds
    // that store nothing have returned false before this.
    OnRowChanged(row);
    return true;
}

// The order lets a derived page take over a command that a button or row also carries. After a
// button has ended the page there is nothing left to refresh.
void CSettingsPage::OnPageCommand(UINT id) {
    int command = int(id);
    if (!OnOwnCommand(command)) {
        if (RunButton(command)) return;
        int index = IndexOfCommand(command);
        if (index >= 0) RunRow(layout_.rows[size_t(index)], items[size_t(index)].get());
    }
    // All rows are refreshed, not just the one tapped: choosing the row of value 2 must also clear
    // the mark on the row of value 1.
    UpdateItems();
}
