/*
 * Ties window handles to CWnd objects and turns window messages into handler calls. A creation
 * hook leaves an object pending, the create observer subclasses the new window for it, and
 * AfxWndProc then finds the object by handle and runs WindowProc, which tries the message maps and
 * falls back to DefWindowProc. One CWndManager holds the handle maps, the pending object and the
 * message being handled, which Default reads again. WM_NCDESTROY, or failing that the destroy
 * observer, breaks the tie. The message pump and the modal loop build on the same handle lookup.
 */
#include "platform/afx/Wnd.h"

#include <memory>
#include <unordered_map>

#include "platform/afx/Button.h"
#include "platform/afx/Edit.h"
#include "platform/afx/Static.h"
#include "platform/afx/TreeCtrl.h"
#include "platform/afx/WinApp.h"
#include "platform/win/WindowManager.h"

// ---------------------------------------------------------------------------------
// Runtime classes and command targets

const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), nullptr};

// Compares descriptors by address, starting with the class itself, so a class counts as derived
// from itself. A null base gives false.
bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass) {
        if (c == base) return true;
    }
    return false;
}

const CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

bool CObject::IsKindOf(const CRuntimeClass* cls) const { return cls && GetRuntimeClass()->IsDerivedFrom(cls); }

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    // The null pfn ends the table for FindMessageEntry, and the null base function ends the chain
    // of maps.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

// Searches the most derived map first and then each base, so a derived entry hides a base entry
// for the same message. Code and id are compared for WM_COMMAND and WM_NOTIFY alone; otherwise the
// first entry with the message number wins. An entry for ids 100 to 109 takes 105 but not 110.
const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT message, UINT code, UINT id) const {
    bool ranged = message == WM_COMMAND || message == WM_NOTIFY;
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn; ++e) {
            if (e->nMessage != message) continue;
            if (!ranged || (e->nCode == code && id >= e->nID && id <= e->nLastID)) return e;
        }
    }
    return nullptr;
}

// TRUE means that an entry was found and called; the handler's result is not looked at. The call
// carries a zero lParam, so the handler gets the id and code but no control window.
BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void*, void*) {
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(WM_COMMAND, static_cast<UINT>(nCode), nID);
    if (!e) return FALSE;
    AFX_MSGCALL call{WM_COMMAND, MAKEWPARAM(nID, nCode), 0, nID, static_cast<UINT>(nCode), 0};
    e->pfn(this, call);
    return TRUE;
}

// ---------------------------------------------------------------------------------
// Window objects

class CWndManager {
public:
    static CWndManager& Instance() {
        // Allocated once and never deleted, so objects destroyed during program exit still find
        // the maps.
        static auto* m = new CWndManager();
        return *m;
    }

    // Objects attached to their windows. The pointers are not owned: removing an entry never
    // deletes the object.
    std::unordered_map<HWND, CWnd*> permanent;
    // Wrappers made by FromHandle. They are owned here and reused for as long as their window
    // exists.
    std::unordered_map<HWND, std::unique_ptr<CWnd>> temporary;
    // The object that the next created window attaches to; null outside a creation.
    CWnd* pendingCreate = nullptr;
    // The message AfxWndProc is delivering right now, kept for CWnd::Default.
    MSG current{};

    void Install() {
        if (installed_) return;
        // Set before the registrations, so that a nested call to Install returns at once.
        installed_ = true;
        // The standard controls the class library wraps exist before its first window,
        // so that dialog frames and Create can make them.
        AfxRegisterEditClass();
        AfxRegisterTreeViewClass();
        AfxRegisterStaticClass();
        AfxRegisterButtonClass();
        wm::SetCreateObserver([](HWND hwnd) { Instance().OnCreated(hwnd); });
        wm::SetDestroyObserver([](HWND hwnd) { Instance().OnDestroyed(hwnd); });
    }

