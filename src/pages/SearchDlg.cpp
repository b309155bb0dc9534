/*
 * Runs the search bar: reads the text box, finds hits in a second engine and moves the owner's
 * book to them. Search starts a new list of hits, Next walks that list and extends it from the
 * private document, and Previous only walks back. RefreshState turns text, hits and moreHits into
 * the set of visible buttons and lays the bar out again, so it follows each change of those. The
 * launcher must set the owner view and barHeight before DoModal, as OnInitDialog uses both.
 */
#include "pages/SearchDlg.h"

#include "controls/FeedbackWnd.h"
#include "controls/InputPanel.h"
#include "controls/MsgBoxWnd.h"
#include "controls/ScreenMetrics.h"
#include "engine/LocalFileProvider.h"
#include "engine/ReaderFunction.h"
#include "engine/WinCEReaderEngine.h"
#include "engine/document/TextDocumentBase.h"
#include "graphics/MemoryDC.h"
#include "graphics/UIStyle.h"
#include "pages/PageLaunchers.h"
#include "pages/PageTemplates.h"
#include "pages/PageSupport.h"
#include "platform/afx/DC.h"
#include "platform/shell/Shell.h"

namespace {

const WCHAR kSearchingText[] = u"查询进行中，请稍等.....";

// The reader function whose toolbar icon each zone shows: "previous" the back arrow,
// "next" the forward arrow.
const int kZoneIcons[4] = {kFnSearch, kFnNavigateToPrevious, kFnNavigateToNext, kFnExit};

bool IsEmptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// The side of the skin's square toolbar icons.
int ToolbarIconSide() {
    CSkinElement* icon = GetCurrentUIStyle()->GetToolbarIcon(kFnExit);
    return icon && icon->IsLoaded() ? icon->GetImage()->height : 0;
}

}  // namespace

IMPLEMENT_DYNAMIC(CSearchDlg, CBaseDialog)

BEGIN_MESSAGE_MAP(CSearchDlg, CBaseDialog)
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_EN_CHANGE(kSearchEditId, &CSearchDlg::OnEditChange)
    ON_EN_SETFOCUS(kSearchEditId, &CSearchDlg::OnEditSetFocus)
    ON_EN_KILLFOCUS(kSearchEditId, &CSearchDlg::OnEditKillFocus)
END_MESSAGE_MAP()

CSearchDlg::CSearchDlg(CWnd* parent)
    : CBaseDialog(kPageTemplate208, parent), searcher(new CWinCEReaderEngine(new CLocalFileProvider())) {}

CSearchDlg::~CSearchDlg() {
    delete searcher;
    if (editFont) DeleteObject(editFont);
}

BOOL CSearchDlg::OnInitDialog() {
    InitFullScreenDialog(m_hWnd, SHIDIF_SIZEDLG);
    edit.Attach(::GetDlgItem(m_hWnd, kSearchEditId));
    editHeight = ScaleY(15);
    if (edit.m_hWnd) {
        CClientDC dc(this);
        editFont = CreateSizedFont(dc.m_hDC, GetStdHeight(kStdHeightUIFont));
        edit.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(editFont), TRUE);
    }
    RECT screen;
    GetScreenRect(&screen);
    // The bar sits on the lower edge of the screen: with a screen from 0 to 320 and a barHeight of
    // 40 its top is at 280.
    MoveWindow(0, screen.top + (screen.bottom - screen.top) - barHeight, screen.right - screen.left, barHeight, TRUE);
    if (edit.m_hWnd) edit.SetFocus();
    RefreshState();
    CReaderEngine* engine = GetOwnerView();
    // Taken before a search can move the book; OnOK compares with it and can go back to it.
    if (engine && engine->HasDocument()) engine->GetDocument()->GetCurrentEntry(positionBefore);
    // The focus is placed here, not by the dialog.
    return FALSE;
}

// ---- State and layout ----------------------------------------------------------------

