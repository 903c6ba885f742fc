// CEdit, CSpinButtonCtrl and CMonthCalCtrl: the controls' messages as calls.
#include "platform/afx/controls.h"

#include "platform/api/commctrl.h"

namespace {

// The Create calls of all three controls end here. WS_CHILD is added for them, so callers need not
// pass it.
BOOL CreateControl(CWnd& wnd, LPCWSTR className, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return wnd.CreateEx(0, className, nullptr, style | WS_CHILD, rect, parent, id);
}

}  // namespace

// --- CEdit ---------------------------------------------------------------------

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateControl(*this, WC_EDIT, style, rect, parent, id);
}
void CEdit::SetSel(int start, int end, BOOL noScroll) {
  ::SendMessage(m_hWnd, EM_SETSEL, static_cast<WPARAM>(start), end);
  // EM_SETSEL does not scroll by itself; without this message the caret could stay outside the
  // visible part of a long text.
  if (!noScroll) ::SendMessage(m_hWnd, EM_SCROLLCARET, 0, 0);
}
void CEdit::SetSel(DWORD selection, BOOL noScroll) {
  // The words are sign-extended so that -1 survives the packing: MAKELONG(0, -1) gives start 0 and
  // end -1, which selects the whole text. Taken as unsigned, the end would be 65535.
  SetSel(static_cast<SHORT>(LOWORD(selection)), static_cast<SHORT>(HIWORD(selection)), noScroll);
}
// The control writes both positions through the pointers as full DWORDs, so this form also serves
// texts too long for the packed 16-bit answer of the other GetSel.
void CEdit::GetSel(int& start, int& end) const {
  DWORD s = 0, e = 0;
  ::SendMessage(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
  start = static_cast<int>(s);
  end = static_cast<int>(e);
}
// A selection from 3 to 7 comes back as 0x00070003.
DWORD CEdit::GetSel() const { return static_cast<DWORD>(::SendMessage(m_hWnd, EM_GETSEL, 0, 0)); }
void CEdit::LimitText(int maxChars) { ::SendMessage(m_hWnd, EM_LIMITTEXT, static_cast<WPARAM>(maxChars), 0); }
UINT CEdit::GetLimitText() const { return static_cast<UINT>(::SendMessage(m_hWnd, EM_GETLIMITTEXT, 0, 0)); }
void CEdit::ReplaceSel(LPCWSTR text, BOOL canUndo) {
  ::SendMessage(m_hWnd, EM_REPLACESEL, static_cast<WPARAM>(canUndo), reinterpret_cast<LPARAM>(text));
}

// --- CSpinButtonCtrl -------------------------------------------------------------

BOOL CSpinButtonCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateControl(*this, UPDOWN_CLASS, style, rect, parent, id);
}
// UDM_SETRANGE wants the upper bound in the low word and the lower in the high word, the reverse
// of the parameters: SetRange(1, 12) sends 0x0001000C.
void CSpinButtonCtrl::SetRange(short lower, short upper) {
  ::SendMessage(m_hWnd, UDM_SETRANGE, 0, MAKELPARAM(static_cast<WORD>(upper), static_cast<WORD>(lower)));
}
// Here the lower bound goes first, in wParam, unlike the packed message of SetRange.
void CSpinButtonCtrl::SetRange32(int lower, int upper) {
  ::SendMessage(m_hWnd, UDM_SETRANGE32, static_cast<WPARAM>(lower), upper);
}
void CSpinButtonCtrl::GetRange(int& lower, int& upper) const {
  ::SendMessage(m_hWnd, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
}
// The position travels in 16 bits, so pos must lie in -32768..32767. The previous position is
// sign-extended on return: a low word of 0xFFFF gives -1.
int CSpinButtonCtrl::SetPos(int pos) {
  return static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(
      ::SendMessage(m_hWnd, UDM_SETPOS, 0, MAKELPARAM(static_cast<WORD>(pos), 0)))));
}
int CSpinButtonCtrl::GetPos() const { return static_cast<int>(::SendMessage(m_hWnd, UDM_GETPOS, 0, 0)); }
int CSpinButtonCtrl::GetPos32(BOOL* error) const {
  return static_cast<int>(::SendMessage(m_hWnd, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(error)));
}
// A null buddy sends a null window handle, which leaves the control without a buddy.
CWnd* CSpinButtonCtrl::SetBuddy(CWnd* buddy) {
  const LRESULT previous =
      ::SendMessage(m_hWnd, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy != nullptr ? buddy->m_hWnd : nullptr), 0);
  return CWnd::FromHandle(reinterpret_cast<HWND>(previous));
}
CWnd* CSpinButtonCtrl::GetBuddy() const {
  return CWnd::FromHandle(reinterpret_cast<HWND>(::SendMessage(m_hWnd, UDM_GETBUDDY, 0, 0)));
}