    // Binds object and window both ways and keeps the former window procedure in m_pfnSuper, where
    // CWnd::DefWindowProc sends what the message map leaves.
    void Subclass(CWnd* w, HWND hwnd) {
        w->m_hWnd = hwnd;
        permanent[hwnd] = w;
        WNDPROC old = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_WNDPROC));
        // A window already on AfxWndProc must not get it as its super as well: DefWindowProc would
        // then call back into AfxWndProc without end.
        if (old != AfxWndProc) {
            w->m_pfnSuper = old;
            SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc));
        }
    }

private:
    void OnCreated(HWND hwnd) {
        CWnd* w = pendingCreate;
        // Cleared by the first window created, so that children which that window makes from its
        // own handlers do not attach to the same object.
        pendingCreate = nullptr;
        if (w) Subclass(w, hwnd);
    }

    void OnDestroyed(HWND hwnd) {
        auto temp = temporary.find(hwnd);
        if (temp != temporary.end()) {
            // The destructor destroys the window of an object that still has a handle; clearing it
            // first keeps the wrapper from destroying this window again.
            temp->second->m_hWnd = nullptr;
            temporary.erase(temp);
        }
        auto it = permanent.find(hwnd);
        // The usual case for an attached window: FinishDestroy has already removed the entry.
        if (it == permanent.end()) return;
        // The window went without its WM_NCDESTROY reaching the object.
        CWnd* w = it->second;
        permanent.erase(it);
        w->m_hWnd = nullptr;
    }

    bool installed_ = false;
};

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

CWnd::CWnd() { CWndManager::Instance().Install(); }

// After Detach the window is destroyed without its object, so neither the object's map handlers
// nor PostNcDestroy run on this path. Clean-up that depends on them needs DestroyWindow to be
// called while the object is still whole.
CWnd::~CWnd() {
    if (!m_hWnd) return;
    // Destroyed along with its object: detach first, so that no message reaches a
    // half-destroyed object.
    HWND hwnd = m_hWnd;
    if (CWndManager::Instance().permanent.count(hwnd)) Detach();
    ::DestroyWindow(hwnd);
}

// Gives null for a window that has just a temporary wrapper.
CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
    auto& map = CWndManager::Instance().permanent;
    auto it = map.find(hwnd);
    return it == map.end() ? nullptr : it->second;
}

// Prefers the attached object, then an earlier wrapper, and makes a new one last, so repeated
// calls give the same pointer. A wrapper is not subclassed: it can be used to call the window but
// receives none of its messages. Callers must not delete it or keep it beyond the life of the
// window.
CWnd* CWnd::FromHandle(HWND hwnd) {
    if (!hwnd || !::IsWindow(hwnd)) return nullptr;
    if (CWnd* w = FromHandlePermanent(hwnd)) return w;
    auto& temps = CWndManager::Instance().temporary;
    auto it = temps.find(hwnd);
    if (it != temps.end()) return it->second.get();
    auto wrapper = std::make_unique<CWnd>();
    wrapper->m_hWnd = hwnd;
    CWnd* raw = wrapper.get();
    temps[hwnd] = std::move(wrapper);
    return raw;
}

BOOL CWnd::Attach(HWND hwnd) {
    // Keeps the pairing one to one: an object that has a window, or a window that has an object,
    // is refused.
    if (m_hWnd || !wm::Local(hwnd) || FromHandlePermanent(hwnd)) return FALSE;
    CWndManager::Instance().temporary.erase(hwnd);
    CWndManager::Instance().Subclass(this, hwnd);
    return TRUE;
}

// Leaves the window alive and hands its handle to the caller. The former procedure goes back only
// if Subclass replaced one; without an entry in the map, AfxWndProc would treat the window as
// having no object.
HWND CWnd::Detach() {
    HWND hwnd = m_hWnd;
    if (!hwnd) return nullptr;
    CWndManager::Instance().permanent.erase(hwnd);
    if (m_pfnSuper && wm::Local(hwnd)) SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    m_hWnd = nullptr;
    return hwnd;
}

