/*
 * Keeps a list of text rows, draws them and turns points and keys into a selected index. Row
 * positions are not stored: drawing, hit testing and scrolling each add up the row heights from
 * the item's top, so they must agree on the height and the one pixel gap. Those positions are
 * content coordinates, converted only when a row is drawn. The selection is either -1 or a row's
 * index.
 */
#include "controls/ListBoxItem.h"

#include "controls/ItemDrawing.h"
#include "controls/ScreenMetrics.h"
#include "graphics/UIStyle.h"
#include "platform/win/WinUser.h"

void CListBoxItem::AddEntry(const std::u16string& text, const std::u16string& subText, DWORD_PTR data, int icon) {
    entries.push_back(ListEntry{text, subText, data, icon});
}

void CListBoxItem::InsertEntryFirst(const std::u16string& text, const std::u16string& subText, DWORD_PTR data,
                                    int icon) {
    entries.insert(entries.begin(), ListEntry{text, subText, data, icon});
}

void CListBoxItem::RemoveEntry(int index) {
    if (index < 0 || index >= GetCount()) return;
    entries.erase(entries.begin() + index);
    // With five rows and the last selected, index 4 no longer exists after a removal and is
    // cleared.
    if (selection >= GetCount()) selection = -1;
}

void CListBoxItem::RemoveAll() {
    entries.clear();
    selection = -1;
}

const ListEntry* CListBoxItem::GetEntry(int index) const {
    return index >= 0 && index < GetCount() ? &entries[index] : nullptr;
}

void CListBoxItem::SetSelection(int index) { selection = index >= 0 && index < GetCount() ? index : -1; }

int CListBoxItem::EntryHeight(const ListEntry& entry) {
    return GetStdHeight(entry.subText.empty() ? kStdHeightListRow : kStdHeightListRowTwoLines);
}

int CListBoxItem::ContentHeight() const {
    int height = 0;
    // The gap after the last row counts too: rows of 40, 40 and 60 pixels give 143.
    for (const ListEntry& entry : entries) height += EntryHeight(entry) + 1;
    return height;
}

bool CListBoxItem::GetEntryRect(int index, RECT* out) const {
    if (index < 0 || index >= GetCount()) return false;
    int top = rect.top;
    for (int i = 0; i < index; ++i) top += EntryHeight(entries[i]) + 1;
    *out = RECT{rect.left, top, rect.right, top + EntryHeight(entries[index])};
    return true;
}

// The pixel between two rows belongs to neither. With rows 40 high from 0, y = 39 gives row 0, 40
// gives -1 and 41 gives row 1.
int CListBoxItem::EntryFromPoint(int x, int y) const {
    if (x < rect.left || x >= rect.right) return -1;
    int top = rect.top;
    for (int i = 0; i < GetCount(); ++i) {
        int bottom = top + EntryHeight(entries[i]);
        if (y >= top && y < bottom) return i;
        top = bottom + 1;
    }
    return -1;
}

void CListBoxItem::GetRect(RECT* out) {
    *out = rect;
    // Only the copy handed out grows; rect itself keeps the height that EnsureVisible takes for
    // the visible band.
    int content = ContentHeight();
    if (content > rect.bottom - rect.top) out->bottom = rect.top + content;
}

bool CListBoxItem::HitTest(POINT pt) {
    RECT r;
    GetRect(&r);
    return PtInRect(&r, pt);
}

void CListBoxItem::EnsureVisible(int index) {
    RECT e;
    if (!GetEntryRect(index, &e)) return;
    // The part of the content now in view, in the same coordinates as the row's rectangle.
    int bandTop = drawOffsetY + rect.top, bandBottom = drawOffsetY + rect.bottom;
    if (e.top >= bandTop && e.bottom <= bandBottom) {
        Invalidate(true);
    } else if (!host) {
        return;
    } else if (e.top >= bandTop) {
        // Brings the row's end to the band's end: for a list from 0 to 200 and a row ending at 286
        // this asks for 86, and an offset of 86 shows 86 to 286.
        host->ScrollTo(e.bottom + rect.top - rect.bottom);
    } else {
        host->ScrollTo(e.top);
    }
}