void CSearchDlg::RefreshState() {
    CString text;
    if (edit.m_hWnd) edit.GetWindowText(text);
    searchText = std::u16string(text.GetString(), size_t(text.GetLength()));
    hasText = !searchText.empty();
    // Written as currentHit + 1 rather than size() - 1, which would wrap round on an empty list.
    // With three hits and currentHit 2, 3 < 3 fails and moreHits decides.
    nextAvailable = hasText && (size_t(currentHit) + 1 < hits.size() || moreHits);
    previousAvailable = hasText && currentHit != 0;
    Relayout();
    if (m_hWnd) Invalidate(TRUE);
}

// Places the buttons from the right edge inwards; one that is not present gets an empty rectangle
// and takes no room. With a client 480 wide, side 32 and gap 5, close spans 443 to 475 and next
// 406 to 438; without next, previous would take 406 to 438.
void CSearchDlg::ComputeZones(const RECT& client) {
    int side = ToolbarIconSide();
    int gap = ScaleX(5);
    int height = client.bottom - client.top;
    int top = client.top, bottom = client.bottom;
    // Icons lower than the bar are centred in it; otherwise the zone takes the bar's full height.
    if (side < height) {
        top = client.top + (height - side) / 2;
        bottom = top + side;
    }
    const bool present[4] = {hasText, previousAvailable, nextAvailable, true};
    int right = client.right - gap;
    for (int zone : {kZoneClose, kZoneNext, kZonePrevious, kZoneSearch}) {
        if (!present[zone]) {
            zones[zone] = RECT{0, 0, 0, 0};
            continue;
        }
        zones[zone] = RECT{right - side, top, right, bottom};
        right -= side + gap;
    }
}

void CSearchDlg::Relayout() {
    if (!edit.m_hWnd) return;
    RECT client;
    GetClientRect(&client);
    ComputeZones(client);
    // The text box gets the width left of the leftmost visible button, so it grows and shrinks as
    // buttons come and go.
    int leftmost = client.right;
    for (const RECT& zone : zones)
        if (!IsEmptyRect(zone) && zone.left < leftmost) leftmost = zone.left;
    int margin = ScaleX(3);
    CSkinElement* frame = GetCurrentUIStyle()->GetEditBoxImage();
    int cx = 0, cy = 0;
    if (frame) frame->GetBorderSize(cx, cy);
    int left = frame ? frame->centre.left : 0;
    int topBorder = frame ? frame->centre.top : 0;
    // Frame and text box are centred together: the frame is cy higher and cx wider than the box,
    // which is shifted inside it by the frame's left and top border.
    int y0 = (client.bottom - client.top - editHeight - cy) / 2;
    edit.MoveWindow(margin + left, y0 + topBorder, leftmost - 2 * margin - cx, editHeight, TRUE);
    frameRect = RECT{margin, y0, leftmost - margin, y0 + editHeight + cy};
}

// ---- Drawing and the pen ---------------------------------------------------------------

BOOL CSearchDlg::OnEraseBkgnd(CDC* dc) {
    RECT client;
    GetClientRect(&client);
    // The bar is composed in memory and copied in one step, so the half-drawn state never shows.
    // TRUE reports the background as done.
    CMemoryDC surface(dc->m_hDC, client.right - client.left, client.bottom - client.top, true);
    if (surface.IsEmpty()) return TRUE;
    Draw(surface.dc, client);
    BitBlt(dc->m_hDC, 0, 0, surface.width, surface.height, surface.dc, 0, 0, SRCCOPY);
    return TRUE;
}

void CSearchDlg::Draw(HDC dc, const RECT& client) {
    CUIStyle* style = GetCurrentUIStyle();
    style->GetReaderToolbarImage()->Draw(dc, client);
    for (int zone : {kZoneSearch, kZoneNext, kZonePrevious, kZoneClose}) {
        if (IsEmptyRect(zones[zone])) continue;
        int function = kZoneIcons[zone];
        CSkinElement* icon = zone == pressedZone ? style->GetToolbarPressedIcon(function) : style->GetToolbarIcon(function);
        if (icon) icon->Draw(dc, zones[zone]);
    }
    if (CSkinElement* frame = style->GetEditBoxImage()) frame->Draw(dc, frameRect);
}

