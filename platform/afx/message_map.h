// Message maps: each window (or command target) class owns one table of
// typed entries and names the table of its base class. Dispatch walks the
// derived class's table, then the base tables, and falls back to the
// window's default procedure when no entry takes the message.
//
// An entry is made by a function whose overloads fix the handler's
// signature, so a handler of the wrong shape does not compile:
//
//   const afx::MessageMap<CMyView> CMyView::messageMap{&CWnd::messageMap, {
//       afx::Message<WM_PAINT>(&CMyView::OnPaint),               // void OnPaint()
//       afx::Message<WM_LBUTTONUP>(&CMyView::OnLButtonUp),       // void (UINT, CPoint)
//       afx::Command(401, &CMyView::OnEditDates),                // void ()
//       afx::BnClicked(1001, &CMyView::OnAddDate),               // void ()
//       afx::Notify(MCN_SELECT, 9999, &CMyView::OnSelect),       // void (NMHDR*, LRESULT*)
//       afx::Raw(WM_USER + 1, &CMyView::OnPrivate),              // LRESULT (WPARAM, LPARAM)
//   }};
//
// and the class declares `static const afx::MessageMap<CMyView> messageMap;`
// and overrides `GetMessageMap()` to return it. A table may only hold
// handlers of its own class or of a base class (checked when it is built).
#pragma once

#include <cstring>
#include <initializer_list>
#include <type_traits>
#include <vector>

#include "platform/afx/geometry.h"
#include "platform/api/commctrl.h"
#include "platform/api/user.h"

class CCmdTarget;
class CWnd;
class CDC;

namespace afx {

// The wrappers a cracker hands to handlers (temporary objects when the
// handle has no permanent one).
CWnd* WndFromHandle(HWND hwnd);
CDC* DCFromHandle(HDC dc);

// Any member function of a class derived from CCmdTarget is kept in this one
// type (its bytes); only the invoker made together with it reads it back as
// the type it was stored as.
struct AnyMember {
  alignas(void (CCmdTarget::*)()) unsigned char bytes[sizeof(void (CCmdTarget::*)())] = {};
};
using EntryInvoker = LRESULT (*)(CCmdTarget& target, AnyMember handler, WPARAM wParam, LPARAM lParam);

enum class EntryKind : BYTE {
  Message,   // a window message, matched by its number
  Command,   // WM_COMMAND, matched by id and notification code (0: menu command / BN_CLICKED)
  Notify,    // WM_NOTIFY, matched by control id and NMHDR code
};

struct MessageEntry {
  EntryKind kind = EntryKind::Message;
  UINT message = 0;
  UINT id = 0;
  UINT code = 0;
  EntryInvoker invoke = nullptr;
  AnyMember handler;
};

class MessageMapBase {
 public:
  MessageMapBase(const MessageMapBase* base, std::vector<MessageEntry> entries)
      : m_base(base), m_entries(std::move(entries)) {}
  const MessageMapBase* Base() const { return m_base; }
  const MessageEntry* FindMessage(UINT message) const;
  const MessageEntry* FindCommand(UINT id, UINT code) const;
  const MessageEntry* FindNotify(UINT id, UINT code) const;

 private:
  const MessageMapBase* m_base;
  std::vector<MessageEntry> m_entries;
};

// An entry whose handler is a member of C.
template <class C>
struct TypedEntry {
  MessageEntry entry;
};

// An entry accepted by the table of T: its handler's class is T or a base of T.
template <class T>
struct EntryOf {
  MessageEntry entry;
  template <class C>
    requires std::is_base_of_v<C, T>
  EntryOf(TypedEntry<C> e) : entry(e.entry) {}   // NOLINT: the point is the implicit, checked conversion
};

template <class T>
class MessageMap : public MessageMapBase {
 public:
  MessageMap(const MessageMapBase* base, std::initializer_list<EntryOf<T>> entries)
      : MessageMapBase(base, Unwrap(entries)) {}