bool CListBoxItem::OnKeyUp(UINT vk) {
    if (vk != VK_RETURN) return false;
    if (selection >= 0) NotifyCommand();
    // Enter returns true even when no row is selected and no command is sent.
    return true;
}

bool CListBoxItem::OnKeyDown(UINT vk) {
    if (vk != VK_UP && vk != VK_DOWN) return false;
    if (selection < 0) {
        // One pixel below the top of the view, so that if the view starts on a gap the row after
        // it is found.
        int first = EntryFromPoint(10, drawOffsetY + rect.top + 1);
        if (first >= 0) {
            selection = first;
            focused = true;
            Invalidate(true);
        }
        return true;
    }
    if (vk == VK_UP && selection > 0) --selection;
    if (vk == VK_DOWN && selection < GetCount() - 1) ++selection;
    // Also runs when the selection is already at either end, which brings a row scrolled out of
    // view back.
    EnsureVisible(selection);
    return true;
}

void CListBoxItem::DrawEntry(HDC dc, const ListEntry& entry, RECT area, bool highlighted) {
    CUIStyle* style = GetCurrentUIStyle();
    RECT inner{area.left + ScaleX(5), area.top, area.right - ScaleX(5), area.bottom};
    if (highlighted) style->GetListHighlightImage()->Draw(dc, area);
    RECT textArea{inner.left, area.top, inner.right, area.bottom};
    CSkinElement* icon = style->GetElementById(entry.icon);
    if (icon->IsLoaded()) {
        int side = icon->GetImage()->height;
        // Centres the icon by its height, which serves as its width too: 32 pixels in a row of 60
        // start 14 below the top.
        int top = area.top + (area.bottom - area.top - side) / 2;
        icon->Draw(dc, RECT{inner.left, top, inner.left + side, top + side});
        textArea.left = inner.left + side + ScaleX(5);
    }
    RGBColour highlight = style->GetSettingsHighlightTextColour();
    if (!entry.subText.empty()) {
        int middle = (area.top + area.bottom) / 2;
        UINT oneLine = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
        DrawItemText(dc, entry.text, RECT{textArea.left, area.top, textArea.right, middle}, oneLine,
                     highlighted ? highlight : style->GetSettingsTextColour());
        DrawItemText(dc, entry.subText, RECT{textArea.left, middle + 1, textArea.right, area.bottom}, oneLine,
                     highlighted ? highlight : style->GetSettingsDescriptionTextColour());
    } else {
        // Measuring overwrites the rectangle it is given, so it works on a copy and textArea keeps
        // its full width.
        RECT measured = textArea;
        DrawTextW(dc, entry.text.c_str(), static_cast<int>(entry.text.size()), &measured,
                  DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        int height = measured.bottom - measured.top, room = textArea.bottom - textArea.top;
        // A text 16 high in a room of 40 moves down 12. A text taller than the row keeps the whole
        // area and is cut there.
        if (height <= room) {
            textArea.top += (room - height) / 2;
            textArea.bottom = textArea.top + height;
        }
        DrawItemText(dc, entry.text, textArea, DT_LEFT | DT_WORDBREAK | DT_END_ELLIPSIS,
                     highlighted ? highlight : style->GetSettingsTextColour());
    }
    // The second line falls on the pixel at area.bottom, which is the gap before the next row;
    // without the gap that row would paint over it.
    DrawSeparatorLines(dc, inner.left, inner.right, area.bottom);
}

void CListBoxItem::Draw(HDC dc, const RECT* clip, int scrollY) {
    if (!BeginDraw(clip, scrollY, false)) return;
    int top = rect.top;
    for (int i = 0; i < GetCount(); ++i) {
        RECT entryRect{rect.left, top, rect.right, top + EntryHeight(entries[i])};
        // Advanced before the clip test, so that skipped rows still push the later ones down.
        top = entryRect.bottom + 1;
        RECT overlap;
        if (clip && !IntersectRect(&overlap, &entryRect, clip)) {
            // Rows run downwards, so once one starts at or below the clip no later one can meet
            // it; a row above the clip is merely skipped.
            if (entryRect.top >= clip->bottom) break;
            continue;
        }
        DrawEntry(dc, entries[i], ToDrawing(entryRect), i == selection && focused);
    }
}
