/*
 * Gives each class a static record linked to its base's record, and turns untyped window messages
 * into typed member calls. The table macros build one static array of entries per class, joined to
 * the base class's table through a function pointer. A caller fills an AFX_MSGCALL, finds an entry
 * starting from the object's virtual GetMessageMap, and runs the entry's function on the object.
 * That function unpacks the parameters, calls the handler and, for messages with an answer, leaves
 * it in the call's result field. The BEGIN, entry and END macros must stand in that order, since
 * together they spell out one function body.
 */
#pragma once
// The class library's root: runtime-class records (DECLARE_DYNAMIC / IMPLEMENT_DYNAMIC,
// RUNTIME_CLASS, IsKindOf) and command targets with message maps.
//
// Message maps are tables of handlers, as on the platform:
//
//   class CMyPage : public CDialog {
//       DECLARE_DYNAMIC(CMyPage)
//       ...
//       afx_msg void OnPaint();
//       afx_msg void OnDone();
//       afx_msg LRESULT OnPostInit(WPARAM, LPARAM);
//       DECLARE_MESSAGE_MAP()
//   };
//   BEGIN_MESSAGE_MAP(CMyPage, CDialog)
//       ON_WM_PAINT()
//       ON_COMMAND(1001, &CMyPage::OnDone)
//       ON_MESSAGE(WM_USER + 2, &CMyPage::OnPostInit)
//   END_MESSAGE_MAP()
//
// A message the map of a class does not name is looked up in its base class's map.
// Each entry carries a small function, made by its macro, that unpacks the message and
// calls the handler with its exact type; handlers named with a wrong signature do not
// compile.

#include "platform/win/WinUser.h"

#define afx_msg

// Kept a plain aggregate so that IMPLEMENT_DYNAMIC can fill it with constants: a literal, a sizeof
// and an address. Records are therefore ready before dynamic initialisers run, whatever the order
// of the source files.
struct CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    // Whatever class IMPLEMENT_DYNAMIC was given as base. Naming a grandparent there still
    // compiles but leaves the class in between out of the chain.
    const CRuntimeClass* m_pBaseClass;
    bool IsDerivedFrom(const CRuntimeClass* base) const;
};

class CObject {
public:
    virtual ~CObject() = default;
    // A class without DECLARE_DYNAMIC inherits this override from its nearest ancestor that has
    // one, so its objects report that ancestor's record.
    virtual const CRuntimeClass* GetRuntimeClass() const;
    bool IsKindOf(const CRuntimeClass* cls) const;
    static const CRuntimeClass classCObject;

protected:
    // Protected, so a CObject exists only as the base part of another object.
    CObject() = default;
};

// Pastes the name into a member name: CMyPage gives &CMyPage::classCMyPage. The argument must be a
// plain class name, as a qualified one would not paste into a valid identifier.
#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

// Leaves the access level at public, so members written after it need their own access label. The
// override makes it compile only in classes that descend from CObject.
#define DECLARE_DYNAMIC(class_name)                   \
public:                                               \
    static const CRuntimeClass class##class_name;     \
    const CRuntimeClass* GetRuntimeClass() const override;

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                                  \
    const CRuntimeClass class_name::class##class_name = {#class_name, static_cast<int>(sizeof(class_name)), \
                                                          RUNTIME_CLASS(base_class_name)};               \
    const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

// ---------------------------------------------------------------------------------
// Message maps

class CCmdTarget;

// One message as a handler entry sees it.
struct AFX_MSGCALL {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    UINT id;    // WM_COMMAND / WM_NOTIFY: the control or command id
    UINT code;  // WM_COMMAND / WM_NOTIFY: the notification code
    // Handlers that return nothing do not touch this, so the caller must set it before the call;
    // the value put there is what remains afterwards.
    LRESULT result;
};
// A plain function pointer, which the macros' lambdas convert to only because they capture
// nothing. Everything a handler needs must come through target and call.
typedef void (*AFX_MSGTHUNK)(CCmdTarget* target, AFX_MSGCALL& call);

// For one control nID and nLastID are equal; a range includes both ends. Entries for other
// messages leave code and ids at 0.
struct AFX_MSGMAP_ENTRY {
    UINT nMessage;  // WM_COMMAND and WM_NOTIFY entries match on code and id range
    UINT nCode;
    UINT nID;
    UINT nLastID;
    AFX_MSGTHUNK pfn;  // null ends the table
};

struct AFX_MSGMAP {
    // A function instead of a pointer to the map, so a base's table is reached only when a lookup
    // climbs to it, and no table depends on another being initialised first.
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    // No length is stored, so a walk must stop at the entry whose pfn is null.
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Declares two accessors: the static one names the map of one fixed class and serves as the link
// from derived maps, while the virtual one yields the map of the object's actual class. Access
// stays protected after it.
#define DECLARE_MESSAGE_MAP()                         \
protected:                                            \
    static const AFX_MSGMAP* GetThisMessageMap();     \
    const AFX_MSGMAP* GetMessageMap() const override;

// Opens the function and the array that END_MESSAGE_MAP closes. The entries' lambdas thus sit
// inside a member function, which lets them use ThisClass and call protected or private handlers.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                              \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }       \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                        \
        typedef theClass ThisClass;                                                          \
        typedef baseClass TheBaseClass;                                                      \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

// The closing null entry also keeps the array valid when a map has no entries. If the base
// declares no map of its own, the name resolves to the one it inherits.
#define END_MESSAGE_MAP()                                                                     \
    {0, 0, 0, 0, nullptr}};                                                                   \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
    return &messageMap;                                                                       \
    }

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)

