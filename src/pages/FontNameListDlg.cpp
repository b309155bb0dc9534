/*
 * Lists the font families and writes the chosen one straight into settings->textStyle.font.face.
 * OnInitDialog fills the list and selects the current font; OnListCommand copies the selected
 * entry's text back. settings must be set before the page runs, otherwise the list appears but
 * choosing has no effect.
 */
#include "pages/FontNameListDlg.h"

#include <deque>

#include "controls/ScreenMetrics.h"
#include "engine/ReadingSettings.h"
#include "graphics/UIStyle.h"
#include "pages/FontFamilies.h"
#include "platform/win/WideString.h"

IMPLEMENT_DYNAMIC(CFontNameListDlg, CBaseDialog)

BEGIN_MESSAGE_MAP(CFontNameListDlg, CBaseDialog)
    ON_COMMAND(CFontNameListDlg::kListCommand, &CFontNameListDlg::OnListCommand)
END_MESSAGE_MAP()

CFontNameListDlg::CFontNameListDlg(CWnd* parent) : CBaseDialog(kTemplate, parent) {}

BOOL CFontNameListDlg::OnInitDialog() {
    if (!BeginStandardPage(scroll, title, u"字体列表")) return TRUE;
    RECT client;
    GetClientRect(&client);
    // The list gets the height between the title row and the button bar.
    int listHeight = client.bottom - client.top - GetStdHeight(kStdHeightButtonBar) - GetStdHeight(kStdHeightTitleRow);
    AddStandardRow(scroll, list, kListCommand, listHeight);
    CreateStandardButtonBar(buttons, CToolbarPanel::kSecondControlId);
    buttons.bar.SetButton(0, u"返 回", IDOK);

    std::deque<std::u16string> families;
    ListFontFamilies(families);
    for (const std::u16string& family : families) {
        list.AddEntry(family, u"", 0, kElementFontIcon);
        // The entry just added is the last one, hence the count less one.
        if (settings && AsciiEqualNoCase(family, settings->textStyle.font.face)) list.SetSelection(list.GetCount() - 1);
    }
    FinishStandardPage(scroll, &buttons, &list, kLockAlways);
    // Nothing is selected when the current font is not installed, so there is nothing to scroll
    // to.
    if (list.GetSelection() >= 0) list.EnsureVisible(list.GetSelection());
    return TRUE;
}

void CFontNameListDlg::OnListCommand() {
    const ListEntry* entry = list.GetEntry(list.GetSelection());
    if (entry && settings) settings->textStyle.font.face = entry->text;
}

HBITMAP CFontNameListDlg::CreateSnapshot() { return RenderSnapshot(&scroll, &buttons, nullptr); }

void CFontNameListDlg::Relayout() { RelayoutStandardPage(&scroll, &buttons); }
