// CWnd's operations: the platform's window calls on the bound handle.
#include "platform/afx/dc.h"
#include "platform/afx/gdi_objects.h"
#include "platform/afx/win_app.h"
#include "platform/afx/wnd.h"

// Carries CWnd's operations to the platform's window functions, mostly as a single call on m_hWnd
// whose result is passed back. Window handles that come back go through FromHandle, so a caller
// may receive a temporary object that is deleted when the message loop is idle and must not keep
// it. The rectangle overloads for moving and mapping reduce to the coordinate or point form and do
// nothing for a null rectangle.
DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_EXSTYLE)); }

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT swpFlags) {
  const DWORD style = GetStyle();
  // Removal comes before addition, so a bit in both masks ends up set: style 5 with remove 4 and
  // add 6 gives 7.
  const DWORD changed = (style & ~remove) | add;
  // FALSE means the style was already as asked; swpFlags is then ignored as well.
  if (changed == style) return FALSE;
  ::SetWindowLong(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(changed));
  // The fixed flags make the zero position and size ignored, so only the caller's flags, such as
  // SWP_FRAMECHANGED, have an effect.
  if (swpFlags != 0)
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swpFlags);
  return TRUE;
}

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }

CWnd* CWnd::GetTopLevelParent() const {
  // Climbs only while the window has WS_CHILD, so a window without it answers itself, and a popup
  // is not followed to its owner as GetParent would do.
  HWND top = m_hWnd;
  while (top != nullptr && (::GetWindowLong(top, GWL_STYLE) & WS_CHILD) != 0) top = ::GetParent(top);
  return FromHandle(top);
}

CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }

void CWnd::Invalidate(BOOL erase) { ::InvalidateRect(m_hWnd, nullptr, erase); }
void CWnd::InvalidateRect(LPCRECT rect, BOOL erase) { ::InvalidateRect(m_hWnd, rect, erase); }
void CWnd::ValidateRect(LPCRECT rect) { ::ValidateRect(m_hWnd, rect); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
BOOL CWnd::ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
  ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}
void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
  // The platform call takes a size, not edges: left 10, top 20, right 110, bottom 70 becomes 100
  // by 50 at (10, 20).
  if (rect != nullptr) MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
  // A null insertAfter means the top of the z-order, not "leave it alone"; pass SWP_NOZORDER for
  // that.
  return ::SetWindowPos(m_hWnd, insertAfter != nullptr ? insertAfter->m_hWnd : HWND_TOP, x, y, cx, cy, flags);
}
BOOL CWnd::BringWindowToTop() { return ::BringWindowToTop(m_hWnd); }

void CWnd::GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
void CWnd::GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
void CWnd::ClientToScreen(LPPOINT point) const { ::ClientToScreen(m_hWnd, point); }
void CWnd::ScreenToClient(LPPOINT point) const { ::ScreenToClient(m_hWnd, point); }
void CWnd::ClientToScreen(LPRECT rect) const {
  // A RECT is laid out as two points, left/top and right/bottom, so a count of 2 converts both
  // corners. The null window stands for the screen.
  if (rect != nullptr) ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(rect), 2);
}
void CWnd::ScreenToClient(LPRECT rect) const {
  if (rect != nullptr) ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(rect), 2);
}
// A null target maps to screen coordinates.
void CWnd::MapWindowPoints(CWnd* to, LPPOINT points, UINT count) const {
  ::MapWindowPoints(m_hWnd, to != nullptr ? to->m_hWnd : nullptr, points, count);
}
void CWnd::MapWindowPoints(CWnd* to, LPRECT rect) const {
  if (rect != nullptr) MapWindowPoints(to, reinterpret_cast<LPPOINT>(rect), 2);
}

// The result is the window that had the focus before, not this one, and is null when there was
// none.
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
CWnd* CWnd::GetCapture() { return FromHandle(::GetCapture()); }
CWnd* CWnd::SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }

void CWnd::SetWindowText(LPCWSTR text) { ::SetWindowText(m_hWnd, text); }
int CWnd::GetWindowText(LPWSTR out, int maxCount) const { return ::GetWindowText(m_hWnd, out, maxCount); }
int CWnd::GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::SendMessage(m_hWnd, message, wParam, lParam);
}
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::PostMessage(m_hWnd, message, wParam, lParam);
}

// Only the handle is sent and the window does not take ownership, so the font must outlive its use
// there. A null font sends a null handle.
void CWnd::SetFont(CFont* font, BOOL redraw) {
  ::SendMessage(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font != nullptr ? font->m_hObject : nullptr), redraw);
}
CFont* CWnd::GetFont() const {
  const auto font = reinterpret_cast<HFONT>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0));
  // A null reply means the window uses the system font, so there is no object to return.
  return font == nullptr ? nullptr : CFont::FromHandle(font);
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs, TIMERPROC proc) { return ::SetTimer(m_hWnd, id, elapseMs, proc); }
BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

// Each successful call needs a matching ReleaseDC on the same window; the CDC returned only wraps
// the borrowed handle.
CDC* CWnd::GetDC() {
  const HDC dc = ::GetDC(m_hWnd);
  return dc == nullptr ? nullptr : CDC::FromHandle(dc);
}
// Reads the handle from the object, so dc must still hold the one GetDC gave; null releases
// nothing and returns 0.
int CWnd::ReleaseDC(CDC* dc) { return dc == nullptr ? 0 : ::ReleaseDC(m_hWnd, dc->m_hDC); }

int CWnd::MessageBox(LPCWSTR text, LPCWSTR caption, UINT type) {
  // The application's name is used only when an application object exists; otherwise the null
  // caption goes through unchanged.
  if (caption == nullptr && AfxGetApp() != nullptr) caption = AfxGetApp()->m_pszAppName;
  return ::MessageBox(m_hWnd, text, caption, type);
}

void CWnd::SetDlgItemText(int id, LPCWSTR text) { ::SetDlgItemText(m_hWnd, id, text); }
int CWnd::GetDlgItemText(int id, LPWSTR out, int maxCount) const {
  return static_cast<int>(::GetDlgItemText(m_hWnd, id, out, maxCount));
}
void CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned) { ::SetDlgItemInt(m_hWnd, id, value, isSigned); }
// Zero is also a valid number, so a caller that must tell it from unreadable text has to pass
// translated.
UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const {
  return ::GetDlgItemInt(m_hWnd, id, translated, isSigned);
}
LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam) {
  return ::SendDlgItemMessage(m_hWnd, id, message, wParam, lParam);
}
void CWnd::CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }
UINT CWnd::IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
void CWnd::CheckRadioButton(int first, int last, int check) { ::CheckRadioButton(m_hWnd, first, last, check); }