public:
    // Runs the handler of a command (WM_COMMAND with id and code); false when none.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo);

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
    // The first entry for a message (or command/notification) in this class's maps.
    const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT message, UINT code, UINT id) const;
};

// ---------------------------------------------------------------------------------
// Entry macros. The handler types are the class library's.
#define AFX_THIS static_cast<ThisClass*>(target)

// The handler must take (WPARAM, LPARAM) and return an LRESULT, which becomes the answer to the
// message.
#define ON_MESSAGE(message, memberFxn)                                         \
    {static_cast<UINT>(message), 0, 0, 0, [](CCmdTarget* target, AFX_MSGCALL& c) { \
         c.result = (AFX_THIS->*(memberFxn))(c.wParam, c.lParam);              \
     }},
// Code 0 is also BN_CLICKED, so ON_COMMAND(1001, f) and ON_BN_CLICKED(1001, f) make the same
// entry: WM_COMMAND, 0, 1001, 1001.
#define ON_COMMAND(nID, memberFxn)                                               \
    {WM_COMMAND, 0, static_cast<UINT>(nID), static_cast<UINT>(nID),               \
     [](CCmdTarget* target, AFX_MSGCALL&) { (AFX_THIS->*(memberFxn))(); }},
// The handler receives the id that matched: with a range of 100 to 109, id 104 calls it with 104.
// As the first matching entry is taken, a single-id entry meant to win over the range must stand
// above it.
#define ON_COMMAND_RANGE(nID, nLastID, memberFxn)                                 \
    {WM_COMMAND, 0, static_cast<UINT>(nID), static_cast<UINT>(nLastID),           \
     [](CCmdTarget* target, AFX_MSGCALL& c) { (AFX_THIS->*(memberFxn))(c.id); }},
#define ON_CONTROL(wNotifyCode, nID, memberFxn)                                          \
    {WM_COMMAND, static_cast<UINT>(wNotifyCode), static_cast<UINT>(nID), static_cast<UINT>(nID), \
     [](CCmdTarget* target, AFX_MSGCALL&) { (AFX_THIS->*(memberFxn))(); }},
#define ON_CONTROL_RANGE(wNotifyCode, nID, nLastID, memberFxn)                                   \
    {WM_COMMAND, static_cast<UINT>(wNotifyCode), static_cast<UINT>(nID), static_cast<UINT>(nLastID), \
     [](CCmdTarget* target, AFX_MSGCALL& c) { (AFX_THIS->*(memberFxn))(c.id); }},
#define ON_BN_CLICKED(nID, memberFxn) ON_CONTROL(BN_CLICKED, nID, memberFxn)
#define ON_EN_CHANGE(nID, memberFxn) ON_CONTROL(EN_CHANGE, nID, memberFxn)
#define ON_EN_UPDATE(nID, memberFxn) ON_CONTROL(EN_UPDATE, nID, memberFxn)
#define ON_EN_SETFOCUS(nID, memberFxn) ON_CONTROL(EN_SETFOCUS, nID, memberFxn)
#define ON_EN_KILLFOCUS(nID, memberFxn) ON_CONTROL(EN_KILLFOCUS, nID, memberFxn)
// The handler answers through its second argument. It starts at 0, so a handler that writes
// nothing answers 0, replacing whatever result held before.
#define ON_NOTIFY(wNotifyCode, nID, memberFxn)                                                 \
    {WM_NOTIFY, static_cast<UINT>(wNotifyCode), static_cast<UINT>(nID), static_cast<UINT>(nID), \
     [](CCmdTarget* target, AFX_MSGCALL& c) {                                                 \
         LRESULT r = 0;                                                                       \
         (AFX_THIS->*(memberFxn))(reinterpret_cast<NMHDR*>(c.lParam), &r);                   \
         c.result = r;                                                                        \
     }},
#define ON_NOTIFY_RANGE(wNotifyCode, nID, nLastID, memberFxn)                                       \
    {WM_NOTIFY, static_cast<UINT>(wNotifyCode), static_cast<UINT>(nID), static_cast<UINT>(nLastID), \
     [](CCmdTarget* target, AFX_MSGCALL& c) {                                                     \
         LRESULT r = 0;                                                                           \
         (AFX_THIS->*(memberFxn))(c.id, reinterpret_cast<NMHDR*>(c.lParam), &r);                 \
         c.result = r;                                                                            \
     }},