// Each call needs its AfxUnhookWindowCreate, also when creation fails, or the next unrelated
// window would attach to pWnd.
void AfxHookWindowCreate(CWnd* pWnd) {
    CWndManager::Instance().Install();
    CWndManager::Instance().pendingCreate = pWnd;
}

// Returns true when no object is left pending, which after a hook means that a window took it. In
// either case nothing stays pending.
bool AfxUnhookWindowCreate() {
    bool pending = CWndManager::Instance().pendingCreate != nullptr;
    CWndManager::Instance().pendingCreate = nullptr;
    return !pending;
}

namespace {
LRESULT CALLBACK DefaultClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

const WCHAR* DefaultClass() {
    static bool registered = false;
    if (!registered) {
        registered = true;
        WNDCLASSW wc{};
        // Without CS_DBLCLKS the window would receive no double-click messages.
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = DefaultClassProc;
        wc.lpszClassName = u"AfxWnd";
        RegisterClassW(&wc);
    }
    return u"AfxWnd";
}
}  // namespace

// Turns the rectangle's edges into position and size: left 10 and right 110 give x 10 and width
// 100. WS_CHILD is added whatever the caller passes, and the control id travels in the menu
// parameter, as CreateWindowExW expects for child windows.
BOOL CWnd::Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID) {
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)));
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
    // An object holds one window at a time; this also keeps the hook from overwriting a handle in
    // use.
    if (m_hWnd) return FALSE;
    AfxHookWindowCreate(this);
    HWND hwnd = ::CreateWindowExW(dwExStyle, lpszClassName ? lpszClassName : DefaultClass(), lpszWindowName,
                                  dwStyle, x, y, nWidth, nHeight, hWndParent, nIDorHMenu, nullptr, lpParam);
    AfxUnhookWindowCreate();
    // Checks the object's own handle too: if the window was destroyed or detached by a handler
    // during creation, m_hWnd no longer matches and the caller gets FALSE.
    return hwnd && m_hWnd == hwnd ? TRUE : FALSE;
}

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd) return FALSE;
    return ::DestroyWindow(m_hWnd);
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// A message with a map entry gets no default handling unless its handler asks for it through
// Default().
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
    return result;
}

namespace {

// The WM_CTLCOLOR* messages are numbered in a row, so a range test finds them.
bool IsColourQuestion(UINT message) { return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC; }

// Asks the control that asked its parent for colours (lParam) to answer itself.
bool ReflectColourQuestion(const CWnd* parent, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    CWnd* control = CWnd::FromHandlePermanent(reinterpret_cast<HWND>(lParam));
    // Some questions name the asking window itself, as WM_CTLCOLORDLG does for a dialog; there is
    // no child to reflect those to.
    if (!control || control == parent) return false;
    // The distance from WM_CTLCOLORMSGBOX is the CTLCOLOR_* kind: WM_CTLCOLOREDIT is one further
    // on and gives 1, CTLCOLOR_EDIT.
    AFX_CTLCOLOR question{control->m_hWnd, reinterpret_cast<HDC>(wParam), message - WM_CTLCOLORMSGBOX};
    LRESULT brush = 0;
    if (!control->OnWndMsg(WM_REFLECT_BASE + WM_CTLCOLOR, 0, reinterpret_cast<LPARAM>(&question), &brush) || !brush)
        return false;
    if (pResult) *pResult = brush;
    return true;
}

}  // namespace

