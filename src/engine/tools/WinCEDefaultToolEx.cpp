/*
 * Adds a long press that keeps turning pages, and a choice for links on pictures. OnPenDown starts
 * a one-shot timer and OnPenUp stops it; if it fires first, OnLongPress runs its own message loop
 * until the pen lifts or the book changes. The timer callback finds its tool through
 * g_longPressTool, so one tool at a time can wait for a press. Code that has served messages
 * checks DocumentIsCurrent before it touches the book again.
 */
#include "engine/tools/WinCEDefaultToolEx.h"

#include <vector>

#include "books/ChmBook.h"
#include "engine/EngineServices.h"
#include "engine/ReaderEngine.h"
#include "engine/document/TextDocumentBase.h"
#include "graphics/FramePacer.h"
#include "platform/afx/Wnd.h"
#include "platform/win/WinUser.h"

namespace {

// The tool whose long-press timer runs: a window-less timer's callback has no other
// way to find it.
CWinCEDefaultToolEx* g_longPressTool = nullptr;

enum PictureLinkChoice { kViewPicture = 1, kFollowLink = 2, kGiveUp = 3 };

}  // namespace

CWinCEDefaultToolEx::~CWinCEDefaultToolEx() {
    KillLongPressTimer();
    // Without this a later callback would reach a destroyed tool.
    if (g_longPressTool == this) g_longPressTool = nullptr;
}

void CWinCEDefaultToolEx::KillLongPressTimer() {
    if (timerId_) KillTimer(nullptr, timerId_);
    timerId_ = 0;
}

void CWinCEDefaultToolEx::OnPenDown(UINT flags, int x, int y) {
    CWinCEDefaultTool::OnPenDown(flags, x, y);
    if (g_longPressTool && g_longPressTool != this) g_longPressTool->KillLongPressTimer();
    KillLongPressTimer();
    g_longPressTool = this;
    // A timer without a window gets its id from the system, so the returned one must be kept for
    // KillTimer and for the check in the callback.
    timerId_ = SetTimer(nullptr, 0, kLongPressMs, LongPressTimerProc);
}

void CWinCEDefaultToolEx::OnPenUp(UINT flags, int x, int y) {
    // Stopped before the tap is handled: a link's menu serves messages while the state is still
    // kPressed, and the timer would start a long press in the middle of it.
    KillLongPressTimer();
    CWinCEDefaultTool::OnPenUp(flags, x, y);
}

void CALLBACK CWinCEDefaultToolEx::LongPressTimerProc(HWND, UINT, UINT_PTR id, DWORD) {
    // Windows timers repeat until killed.
    KillTimer(nullptr, id);
    CWinCEDefaultToolEx* tool = g_longPressTool;
    // A timer message already queued outlives KillTimer; its id no longer matches and it is
    // dropped.
    if (!tool || tool->timerId_ != id) return;
    tool->timerId_ = 0;
    tool->OnLongPressTimer();
}

void CWinCEDefaultToolEx::OnLongPressTimer() {
    CReaderEngine* engine = Engine();
    if (!engine || !DocumentIsCurrent() || state_ != kPressed || !WithinTapTolerance(lastX_, lastY_, 1.0)) return;
    // The timer does not come through the engine: the press keeps its document alive
    // itself, whatever the pages it turns open or close.
    CReaderEngine::DocumentCall call(engine);
    OnLongPress(lastX_, lastY_);
}

void CWinCEDefaultToolEx::OnLongPress(int x, int y) {
    // This state makes OnPenMove ignore the pen and keeps TapNextPage from going on to the next
    // file.
    state_ = kLongPress;
    int column = 0, row = 0;
    GetZones(x, y, column, row);
    // The middle row and points outside the view skip the loop; the press then just ends, and
    // lifting the pen does nothing.
    while (row == 1 || row == 3) {
        MSG msg;
        if (PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            // Only peeked at, so it stays queued for the outer message loop to end on.
            if (msg.message == WM_QUIT) break;
            if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONDOWN || msg.message == WM_LBUTTONUP) {
                // Pen messages are taken out here and not dispatched. A move is thrown away, while
                // a button message ends the press.
                PeekMessageW(&msg, nullptr, msg.message, msg.message, PM_REMOVE);
                if (msg.message == WM_MOUSEMOVE) continue;
                break;
            }
            AfxPumpMessage();
        } else {
            CTextDocumentBase* text = TextDocument();
            // Nothing to turn to in that direction: wait for the pen.
            if (!text || (row == 3 ? text->IsAtEnd() : text->IsAtStart())) {
                // Sleeps until a message arrives; going round without it would keep the processor
                // busy.
                WaitMessage();
                continue;
            }
            FramePacer pacer(kRepeatMs);
            // If text is scrolling by itself, the first round only stops it and the following ones
            // turn pages.
            if (!TapIsUsedUp(column, row)) TapRow(row);
        }
        // What was served or turned opened another book: the press is over.
        if (!DocumentIsCurrent()) break;
    }
    Reset();
}

void CWinCEDefaultToolEx::OnLinkTap(const LinkRecord& link) {
    CReaderEngine* engine = Engine();
    if (!engine) return;
    if (!link.image) {
        engine->FollowLink(&link);
        return;
    }
    // A picture with a target needs a choice; one without goes straight to the preview.
    if (!link.target.empty()) {
        engine->Invalidate(false, nullptr);
        const std::vector<PopupMenuItem> rows = {
            {u"浏览图片", kMenuRowNormal, kViewPicture},
            {u"打开链接", kMenuRowNormal, kFollowLink},
            {u"放弃返回", kMenuRowCancel, kGiveUp},
        };
        auto show = GetEngineServices().ShowPopupMenu;
        // Without a menu service the choice counts as giving up, and neither the link nor the
        // picture opens.
        int choice = show ? show(rows, 0) : kGiveUp;
        // The menu served messages: the link belongs to a book that may be gone.
        if (!DocumentIsCurrent()) return;
        if (choice == kFollowLink) {
            engine->FollowLink(&link);
            return;
        }
        if (choice != kViewPicture) return;
    }
    PreviewLinkedPicture(link);
}

void CWinCEDefaultToolEx::PreviewLinkedPicture(const LinkRecord& link) {
    CTextDocumentBase* text = TextDocument();
    CReaderEngine* engine = Engine();
    auto* chm = text ? dynamic_cast<CChmBook*>(text->GetBook()) : nullptr;
    // Only a CHM book can supply the picture, and it must have loaded before the preview is shown.
    if (!chm || !link.image || !chm->LoadLinkedImage(*link.image)) return;
    RECT view = engine->GetSettings().viewLayout.view;
    if (auto show = GetEngineServices().ShowImagePreview) show(engine, link.image, &view, nullptr);
}
