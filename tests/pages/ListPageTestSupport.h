#pragma once
// What the list-page tests share beyond the page tests' fixture: a record of a list
// page's rows as the reader sees them (text, icon, selection, scroll offset, title),
// empty files and folders on the card, and where a row lies on the screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pages/ListPageDlg.h"
#include "pages/PagesTestSupport.h"

namespace qmtest {

struct ListRow {
    std::u16string text;
    int icon;
    bool operator==(const ListRow& o) const { return text == o.text && icon == o.icon; }
};

inline std::ostream& operator<<(std::ostream& os, const ListRow& row) {
    return os << Utf16ToUtf8(row.text) << "/" << row.icon;
}

// What a list page showed at one moment.
struct ListPageState {
    std::vector<ListRow> rows;
    int selection = -2;
    bool listFocused = false;
    int scrollOffset = -1;
    std::u16string title;
    bool rowVisible = false;  // the selected row's top is in view
};

inline ListPageState StateOf(CListPageDlg* page) {
    ListPageState state;
    if (!page) return state;
    CListBoxItem& list = page->GetList();
    for (int i = 0; i < list.GetCount(); ++i) state.rows.push_back({list.GetEntry(i)->text, list.GetEntry(i)->icon});
    state.selection = list.GetSelection();
    state.listFocused = page->GetListPanel().GetFocusItem() == &list;
    state.scrollOffset = page->GetListPanel().GetScrollPos();
    state.title = page->GetTitleText();
    RECT row;
    if (list.GetEntryRect(state.selection, &row)) state.rowVisible = page->GetListPanel().IsContentYVisible(row.top);
    return state;
}

inline std::vector<std::u16string> RowTexts(const ListPageState& state) {
    std::vector<std::u16string> texts;
    for (const ListRow& row : state.rows) texts.push_back(row.text);
    return texts;
}

class ListPageTest : public PageTest {
protected:
    using PageTest::OnCard;
    // An empty file on the card; its device path.
    std::u16string OnCard(const std::string& name) { return PageTest::OnCard(name, ""); }
    void FolderOnCard(const std::string& name) { std::filesystem::create_directories(card.File(name)); }
    // The device path of a file or folder on the card ("" for the card).
    static std::u16string Device(const std::string& name) {
        std::u16string path = u"\\Storage Card";
        if (!name.empty()) path += u"\\" + Utf8ToUtf16(name);
        for (char16_t& c : path)
            if (c == u'/') c = u'\\';
        return path;
    }
    // The centre of a row of the list on the screen.
    template <class Page>
    static POINT RowPoint(int index) {
        Page* page = Current<Page>();
        RECT row{}, panel{};
        page->GetList().GetEntryRect(index, &row);
        page->GetListPanel().GetWindowRect(&panel);
        int y = panel.top + (row.top + row.bottom) / 2 - page->GetListPanel().GetScrollPos();
        return POINT{panel.left + 40, y};
    }
};

}  // namespace qmtest