// Reflection comes first, so a control's own brush beats the parent's map. pResult may be null and
// is written only when the message was handled; an unhandled message leaves it as it was.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (IsColourQuestion(message) && ReflectColourQuestion(this, message, wParam, lParam, pResult)) return TRUE;
    LRESULT result = 0;
    BOOL handled = FALSE;
    if (message == WM_COMMAND) {
        handled = OnCommand(wParam, lParam);
        result = handled ? 1 : 0;
    } else if (message == WM_NOTIFY) {
        // OnNotify reads the header straight away, so a null lParam has to be stopped here.
        handled = lParam && OnNotify(wParam, lParam, &result);
    } else if (const AFX_MSGMAP_ENTRY* e = FindMessageEntry(message, 0, 0)) {
        AFX_MSGCALL call{message, wParam, lParam, 0, 0, 0};
        e->pfn(this, call);
        result = call.result;
        handled = TRUE;
    }
    if (handled && pResult) *pResult = result;
    return handled;
}

// For a subclassed window the former procedure supplies the behaviour, such as that of a standard
// control; without one the system default does.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pfnSuper) return ::CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

// The low word is the id and the high word the notification code: wParam 0x03000065 gives id 101
// and code 0x300.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM) { return OnCmdMsg(LOWORD(wParam), HIWORD(wParam), nullptr, nullptr); }

// Matches on the code and sender id inside the header, not on wParam. The header must stay valid
// until the handler returns, since the handler receives the same pointer.
BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) {
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(WM_NOTIFY, header->code, static_cast<UINT>(header->idFrom));
    if (!e) return FALSE;
    AFX_MSGCALL call{WM_NOTIFY, 0, lParam, static_cast<UINT>(header->idFrom), header->code, 0};
    e->pfn(this, call);
    if (pResult) *pResult = call.result;
    return TRUE;
}

void CWnd::PostNcDestroy() {}

// Sends on the stored parameters, so changes a handler made to its own arguments have no effect
// here. Use it only while a message is being handled; at other times the stored message is all
// zeros.
LRESULT CWnd::Default() {
    const MSG& m = CWndManager::Instance().current;
    return DefWindowProc(m.message, m.wParam, m.lParam);
}

void CWnd::FinishDestroy() {
    HWND hwnd = m_hWnd;
    CWndManager::Instance().permanent.erase(hwnd);
    m_hWnd = nullptr;
    m_pfnSuper = nullptr;
    // A modal loop whose window is gone has nothing left to run for.
    if (m_nFlags & WF_CONTINUEMODAL) m_nFlags &= ~WF_CONTINUEMODAL;
    // This must stay the last step: an override may delete the object. With m_hWnd already null,
    // the destructor then leaves the window alone.
    PostNcDestroy();
}

LRESULT CALLBACK AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* w = CWnd::FromHandlePermanent(hwnd);
    if (!w) return DefWindowProcW(hwnd, message, wParam, lParam);
    CWndManager& m = CWndManager::Instance();
    // Messages nest when a handler sends another one. Restoring the outer message afterwards lets
    // that handler still call Default() for its own.
    MSG saved = m.current;
    m.current = MSG{hwnd, message, wParam, lParam, 0, {0, 0}};
    LRESULT result = w->WindowProc(message, wParam, lParam);
    m.current = saved;
    // The handle is looked up again because handling may have detached or deleted the object; w is
    // only compared until the map confirms that it is still attached.
    if (message == WM_NCDESTROY && CWnd::FromHandlePermanent(hwnd) == w) w->FinishDestroy();
    return result;
}

// GetParent gives the owner of an owned popup, so the walk also climbs from a dialog to the window
// behind it. The first TRUE ends it and keeps the message from being dispatched. A message without
// a window is offered to nobody.
BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
    for (HWND h = pMsg->hwnd; h; h = ::GetParent(h)) {
        CWnd* w = FromHandlePermanent(h);
        if (w && w->PreTranslateMessage(pMsg)) return TRUE;
        // Tested after the call, so hWndStop gets its turn too. A null hWndStop lets the walk go
        // on to the top.
        if (h == hWndStop) break;
    }
    return FALSE;
}

