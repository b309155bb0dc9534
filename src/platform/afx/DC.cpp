/*
 * Ties the lifetime of device contexts and GDI objects to C++ objects. The owned_ flag decides
 * whether a CDC deletes its handle: only CreateCompatibleDC sets it, while attached, paint and
 * client contexts are given up or returned by other means. Attach and the create calls refuse an
 * object that already holds a handle, so none is overwritten and leaked.
 */
#include "platform/afx/DC.h"

#include <array>
#include <memory>

#include "platform/afx/Wnd.h"

CDC::~CDC() {
    if (owned_) DeleteDC();
}

CDC* CDC::FromHandle(HDC hdc) {
    if (!hdc) return nullptr;
    // Temporary wrappers live in a small ring: long enough for the handler they are
    // given to, without growing with every paint.
    static std::array<std::unique_ptr<CDC>, 16> ring;
    static size_t next = 0;
    // A handle already in the ring gets its existing wrapper back. Otherwise the oldest slot is
    // replaced, so the 17th new handle destroys the first wrapper, though not its DC, which is not
    // owned.
    for (auto& w : ring)
        if (w && w->m_hDC == hdc) return w.get();
    std::unique_ptr<CDC>& slot = ring[next++ % ring.size()];
    slot = std::make_unique<CDC>();
    slot->m_hDC = hdc;
    return slot.get();
}

BOOL CDC::Attach(HDC hdc) {
    if (m_hDC || !hdc) return FALSE;
    m_hDC = hdc;
    owned_ = false;
    return TRUE;
}

HDC CDC::Detach() {
    HDC hdc = m_hDC;
    m_hDC = nullptr;
    owned_ = false;
    return hdc;
}

BOOL CDC::CreateCompatibleDC(CDC* other) {
    if (m_hDC) return FALSE;
    m_hDC = ::CreateCompatibleDC(other ? other->m_hDC : nullptr);
    owned_ = m_hDC != nullptr;
    return owned_ ? TRUE : FALSE;
}

BOOL CDC::DeleteDC() {
    if (!m_hDC) return FALSE;
    // Detach clears the handle before the deletion, so the destructor finds nothing to delete a
    // second time.
    BOOL ok = ::DeleteDC(Detach());
    return ok;
}

void CDC::FillSolidRect(const RECT* rect, COLORREF colour) {
    // An opaque text call with no characters just fills the rectangle with the background colour,
    // which is then put back.
    COLORREF old = ::SetBkColor(m_hDC, colour);
    ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, old);
}

CPaintDC::CPaintDC(CWnd* window) : m_hWnd(window ? window->m_hWnd : nullptr) {
    m_hDC = ::BeginPaint(m_hWnd, &m_ps);
}

CPaintDC::~CPaintDC() {
    ::EndPaint(m_hWnd, &m_ps);
    Detach();
}

CClientDC::CClientDC(CWnd* window) : m_hWnd(window ? window->m_hWnd : nullptr) { m_hDC = ::GetDC(m_hWnd); }

CClientDC::~CClientDC() {
    if (m_hDC) ::ReleaseDC(m_hWnd, m_hDC);
    Detach();
}

BOOL CGdiObject::Attach(HGDIOBJ object) {
    if (m_hObject || !object) return FALSE;
    m_hObject = object;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ object = m_hObject;
    m_hObject = nullptr;
    return object;
}

BOOL CGdiObject::DeleteObject() {
    if (!m_hObject) return FALSE;
    return ::DeleteObject(Detach());
}