// --- CMonthCalCtrl -----------------------------------------------------------------

BOOL CMonthCalCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateControl(*this, MONTHCAL_CLASS, style, rect, parent, id);
}
// The minimum size can only be asked of an existing control, so it is created hidden with an empty
// rectangle, measured, resized and only then shown. This keeps the empty window from appearing
// first.
BOOL CMonthCalCtrl::Create(DWORD style, const POINT& topLeft, CWnd* parent, UINT id) {
  if (!Create(style & ~WS_VISIBLE, RECT{topLeft.x, topLeft.y, topLeft.x, topLeft.y}, parent, id)) return FALSE;
  RECT minimum{};
  if (GetMinReqRect(&minimum))
    ::SetWindowPos(m_hWnd, nullptr, topLeft.x, topLeft.y, minimum.right - minimum.left, minimum.bottom - minimum.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
  // WS_VISIBLE was held back from the creation above, so a caller who asked for it gets the window
  // shown here.
  if (style & WS_VISIBLE) ShowWindow(SW_SHOW);
  return TRUE;
}
BOOL CMonthCalCtrl::GetMinReqRect(RECT* rect) const {
  return static_cast<BOOL>(::SendMessage(m_hWnd, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(rect)));
}
BOOL CMonthCalCtrl::SetCurSel(const SYSTEMTIME& day) {
  return static_cast<BOOL>(::SendMessage(m_hWnd, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&day)));
}
BOOL CMonthCalCtrl::GetCurSel(SYSTEMTIME& day) const {
  return static_cast<BOOL>(::SendMessage(m_hWnd, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&day)));
}
// flags tells the control which of the two entries holds a bound. With only minDay given it is
// GDTR_MIN, and range[1] carries nothing meant for the control.
BOOL CMonthCalCtrl::SetRange(const SYSTEMTIME* minDay, const SYSTEMTIME* maxDay) {
  SYSTEMTIME range[2];
  WPARAM flags = 0;
  if (minDay != nullptr) {
    range[0] = *minDay;
    flags |= GDTR_MIN;
  }
  if (maxDay != nullptr) {
    range[1] = *maxDay;
    flags |= GDTR_MAX;
  }
  return static_cast<BOOL>(::SendMessage(m_hWnd, MCM_SETRANGE, flags, reinterpret_cast<LPARAM>(range)));
}
// Both entries are copied out whatever the flags say, so a caller must test GDTR_MIN or GDTR_MAX
// in the result before using that bound. Either pointer may be null when its bound is not wanted.
DWORD CMonthCalCtrl::GetRange(SYSTEMTIME* minDay, SYSTEMTIME* maxDay) const {
  SYSTEMTIME range[2];
  const auto flags = static_cast<DWORD>(::SendMessage(m_hWnd, MCM_GETRANGE, 0, reinterpret_cast<LPARAM>(range)));
  if (minDay != nullptr) *minDay = range[0];
  if (maxDay != nullptr) *maxDay = range[1];
  return flags;
}
void CMonthCalCtrl::SetToday(const SYSTEMTIME* today) {
  ::SendMessage(m_hWnd, MCM_SETTODAY, 0, reinterpret_cast<LPARAM>(today));
}
BOOL CMonthCalCtrl::GetToday(SYSTEMTIME& today) const {
  return static_cast<BOOL>(::SendMessage(m_hWnd, MCM_GETTODAY, 0, reinterpret_cast<LPARAM>(&today)));
}