BOOL AfxPumpMessage() {
    MSG msg;
    if (!::GetMessageW(&msg, nullptr, 0, 0)) return FALSE;
    CWnd* main = AfxGetMainWnd();
    if (!CWnd::WalkPreTranslateTree(main ? main->m_hWnd : nullptr, &msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return TRUE;
}

// Sets WF_MODALLOOP itself but relies on WF_CONTINUEMODAL being set beforehand: with the base
// ContinueModal, the loop would otherwise end after its first message. Returns the result given to
// EndModalLoop, or -1 when WM_QUIT arrives.
int CWnd::RunModalLoop(DWORD dwFlags) {
    bool idle = true;
    // A window that is already visible needs no delayed showing.
    bool showOnIdle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
    m_nFlags |= WF_MODALLOOP;
    MSG msg;
    for (;;) {
        // PM_NOREMOVE only looks, leaving the message for the pump. Once the queue is empty, a
        // hidden window is shown, so it appears after the messages already waiting were handled;
        // then idle turns false and the pump below blocks for the next message.
        while (idle && !::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (showOnIdle && m_hWnd) {
                ::ShowWindow(m_hWnd, SW_SHOWNORMAL);
                ::UpdateWindow(m_hWnd);
                showOnIdle = false;
            }
            idle = false;
        }
        do {
            // This loop has taken WM_QUIT off the queue, so it is posted again for the outer loop
            // to end as well.
            if (!AfxPumpMessage()) {
                ::PostQuitMessage(0);
                m_nFlags &= ~WF_MODALLOOP;
                return -1;
            }
            // Checked after every message, so the loop ends without draining whatever else is
            // queued.
            if (!ContinueModal()) {
                m_nFlags &= ~WF_MODALLOOP;
                return m_nModalResult;
            }
            // Each handled message earns another idle phase once the queue runs empty.
            idle = true;
        } while (::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWnd::ContinueModal() { return (m_nFlags & WF_CONTINUEMODAL) ? TRUE : FALSE; }

// The result is stored on each call, so a later call before the loop returns replaces it. The
// wake-up is posted just once, when the flag goes from set to clear; without it the pump could go
// on blocking on an empty queue.
void CWnd::EndModalLoop(int nResult) {
    m_nModalResult = nResult;
    if (m_nFlags & WF_CONTINUEMODAL) {
        m_nFlags &= ~WF_CONTINUEMODAL;
        // Wakes the loop so that it sees it is over.
        ::PostMessageW(m_hWnd, WM_NULL, 0, 0);
    }
}

// ---------------------------------------------------------------------------------
// Wrappers

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
}
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::PostMessageW(m_hWnd, message, wParam, lParam);
}
BOOL CWnd::ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::EnableWindow(BOOL bEnable) { return ::EnableWindow(m_hWnd, bEnable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}
// A null rectangle does nothing.
void CWnd::MoveWindow(LPCRECT r, BOOL bRepaint) {
    if (r) ::MoveWindow(m_hWnd, r->left, r->top, r->right - r->left, r->bottom - r->top, bRepaint);
}
BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
    // A null pWndInsertAfter passes a null handle, which is HWND_TOP: the window goes to the top
    // unless nFlags holds SWP_NOZORDER.
    return ::SetWindowPos(m_hWnd, pWndInsertAfter ? pWndInsertAfter->m_hWnd : nullptr, x, y, cx, cy, nFlags);
}
void CWnd::GetWindowRect(LPRECT r) const { ::GetWindowRect(m_hWnd, r); }
void CWnd::GetClientRect(LPRECT r) const { ::GetClientRect(m_hWnd, r); }
void CWnd::ClientToScreen(LPPOINT p) const { ::ClientToScreen(m_hWnd, p); }
// A RECT is laid out as two POINTs, so mapping two points converts both corners.
void CWnd::ClientToScreen(LPRECT r) const { ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(r), 2); }
void CWnd::ScreenToClient(LPPOINT p) const { ::ScreenToClient(m_hWnd, p); }
void CWnd::ScreenToClient(LPRECT r) const { ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(r), 2); }
void CWnd::Invalidate(BOOL bErase) { ::InvalidateRect(m_hWnd, nullptr, bErase); }
// A null rectangle marks the whole client area.
void CWnd::InvalidateRect(LPCRECT r, BOOL bErase) { ::InvalidateRect(m_hWnd, r, bErase); }
void CWnd::ValidateRect(LPCRECT r) { ::ValidateRect(m_hWnd, r); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc) { return ::SetTimer(m_hWnd, id, elapse, proc); }
BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
// The previous focus window comes back through FromHandle, so the result may be null or a
// temporary wrapper. The same holds for the other methods here that return a CWnd.
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
CWnd* CWnd::GetCapture() { return FromHandle(::GetCapture()); }
BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
CWnd* CWnd::GetForegroundWindow() { return FromHandle(::GetForegroundWindow()); }
CWnd* CWnd::SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
CWnd* CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
CWnd* CWnd::GetOwner() const { return FromHandle(::GetWindow(m_hWnd, GW_OWNER)); }
CWnd* CWnd::GetTopLevelParent() const { return FromHandle(::GetAncestor(m_hWnd, GA_ROOT)); }
CWnd* CWnd::GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_EXSTYLE)); }
// Bits are removed before others are added, so a bit in both sets ends up on: style 5 with 4
// removed and 2 added gives 3. FALSE means that there is no window or that nothing changed.
BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    if (!m_hWnd) return FALSE;
    DWORD style = GetStyle();
    DWORD next = (style & ~dwRemove) | dwAdd;
    if (next == style) return FALSE;
    ::SetWindowLongW(m_hWnd, GWL_STYLE, static_cast<LONG>(next));
    // The zeros for position and size are ignored because of the SWP_NO* flags; the call serves to
    // apply nFlags, for instance SWP_FRAMECHANGED to redraw the frame.
    if (nFlags) ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}