 private:
  static std::vector<MessageEntry> Unwrap(std::initializer_list<EntryOf<T>> entries) {
    std::vector<MessageEntry> out;
    out.reserve(entries.size());
    for (const EntryOf<T>& e : entries) out.push_back(e.entry);
    return out;
  }
};

// ---------------------------------------------------------------------------
// Crackers: how each supported message's wParam/lParam become handler
// arguments, and the handler's result the window procedure's result. A
// message without a cracker cannot be mapped with Message<>; use Raw.
template <UINT Msg>
struct MessageCracker;

struct CrackNothing {   // void OnX()
  template <class C> using Handler = void (C::*)();
  template <class C> static LRESULT Call(C& t, Handler<C> h, WPARAM, LPARAM) { (t.*h)(); return 0; }
};
struct CrackCreate {   // int OnCreate(LPCREATESTRUCT): 0 goes on, -1 fails the creation
  template <class C> using Handler = int (C::*)(LPCREATESTRUCT);
  template <class C> static LRESULT Call(C& t, Handler<C> h, WPARAM, LPARAM lp) {
    return (t.*h)(reinterpret_cast<LPCREATESTRUCT>(lp));
  }
};
struct CrackEraseBkgnd {   // BOOL OnEraseBkgnd(CDC*)
  template <class C> using Handler = BOOL (C::*)(CDC*);
  template <class C> static LRESULT Call(C& t, Handler<C> h, WPARAM wp, LPARAM) {
    return (t.*h)(DCFromHandle(reinterpret_cast<HDC>(wp)));
  }
};
struct CrackSize {   // void OnSize(UINT type, int cx, int cy)
  template <class C> using Handler = void (C::*)(UINT, int, int);
  template <class C> static LRESULT Call(C& t, Handler<C> h, WPARAM wp, LPARAM lp) {
    (t.*h)(static_cast<UINT>(wp), static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lp))),
           static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lp))));
    return 0;
  }
};
struct CrackMove {   // void OnMove(int x, int y)
  template <class C> using Handler = void (C::*)(int, int);
  template <class C> static LRESULT Call(C& t, Handler<C> h, WPARAM, LPARAM lp) {
    (t.*h)(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
    return 0;
  }
};
struct CrackFocus {   // void OnSetFocus(CWnd* other) / OnKillFocus(CWnd* other)
  template <class C> using Handler = void (C::*)(CWnd*);
  template <class C> static LRESULT Call(C& t, Handler<C> h, WPARAM wp, LPARAM) {
    (t.*h)(WndFromHandle(reinterpret_cast<HWND>(wp)));
    return 0;
  }
};
struct CrackStylus {   // void OnLButtonDown(UINT flags, CPoint clientPoint) and its kin
  template <class C> using Handler = void (C::*)(UINT, CPoint);
  template <class C> static LRESULT Call(C& t, Handler<C> h, WPARAM wp, LPARAM lp) {
    (t.*h)(static_cast<UINT>(wp), CPoint(lp));
    return 0;
  }
};
struct CrackTimer {   // void OnTimer(UINT_PTR id)
  template <class C> using Handler = void (C::*)(UINT_PTR);
  template <class C> static LRESULT Call(C& t, Handler<C> h, WPARAM wp, LPARAM) { (t.*h)(wp); return 0; }
};
struct CrackKey {   // void OnKeyDown(UINT key, UINT repeatCount, UINT flags), also OnChar
  template <class C> using Handler = void (C::*)(UINT, UINT, UINT);
  template <class C> static LRESULT Call(C& t, Handler<C> h, WPARAM wp, LPARAM lp) {
    const auto bits = static_cast<DWORD_PTR>(lp);
    (t.*h)(static_cast<UINT>(wp), LOWORD(bits), HIWORD(bits));
    return 0;
  }
};
struct CrackActivate {   // void OnActivate(UINT state, CWnd* other, BOOL minimized)
  template <class C> using Handler = void (C::*)(UINT, CWnd*, BOOL);
  template <class C> static LRESULT Call(C& t, Handler<C> h, WPARAM wp, LPARAM lp) {
    (t.*h)(LOWORD(wp), WndFromHandle(reinterpret_cast<HWND>(lp)), HIWORD(wp) != 0);
    return 0;
  }
};
struct CrackShowWindow {   // void OnShowWindow(BOOL show, UINT status)
  template <class C> using Handler = void (C::*)(BOOL, UINT);
  template <class C> static LRESULT Call(C& t, Handler<C> h, WPARAM wp, LPARAM lp) {
    (t.*h)(wp != 0, static_cast<UINT>(lp));
    return 0;
  }
};

template <> struct MessageCracker<WM_CREATE> : CrackCreate {};
template <> struct MessageCracker<WM_DESTROY> : CrackNothing {};
template <> struct MessageCracker<WM_PAINT> : CrackNothing {};
template <> struct MessageCracker<WM_CLOSE> : CrackNothing {};
template <> struct MessageCracker<WM_CANCELMODE> : CrackNothing {};
template <> struct MessageCracker<WM_ERASEBKGND> : CrackEraseBkgnd {};
template <> struct MessageCracker<WM_SIZE> : CrackSize {};
template <> struct MessageCracker<WM_MOVE> : CrackMove {};
template <> struct MessageCracker<WM_SETFOCUS> : CrackFocus {};
template <> struct MessageCracker<WM_KILLFOCUS> : CrackFocus {};
template <> struct MessageCracker<WM_LBUTTONDOWN> : CrackStylus {};
template <> struct MessageCracker<WM_LBUTTONUP> : CrackStylus {};
template <> struct MessageCracker<WM_LBUTTONDBLCLK> : CrackStylus {};
template <> struct MessageCracker<WM_MOUSEMOVE> : CrackStylus {};
template <> struct MessageCracker<WM_TIMER> : CrackTimer {};
template <> struct MessageCracker<WM_KEYDOWN> : CrackKey {};
template <> struct MessageCracker<WM_KEYUP> : CrackKey {};
template <> struct MessageCracker<WM_CHAR> : CrackKey {};
template <> struct MessageCracker<WM_ACTIVATE> : CrackActivate {};
template <> struct MessageCracker<WM_SHOWWINDOW> : CrackShowWindow {};

// ---------------------------------------------------------------------------
// Invokers and entry makers.
template <class H>
AnyMember Store(H handler) {
  static_assert(sizeof(H) == sizeof(AnyMember::bytes), "member function pointers of one size");
  AnyMember stored;
  std::memcpy(stored.bytes, &handler, sizeof handler);
  return stored;
}
template <class H>
H Load(const AnyMember& stored) {
  H handler;
  std::memcpy(&handler, stored.bytes, sizeof handler);
  return handler;
}

template <UINT Msg, class C>
LRESULT InvokeMessage(CCmdTarget& target, AnyMember stored, WPARAM wp, LPARAM lp) {
  using H = typename MessageCracker<Msg>::template Handler<C>;
  return MessageCracker<Msg>::Call(static_cast<C&>(target), Load<H>(stored), wp, lp);
}
template <class C>
LRESULT InvokeRaw(CCmdTarget& target, AnyMember stored, WPARAM wp, LPARAM lp) {
  using H = LRESULT (C::*)(WPARAM, LPARAM);
  return (static_cast<C&>(target).*Load<H>(stored))(wp, lp);
}
template <class C>
LRESULT InvokeCommand(CCmdTarget& target, AnyMember stored, WPARAM, LPARAM) {
  using H = void (C::*)();
  (static_cast<C&>(target).*Load<H>(stored))();
  return 0;
}
// wParam carries the NMHDR*, lParam the LRESULT* the handler may set.
template <class C>
LRESULT InvokeNotify(CCmdTarget& target, AnyMember stored, WPARAM wp, LPARAM lp) {
  using H = void (C::*)(NMHDR*, LRESULT*);
  (static_cast<C&>(target).*Load<H>(stored))(reinterpret_cast<NMHDR*>(wp), reinterpret_cast<LRESULT*>(lp));
  return 0;
}

// A window message with a cracked handler: Message<WM_PAINT>(&CMyWnd::OnPaint).
template <UINT Msg, class C, class F>
TypedEntry<C> Message(F C::*handler) {
  static_assert(std::is_same_v<F C::*, typename MessageCracker<Msg>::template Handler<C>>,
                "the handler's signature does not fit this message");
  return {{EntryKind::Message, Msg, 0, 0, &InvokeMessage<Msg, C>, Store(handler)}};
}
// Any message, handled with its raw parameters: LRESULT OnX(WPARAM, LPARAM).
template <class C>
TypedEntry<C> Raw(UINT message, LRESULT (C::*handler)(WPARAM, LPARAM)) {
  return {{EntryKind::Message, message, 0, 0, &InvokeRaw<C>, Store(handler)}};
}
// A command (menu item, soft key, accelerator): void OnX().
template <class C>
TypedEntry<C> Command(UINT id, void (C::*handler)()) {
  return {{EntryKind::Command, WM_COMMAND, id, 0, &InvokeCommand<C>, Store(handler)}};
}
// A control notification that arrives as WM_COMMAND: void OnX().
template <class C>
TypedEntry<C> Control(WORD code, UINT id, void (C::*handler)()) {
  return {{EntryKind::Command, WM_COMMAND, id, code, &InvokeCommand<C>, Store(handler)}};
}
template <class C>
TypedEntry<C> BnClicked(UINT id, void (C::*handler)()) { return Control(BN_CLICKED, id, handler); }
template <class C>
TypedEntry<C> LbnSelChange(UINT id, void (C::*handler)()) { return Control(LBN_SELCHANGE, id, handler); }
template <class C>
TypedEntry<C> CbnSelChange(UINT id, void (C::*handler)()) { return Control(CBN_SELCHANGE, id, handler); }
template <class C>
TypedEntry<C> EnChange(UINT id, void (C::*handler)()) { return Control(EN_CHANGE, id, handler); }
// A WM_NOTIFY notification: void OnX(NMHDR* header, LRESULT* result).
template <class C>
TypedEntry<C> Notify(UINT code, UINT id, void (C::*handler)(NMHDR*, LRESULT*)) {
  return {{EntryKind::Notify, WM_NOTIFY, id, code, &InvokeNotify<C>, Store(handler)}};
}

}  // namespace afx