int CSearchDlg::ZoneAt(POINT pt) const {
    for (int zone : {kZoneClose, kZoneNext, kZonePrevious, kZoneSearch})
        if (!IsEmptyRect(zones[zone]) && PtInRect(&zones[zone], pt)) return zone;
    return kZoneNone;
}

void CSearchDlg::OnLButtonDown(UINT, CPoint point) {
    pressedZone = ZoneAt(POINT{point.x, point.y});
    Invalidate(TRUE);
    UpdateWindow();
}

void CSearchDlg::OnLButtonUp(UINT, CPoint point) {
    // The zone under the pen as it lifts is the one that runs; pressedZone only chooses the icon
    // drawn.
    int zone = ZoneAt(POINT{point.x, point.y});
    RunZone(zone);
    pressedZone = kZoneNone;
    // The close button ends the dialog inside RunZone, so the window may be gone by now.
    if (m_hWnd && ::IsWindow(m_hWnd)) {
        Invalidate(TRUE);
        UpdateWindow();
    }
}

void CSearchDlg::RunZone(int zone) {
    switch (zone) {
        case kZoneSearch: Search(); break;
        case kZonePrevious: Previous(); break;
        case kZoneNext: Next(); break;
        case kZoneClose: OnOK(); break;
        default: break;
    }
}

bool CSearchDlg::OnKeyUpHook(UINT vk) {
    if (vk != VK_RETURN) return CBaseDialog::OnKeyUpHook(vk);
    // Brings searchText and nextAvailable up to date, as the choice between Next and Search rests
    // on both.
    RefreshState();
    // Searching again would find the hit on the page shown once more.
    if (searchText == searchedText && nextAvailable)
        Next();
    else
        Search();
    return true;
}

// ---- The text box ------------------------------------------------------------------------

void CSearchDlg::OnEditChange() { RefreshState(); }

void CSearchDlg::OnEditSetFocus() { RaiseInputPanelAboveBar(edit.m_hWnd, barHeight); }

void CSearchDlg::OnEditKillFocus() { SHSipPreference(edit.m_hWnd, SIP_FORCEDOWN); }

bool CSearchDlg::OnActivateHook(bool active) {
    bool result = CBaseDialog::OnActivateHook(active);
    SetInputMethodActive(m_hWnd, inputContext, active);
    return result;
}

// ---- Searching -----------------------------------------------------------------------------

bool CSearchDlg::Find(bool fromStart, DWORD start, DWORD& found, DWORD& length) {
    CFeedbackWndBase* wait = CreateFeedbackWnd();
    // The waiting window is optional: if it cannot be shown it is dropped and the search goes on
    // without it.
    if (wait && !wait->Show(kSearchingText)) {
        delete wait;
        wait = nullptr;
    }
    bool hit = false;
    // A first search goes through FindPrivately, which opens the book if needed. A continued one
    // ignores start and asks the document already open for its next hit.
    if (fromStart) {
        hit = FindPrivately(*searcher, OpenDocumentOf(GetOwnerView())->GetBookPath(), start, searchText, found, length);
    } else if (CTextDocumentBase* text = searcher->GetTextDocument()) {
        hit = text->FindNext(searchText.c_str(), int(searchText.size()), found, length);
    }
    // One hit is taken as a sign that another may follow. Next therefore stays available after the
    // newest hit until a search fails.
    moreHits = hit;
    if (wait) wait->Close(true);
    return hit;
}

void CSearchDlg::ShowHit(DWORD position) {
    CReaderEngine* engine = GetOwnerView();
    if (!engine) return;
    BookEntry place;
    place.position = int(position);
    engine->GoToPosition(place);
    // The highlight ends at position + lastLength, so callers store the length of a new hit before
    // they call this.
    if (CTextDocumentBase* text = engine->GetTextDocument()) text->SetHighlight(position, position + lastLength);
}

