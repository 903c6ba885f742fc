// CWnd: a C++ object bound to a window handle, with the window procedure
// that dispatches through the object's message map.
//
// Binding. A CWnd created with Create/CreateEx is bound before its first
// message (WM_CREATE included) when its class uses AfxWndProc (the classes
// of AfxRegisterWndClass and the default classes); a window of another
// class (a control) is bound right after creation and subclassed, so its
// unhandled messages go to the class's own procedure. FromHandle answers the
// bound (permanent) object, or a temporary one for a window nobody bound;
// temporaries are deleted when the message loop is idle.
//
// Dispatch. WindowProc -> OnWndMsg: WM_COMMAND goes to OnCommand (command
// routing through OnCmdMsg), WM_NOTIFY to OnNotify, every other message to
// the first entry for it in the class's table or a base table; nothing found
// means DefWindowProc (the subclassed procedure, or the platform's default).
// Handlers call the base class's handler (CWnd::OnPaint, ...) or Default()
// for the default processing of the message being handled.
//
// End of life. After WM_DESTROY the object is unbound (m_hWnd is null) and
// PostNcDestroy runs once the window system has finished destroying (when
// the outermost window procedure or DestroyWindow call returns). CFrameWnd
// deletes itself there, as frames are made with new.
#pragma once

#include "platform/afx/cmd_target.h"
#include "platform/afx/geometry.h"

class CDC;
class CFont;
class CMenu;
namespace afx {
struct WndAccess;
}

LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

class CWnd : public CCmdTarget {
 public:
  CWnd() = default;
  ~CWnd() override;

  HWND m_hWnd = nullptr;

  operator HWND() const { return m_hWnd; }   // NOLINT: passes where the API wants the handle
  HWND GetSafeHwnd() const { return m_hWnd; }

  // Special insert-after positions for SetWindowPos.
  static const CWnd wndTop;
  static const CWnd wndBottom;
  static const CWnd wndTopMost;
  static const CWnd wndNoTopMost;

  // --- Binding -------------------------------------------------------------
  static CWnd* FromHandle(HWND hwnd);            // permanent, else temporary; null for null
  static CWnd* FromHandlePermanent(HWND hwnd);   // null when nobody bound it
  BOOL Attach(HWND hwnd);                        // FALSE when already bound or hwnd is null
  HWND Detach();
  // Binds an existing window and routes its messages through this object
  // first; its previous procedure becomes the default.
  BOOL SubclassWindow(HWND hwnd);
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  HWND UnsubclassWindow();