void CWnd::SetWindowText(LPCWSTR text) { ::SetWindowTextW(m_hWnd, text); }
void CWnd::GetWindowText(CString& out) const {
    int n = ::GetWindowTextLengthW(m_hWnd);
    // The limit given to GetWindowTextW includes the terminator, so a text of 5 units needs room
    // for 6.
    WCHAR* buffer = out.GetBufferSetLength(n + 1);
    ::GetWindowTextW(m_hWnd, buffer, n + 1);
    out.ReleaseBuffer();
}
int CWnd::GetWindowTextLength() const { return ::GetWindowTextLengthW(m_hWnd); }

HWND CWnd::GetSafeOwner(CWnd* pParent) {
    HWND h = pParent ? pParent->m_hWnd : nullptr;
    // A pParent that has no window yet is treated like null.
    if (!h) {
        CWnd* main = AfxGetMainWnd();
        h = main ? main->m_hWnd : nullptr;
    }
    if (!h || !::IsWindow(h)) return nullptr;
    h = ::GetAncestor(h, GA_ROOT);
    // With a dialog already open over the main window, a new one is owned by that dialog and so
    // stays above it. A null result means that the new window has no owner.
    return h ? ::GetLastActivePopup(h) : nullptr;
}

// ---------------------------------------------------------------------------------
// Default handlers and the base map

const AFX_MSGMAP* CWnd::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    // CWnd has no entries of its own; the link lets a search that began in a derived map go on to
    // CCmdTarget.
    static const AFX_MSGMAP map = {&CCmdTarget::GetThisMessageMap, &entries[0]};
    return &map;
}
const AFX_MSGMAP* CWnd::GetMessageMap() const { return GetThisMessageMap(); }

// These handlers ignore their arguments, because Default() takes the message from CWndManager. As
// CWnd's map is empty, they run when a derived class maps or calls them, and an override that
// calls its base passes on the original parameters.
int CWnd::OnCreate(LPCREATESTRUCTW) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnNcDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnSettingChange(UINT, LPCWSTR) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnFontChange() { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