void CSearchDlg::Search() {
    RefreshState();
    CReaderEngine* engine = GetOwnerView();
    if (searchText.empty() || !engine || !engine->HasDocument()) return;
    // The old hits go before the search, so a failed one leaves an empty list with currentHit 0
    // and moreHits false, which hides both Previous and Next.
    hits.clear();
    currentHit = 0;
    // Remembered even if nothing is found; OnKeyUpHook compares it with the box to tell a new text
    // from a repeated one.
    searchedText = searchText;
    // The search begins at the start of the book or at the reading position, as the setting says.
    DWORD start = engine->GetSettings().SearchFromBegin ? 0 : DWORD(engine->GetDocument()->GetPosition());
    DWORD found = 0, length = 0;
    if (Find(true, start, found, length)) {
        hits.push_back(found);
        lastLength = length;
        ShowHit(found);
        RefreshState();
    } else {
        RefreshState();
        ShowMessageBox(engine, u"没有查找到结果！", kMessageBoxOk);
    }
}

void CSearchDlg::Previous() {
    // At the first hit, or with no hits, nothing moves and just the buttons are refreshed.
    if (currentHit > 0 && size_t(currentHit) < hits.size()) {
        --currentHit;
        ShowHit(hits[currentHit]);
    }
    RefreshState();
}

// Hits already known are revisited without a search. With hits at 100 and 250 and currentHit 0,
// the first call shows 250; the second searches on, and a find at 400 is appended and becomes
// currentHit 2. If that search fails, the page stays at 250 and the button disappears.
void CSearchDlg::Next() {
    if (size_t(currentHit) + 1 < hits.size()) {
        ++currentHit;
        ShowHit(hits[currentHit]);
    } else if (searcher->HasDocument() && moreHits) {
        DWORD found = 0, length = 0;
        if (Find(false, 0, found, length)) {
            hits.push_back(found);
            lastLength = length;
            currentHit = unsigned(hits.size() - 1);
            ShowHit(found);
        }
    }
    RefreshState();
}

// ---- Leaving ---------------------------------------------------------------------------------

void CSearchDlg::CloseSearchDocument() {
    if (searcher->GetDocument()) searcher->CloseDocument(false);
}

void CSearchDlg::OnOK() {
    // The bar closes before the question is asked. The members remain usable, since ShowSearchDlg
    // keeps the page object until DoModal returns.
    CBaseDialog::OnOK();
    CloseSearchDocument();
    CReaderEngine* engine = GetOwnerView();
    BookEntry now;
    if (!engine || !engine->HasDocument() || !engine->GetDocument()->GetCurrentEntry(now)) return;
    // No question if the book stands where it stood when the bar opened, even if it was moved in
    // between.
    if (now.position == positionBefore.position) return;
    if (ShowMessageBox(engine, u"需要返回到查询前的阅读位置吗？", kMessageBoxYesNo) == IDYES)
        engine->GoToPosition(positionBefore);
}

// Leaves without the question, so the book stays at the place last shown.
void CSearchDlg::OnCancel() {
    CBaseDialog::OnCancel();
    CloseSearchDocument();
}

bool FindPrivately(CWinCEReaderEngine& searcher, const std::u16string& path, DWORD start, const std::u16string& text,
                   DWORD& found, DWORD& length) {
    CTextDocumentBase* document = searcher.GetTextDocument();
    // The copy open since the last search is the same book: opening it again would only
    // cost the time.
    if (!document || document->GetBookPath() != path) {
        // start serves twice when the book must be opened: as the place to open at and as the
        // point to search from.
        BookEntry at;
        at.position = int(start);
        if (!searcher.OpenBookAt(path.c_str(), &at)) return false;
        document = searcher.GetTextDocument();
    }
    // A book that opened but is not a text document yields a null pointer here and counts as no
    // hit.
    return document && document->FindFrom(start, text.c_str(), int(text.size()), found, length);
}

int ShowSearchDlg(CReaderEngine* engine, CWnd* parent) {
    // 2 is the value of IDCANCEL, so having no document looks like a cancelled page to the caller.
    if (!engine || !engine->HasDocument()) return 2;
    CSearchDlg page(parent);
    page.SetOwnerView(engine);
    page.barHeight = GetStdHeight(kStdHeightIconToolbar);
    return int(page.DoModal());
}
