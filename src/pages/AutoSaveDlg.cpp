/*
 * Offers the automatic save intervals as a list with one entry per minute value in the setting's
 * range. FillRows stores each value as its entry's data, UpdateItems finds the entry that matches
 * the record, and OnOwnCommand writes the chosen entry's value back. The record has to be set
 * before the page runs.
 */
#include "pages/AutoSaveDlg.h"

#include "controls/ListBoxItem.h"
#include "engine/ReaderEngine.h"
#include "pages/PageLaunchers.h"
#include "platform/afx/WideFormat.h"

namespace {

constexpr int kListCommand = 2000;

}  // namespace

std::u16string AutoSaveText(int minutes) {
    return minutes == 0 ? u"关闭" : FormatWide(u"%ld分钟", LONG(minutes));
}

IMPLEMENT_DYNAMIC(CAutoSaveDlg, CSettingsPage)

BEGIN_MESSAGE_MAP(CAutoSaveDlg, CSettingsPage)
    ON_COMMAND_RANGE(IDOK, IDOK, &CAutoSaveDlg::OnPageCommand)
    ON_COMMAND_RANGE(kListCommand, kListCommand, &CAutoSaveDlg::OnPageCommand)
END_MESSAGE_MAP()

const SettingsPageLayout& CAutoSaveDlg::PageLayout() {
    static const SettingsPageLayout layout{
        kPageTemplate204,
        u"定时保存设置",
        {ListRow(kListCommand)},
        {PageButton{u"返 回", IDOK}},
        CBaseDialog::kScrollAsItIs,
        0,
        kEditInPlace,
        CToolbarPanel::kSecondControlId,
    };
    return layout;
}

CAutoSaveDlg::CAutoSaveDlg(CWnd* parent) : CSettingsPage(PageLayout(), parent) {}

void CAutoSaveDlg::FillRows() {
    CListBoxItem* list = ListRowOf(kListCommand);
    const IntRange& minutes = GetSettingRange(kRangeAutoSaveMinutes);
    for (int value = minutes.min; value <= minutes.max; ++value) list->AddEntry(AutoSaveText(value), u"", DWORD_PTR(value), -1);
}

void CAutoSaveDlg::UpdateItems() {
    if (!edited) return;
    CListBoxItem* list = ListRowOf(kListCommand);
    // Entries are matched by value, not by index, so the range need not start at 0. A value
    // outside the list leaves -1, nothing selected.
    int selection = -1;
    for (int i = 0; i < list->GetCount(); ++i) {
        if (int(list->GetEntry(i)->data) == edited->AutoSaveSeconds) selection = i;
    }
    list->SetSelection(selection);
    CSettingsPage::UpdateItems();
}

bool CAutoSaveDlg::OnOwnCommand(int command) {
    if (command != kListCommand) return false;
    CListBoxItem* list = ListRowOf(kListCommand);
    const ListEntry* chosen = list->GetEntry(list->GetSelection());
    // The stored number is the entry's minute value, despite the field's name: choosing "5分钟"
    // stores 5.
    if (edited && chosen) edited->AutoSaveSeconds = int(chosen->data);
    return true;
}

int ShowAutoSaveDlg(CReaderEngine* engine, CWnd* parent) {
    CAutoSaveDlg page(parent);
    // Without an engine the record is null; the page then selects nothing and changes nothing.
    page.SetSettings(engine ? &engine->GetSettings() : nullptr);
    SetDialogOwner(&page, engine);
    return static_cast<int>(page.DoModal());
}