  // --- Creation and destruction ------------------------------------------------
  // className null: the default window class. rect in the parent's client
  // coordinates. FALSE when PreCreateWindow or the window system refuses
  // (PostNcDestroy has then run).
  virtual BOOL Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                      UINT id, void* context = nullptr);
  BOOL CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                int height, HWND parent, HMENU idOrMenu, LPVOID param = nullptr);
  BOOL CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect,
                CWnd* parent, UINT id, LPVOID param = nullptr);
  // May end with `this` deleted (see PostNcDestroy); do not touch the object afterwards.
  virtual BOOL DestroyWindow();
  // Fills the class (default class when null) and may change anything in cs. FALSE cancels.
  virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
  // Runs after the window is gone. Default: nothing.
  virtual void PostNcDestroy() {}

  // --- Messages ------------------------------------------------------------------
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // TRUE when a handler took the message; *result is then the procedure's result.
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The default processing of the message being handled right now.
  LRESULT Default();
  // WM_COMMAND: routes the command through OnCmdMsg. TRUE: handled.
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  // WM_NOTIFY: routes the notification through OnCmdMsg. TRUE: handled.
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
  // A message the application's loop took for this window or one of its
  // children, before it is translated and dispatched. TRUE: taken here, not
  // dispatched. Default: FALSE.
  virtual BOOL PreTranslateMessage(MSG* msg);

  const afx::MessageMapBase* GetMessageMap() const override { return &messageMap; }
  static const afx::MessageMap<CWnd> messageMap;

  // Default handlers; derived handlers call them as the base behaviour.
  int OnCreate(LPCREATESTRUCT cs);
  void OnDestroy();
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnSize(UINT type, int cx, int cy);
  void OnMove(int x, int y);
  void OnSetFocus(CWnd* oldWnd);
  void OnKillFocus(CWnd* newWnd);
  void OnCancelMode();
  void OnClose();
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnTimer(UINT_PTR id);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnKeyUp(UINT key, UINT repeat, UINT flags);
  void OnChar(UINT ch, UINT repeat, UINT flags);
  void OnActivate(UINT state, CWnd* other, BOOL minimized);
  void OnShowWindow(BOOL show, UINT status);

  // --- Operations (the platform's calls on m_hWnd) -------------------------------
  BOOL IsWindow() const { return m_hWnd != nullptr && ::IsWindow(m_hWnd); }
  DWORD GetStyle() const;
  DWORD GetExStyle() const;
  BOOL ModifyStyle(DWORD remove, DWORD add, UINT swpFlags = 0);
  CWnd* GetParent() const;
  CWnd* GetTopLevelParent() const;
  CWnd* GetDlgItem(int id) const;
  int GetDlgCtrlID() const;
  void Invalidate(BOOL erase = TRUE);
  void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);
  void ValidateRect(LPCRECT rect);
  void UpdateWindow();
  BOOL ShowWindow(int command);
  BOOL IsWindowVisible() const;
  BOOL EnableWindow(BOOL enable = TRUE);
  BOOL IsWindowEnabled() const;
  void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
  void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
  BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
  BOOL BringWindowToTop();
  void GetClientRect(LPRECT rect) const;
  void GetWindowRect(LPRECT rect) const;
  void ClientToScreen(LPPOINT point) const;
  void ClientToScreen(LPRECT rect) const;
  void ScreenToClient(LPPOINT point) const;
  void ScreenToClient(LPRECT rect) const;
  void MapWindowPoints(CWnd* to, LPPOINT points, UINT count) const;
  void MapWindowPoints(CWnd* to, LPRECT rect) const;
  CWnd* SetFocus();
  static CWnd* GetFocus();
  CWnd* SetCapture();
  static CWnd* GetCapture();
  CWnd* SetActiveWindow();
  BOOL SetForegroundWindow();
  void SetWindowText(LPCWSTR text);
  int GetWindowText(LPWSTR out, int maxCount) const;
  int GetWindowTextLength() const;
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  void SetFont(CFont* font, BOOL redraw = TRUE);
  CFont* GetFont() const;
  UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs, TIMERPROC proc = nullptr);
  BOOL KillTimer(UINT_PTR id);
  CDC* GetDC();
  int ReleaseDC(CDC* dc);
  // Caption null: the application's name.
  int MessageBox(LPCWSTR text, LPCWSTR caption = nullptr, UINT type = MB_OK);

  // Dialog-item helpers (work on any parent window).
  void SetDlgItemText(int id, LPCWSTR text);
  int GetDlgItemText(int id, LPWSTR out, int maxCount) const;
  void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
  UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
  LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  void CheckDlgButton(int id, UINT check);
  UINT IsDlgButtonChecked(int id) const;
  void CheckRadioButton(int first, int last, int check);

 protected:
  // The procedure a subclassed window had before (null: the platform's default).
  WNDPROC m_pfnSuper = nullptr;

 private:
  friend LRESULT AfxWndProc(HWND, UINT, WPARAM, LPARAM);
  friend struct afx::WndAccess;

  explicit CWnd(HWND special) : m_hWnd(special) {}   // the insert-after constants only

  bool m_permanent = false;          // in the permanent map
  bool m_postNcDestroyQueued = false;
};

namespace afx {
// The pieces of CWnd the framework's own files reach (the window procedure,
// the dialog procedure, temporary maps); not for programs.
struct WndAccess {
  static void Bind(CWnd& wnd, HWND hwnd);
  static void Unbind(CWnd& wnd);
  // After WM_DESTROY: unbind, forget the main window, queue PostNcDestroy.
  static void WindowGone(CWnd& wnd);
  static void QueuePostNcDestroy(CWnd& wnd);
  static void RunPostNcDestroy(CWnd& wnd);
  static LRESULT Dispatch(CWnd& wnd, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  static WNDPROC& Super(CWnd& wnd) { return wnd.m_pfnSuper; }
};
}  // namespace afx
