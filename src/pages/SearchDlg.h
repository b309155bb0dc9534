#pragma once
// The full-text search bar: a strip at the bottom of the screen with a text box and up
// to four drawn buttons (search, previous, next, close) over the page being read. The
// search runs in a private engine of its own on the same book; the book shown is only
// moved to each hit and highlighted there. On closing it offers to go back to where
// reading was.

#include <string>
#include <vector>

#include "books/BookEntry.h"
#include "controls/BaseDialog.h"
#include "platform/afx/Edit.h"

class CWinCEReaderEngine;

constexpr UINT kSearchEditId = 1046;

// The drawn buttons, by zone number.
enum SearchZone { kZoneNone = -1, kZoneSearch = 0, kZonePrevious = 1, kZoneNext = 2, kZoneClose = 3 };

// The first hit of text from start in the book at path, found by the private engine
// (which opens the book unless it holds it already).
bool FindPrivately(CWinCEReaderEngine& searcher, const std::u16string& path, DWORD start, const std::u16string& text,
                   DWORD& found, DWORD& length);

class CSearchDlg : public CBaseDialog {
    DECLARE_DYNAMIC(CSearchDlg)

public:
    explicit CSearchDlg(CWnd* parent);
    ~CSearchDlg() override;

    BOOL OnInitDialog() override;
    // Closes, then asks whether to go back when the book was moved.
    void OnOK() override;
    void OnCancel() override;
    bool OnActivateHook(bool active) override;
    // Enter searches, or steps to the next hit of the text searched last.
    bool OnKeyUpHook(UINT vk) override;
    void Relayout() override;
    HBITMAP CreateSnapshot() override { return nullptr; }

    void Search();
    void Previous();
    void Next();
    // Reads the text box and works out which buttons show.
    void RefreshState();

    // An empty rectangle for a button that is not shown.
    const RECT& GetZoneRect(int zone) const { return zones[zone]; }
    const RECT& GetFrameRect() const { return frameRect; }
    const std::vector<DWORD>& GetHits() const { return hits; }
    unsigned GetCurrentHit() const { return currentHit; }
    bool HasText() const { return hasText; }
    bool IsNextAvailable() const { return nextAvailable; }
    bool IsPreviousAvailable() const { return previousAvailable; }
    const BookEntry& GetPositionBefore() const { return positionBefore; }
    CEdit& Edit() { return edit; }
    CWinCEReaderEngine* GetSearchEngine() const { return searcher; }

    // Set by the launcher.
    int barHeight = 0;

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnEditChange();
    afx_msg void OnEditSetFocus();
    afx_msg void OnEditKillFocus();
    DECLARE_MESSAGE_MAP()

    void ComputeZones(const RECT& client);
    int ZoneAt(POINT pt) const;
    void RunZone(int zone);
    void Draw(HDC dc, const RECT& client);
    // Moves the book to the hit and highlights it.
    void ShowHit(DWORD position);
    void CloseSearchDocument();
    bool Find(bool fromStart, DWORD start, DWORD& found, DWORD& length);

    std::u16string searchText;
    CEdit edit;
    RECT zones[4]{};
    RECT frameRect{0, 0, 0, 0};
    bool hasText = false;
    bool nextAvailable = false;
    bool previousAvailable = false;
    HFONT editFont = nullptr;
    BookEntry positionBefore;
    std::vector<DWORD> hits;
    unsigned currentHit = 0;
    DWORD lastLength = 0;
    bool moreHits = false;
    int editHeight = 0;
    int pressedZone = kZoneNone;
    CWinCEReaderEngine* searcher;  // owned
    HIMC inputContext = nullptr;
    // The text of the last search, which Enter continues.
    std::u16string searchedText;
};