// The body is a single macro argument, so commas in it must lie inside parentheses. The cast to
// void keeps c used in bodies that ignore it. CWnd, CDC and CPoint, named by the macros below,
// need to be declared only where a map uses them.
#define AFX_ON_WM(message, body) \
    {message, 0, 0, 0, [](CCmdTarget* target, AFX_MSGCALL& c) { (void)c; body; }},

#define ON_WM_CREATE() AFX_ON_WM(WM_CREATE, c.result = AFX_THIS->OnCreate(reinterpret_cast<LPCREATESTRUCTW>(c.lParam)))
#define ON_WM_DESTROY() AFX_ON_WM(WM_DESTROY, AFX_THIS->OnDestroy())
#define ON_WM_NCDESTROY() AFX_ON_WM(WM_NCDESTROY, AFX_THIS->OnNcDestroy())
#define ON_WM_CLOSE() AFX_ON_WM(WM_CLOSE, AFX_THIS->OnClose())
#define ON_WM_PAINT() AFX_ON_WM(WM_PAINT, AFX_THIS->OnPaint())
#define ON_WM_ERASEBKGND() \
    AFX_ON_WM(WM_ERASEBKGND, c.result = AFX_THIS->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(c.wParam))))
#define ON_WM_TIMER() AFX_ON_WM(WM_TIMER, AFX_THIS->OnTimer(static_cast<UINT_PTR>(c.wParam)))
// The new client width is in the low word and the height in the high word: 0x014001E0 arrives as
// 480 and 320.
#define ON_WM_SIZE() \
    AFX_ON_WM(WM_SIZE, AFX_THIS->OnSize(static_cast<UINT>(c.wParam), LOWORD(c.lParam), HIWORD(c.lParam)))
#define ON_WM_ACTIVATE()                                                                                 \
    AFX_ON_WM(WM_ACTIVATE, AFX_THIS->OnActivate(LOWORD(c.wParam),                                        \
                                                CWnd::FromHandle(reinterpret_cast<HWND>(c.lParam)), \
                                                HIWORD(c.wParam)))
// The window passed is the other party: here the one losing the focus, in ON_WM_KILLFOCUS the one
// gaining it.
#define ON_WM_SETFOCUS() \
    AFX_ON_WM(WM_SETFOCUS, AFX_THIS->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(c.wParam))))
#define ON_WM_KILLFOCUS() \
    AFX_ON_WM(WM_KILLFOCUS, AFX_THIS->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(c.wParam))))
#define ON_WM_SETTINGCHANGE()                                                       \
    AFX_ON_WM(WM_SETTINGCHANGE, AFX_THIS->OnSettingChange(static_cast<UINT>(c.wParam), \
                                                          reinterpret_cast<LPCWSTR>(c.lParam)))
// CPoint's LPARAM constructor keeps the sign, which matters while the mouse is captured and moves
// left of or above the client area.
#define ON_WM_LBUTTONDOWN() \
    AFX_ON_WM(WM_LBUTTONDOWN, AFX_THIS->OnLButtonDown(static_cast<UINT>(c.wParam), CPoint(c.lParam)))
#define ON_WM_LBUTTONUP() AFX_ON_WM(WM_LBUTTONUP, AFX_THIS->OnLButtonUp(static_cast<UINT>(c.wParam), CPoint(c.lParam)))
#define ON_WM_LBUTTONDBLCLK() \
    AFX_ON_WM(WM_LBUTTONDBLCLK, AFX_THIS->OnLButtonDblClk(static_cast<UINT>(c.wParam), CPoint(c.lParam)))
#define ON_WM_MOUSEMOVE() AFX_ON_WM(WM_MOUSEMOVE, AFX_THIS->OnMouseMove(static_cast<UINT>(c.wParam), CPoint(c.lParam)))
// The low word carries the repeat count and the high word the key flags; key-up and character
// messages are split the same way.
#define ON_WM_KEYDOWN()                                                                    \
    AFX_ON_WM(WM_KEYDOWN, AFX_THIS->OnKeyDown(static_cast<UINT>(c.wParam), LOWORD(c.lParam), \
                                              HIWORD(c.lParam)))
#define ON_WM_KEYUP() \
    AFX_ON_WM(WM_KEYUP, AFX_THIS->OnKeyUp(static_cast<UINT>(c.wParam), LOWORD(c.lParam), HIWORD(c.lParam)))
#define ON_WM_CHAR() \
    AFX_ON_WM(WM_CHAR, AFX_THIS->OnChar(static_cast<UINT>(c.wParam), LOWORD(c.lParam), HIWORD(c.lParam)))
#define ON_WM_FONTCHANGE() AFX_ON_WM(WM_FONTCHANGE, AFX_THIS->OnFontChange())
#define ON_WM_SHOWWINDOW() \
    AFX_ON_WM(WM_SHOWWINDOW, AFX_THIS->OnShowWindow(static_cast<BOOL>(c.wParam), static_cast<UINT>(c.lParam)))
#define ON_WM_ENABLE() AFX_ON_WM(WM_ENABLE, AFX_THIS->OnEnable(static_cast<BOOL>(c.wParam)))
