#pragma once
// A list of rows, each with a text, an optional second line and an optional icon,
// stacked from the item's top with a pixel of gap after each. Pages fill it with their
// files, chapters, bookmarks or choices and act on the selected row.

#include <string>
#include <vector>

#include "controls/UIItem.h"

struct ListEntry {
    std::u16string text;
    std::u16string subText;  // may be empty: a one-line row
    DWORD_PTR data = 0;      // the page's own (an index, a pointer to its record)
    // The icon as an element number of the current style (UIElementId), so that it
    // survives a change of style; -1 for none.
    int icon = -1;
};

class CListBoxItem : public CUIItem {
public:
    void AddEntry(const std::u16string& text, const std::u16string& subText, DWORD_PTR data, int icon);
    void InsertEntryFirst(const std::u16string& text, const std::u16string& subText, DWORD_PTR data, int icon);
    // Leaves the selection at -1 when it no longer names a row.
    void RemoveEntry(int index);
    void RemoveAll();
    int GetCount() const { return static_cast<int>(entries.size()); }
    // Null outside the list.
    const ListEntry* GetEntry(int index) const;
    int GetSelection() const { return selection; }
    // An index outside the list clears the selection.
    void SetSelection(int index);
    // The row holding the point (content coordinates), or -1.
    int EntryFromPoint(int x, int y) const;
    bool GetEntryRect(int index, RECT* out) const;
    // Repaints the row when it is in view, otherwise asks the host to scroll to it.
    void EnsureVisible(int index);

    void Draw(HDC dc, const RECT* clip, int scrollY) override;
    // No enabled test: the whole list, however long.
    bool HitTest(POINT pt) override;
    // The own rectangle, reaching down to the last row when the rows are taller.
    void GetRect(RECT* out) override;
    void OnMouseDown(POINT pt) override { selection = EntryFromPoint(pt.x, pt.y); }
    void OnMouseUp(POINT pt) override { selection = EntryFromPoint(pt.x, pt.y); }
    // Enter sends the command when a row is selected.
    bool OnKeyUp(UINT vk) override;
    // Up and Down move the selection, or pick the first row in view when there is none.
    bool OnKeyDown(UINT vk) override;

protected:
    static int EntryHeight(const ListEntry& entry);
    int ContentHeight() const;
    void DrawEntry(HDC dc, const ListEntry& entry, RECT area, bool highlighted);

    std::vector<ListEntry> entries;
    int selection = -1;
};
