// CWnd: binding objects to windows, the window procedure and dispatch.
#include "platform/afx/wnd.h"

#include <algorithm>

#include "platform/afx/dc.h"
#include "platform/afx/gdi_objects.h"
#include "platform/afx/module_state.h"
#include "platform/afx/win_app.h"
#include "platform/afx/wnd_class.h"

namespace {

// The pseudo-handles are small integers, not windows. Going through intptr_t sign-extends -1 and
// -2 to the full pointer width, which is how HWND_TOPMOST and HWND_NOTOPMOST are compared.
HWND SpecialHandle(std::intptr_t value) { return reinterpret_cast<HWND>(value); }

LONG_PTR ProcValue(WNDPROC proc) { return reinterpret_cast<LONG_PTR>(proc); }

}  // namespace

const CWnd CWnd::wndTop(SpecialHandle(0));
const CWnd CWnd::wndBottom(SpecialHandle(1));
const CWnd CWnd::wndTopMost(SpecialHandle(-1));
const CWnd CWnd::wndNoTopMost(SpecialHandle(-2));

// The null base ends each walk up the tables. CWnd's own table is empty, so a message no derived
// class lists falls through to DefWindowProc.
const afx::MessageMap<CCmdTarget> CCmdTarget::messageMap{nullptr, {}};
const afx::MessageMap<CWnd> CWnd::messageMap{&CCmdTarget::messageMap, {}};

// ---------------------------------------------------------------------------
// Tables and command routing

namespace afx {

// Searches this one table; the callers climb through Base(). The first match wins, so an earlier
// entry hides a later duplicate.
const MessageEntry* MessageMapBase::FindMessage(UINT message) const {
  for (const MessageEntry& e : m_entries)
    if (e.kind == EntryKind::Message && e.message == message) return &e;
  return nullptr;
}

const MessageEntry* MessageMapBase::FindCommand(UINT id, UINT code) const {
  for (const MessageEntry& e : m_entries)
    if (e.kind == EntryKind::Command && e.id == id && e.code == code) return &e;
  return nullptr;
}

// Comparing low words lets negative codes match: NM_CLICK is -2, or 0xFFFFFFFE, in the table and
// arrives here as 0xFFFE.
const MessageEntry* MessageMapBase::FindNotify(UINT id, UINT code) const {
  // Notification codes travel in 16 bits through OnCmdMsg (MAKELONG(code, WM_NOTIFY)).
  for (const MessageEntry& e : m_entries)
    if (e.kind == EntryKind::Notify && e.id == id && LOWORD(e.code) == LOWORD(code)) return &e;
  return nullptr;
}

// The result may be a temporary wrapper, so it must not be kept past the message being handled.
CWnd* WndFromHandle(HWND hwnd) { return CWnd::FromHandle(hwnd); }

}  // namespace afx

// Walks from the most derived table to the root and stops at the first entry found. The handler's
// own return value is dropped: finding an entry is what counts as handled.
BOOL CCmdTarget::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  const auto bits = static_cast<DWORD>(code);
  const bool notify = HIWORD(bits) == WM_NOTIFY && extra != nullptr;
  for (const afx::MessageMapBase* map = GetMessageMap(); map != nullptr; map = map->Base()) {
    const afx::MessageEntry* e = notify ? map->FindNotify(id, LOWORD(bits)) : map->FindCommand(id, bits);
    if (e == nullptr) continue;
    if (handlerInfo != nullptr) return TRUE;   // only asked whether someone handles it
    if (notify) {
      // A notification handler gets the header in WPARAM and the address of the result in LPARAM;
      // it answers by writing through that pointer.
      auto* n = static_cast<AFX_NOTIFY*>(extra);
      e->invoke(*this, e->handler, reinterpret_cast<WPARAM>(n->pNMHDR), reinterpret_cast<LPARAM>(n->pResult));
    } else {
      e->invoke(*this, e->handler, 0, 0);
    }
    return TRUE;
  }
  return FALSE;
}

// ---------------------------------------------------------------------------
// Binding

namespace afx {

// The map only points at the object and does not own it. An existing entry for the handle is
// overwritten, so callers check first that the handle is unbound.
void WndAccess::Bind(CWnd& wnd, HWND hwnd) {
  wnd.m_hWnd = hwnd;
  wnd.m_permanent = true;
  State().windows[hwnd] = &wnd;
}

void WndAccess::Unbind(CWnd& wnd) {
  ModuleState& s = State();
  auto it = s.windows.find(wnd.m_hWnd);
  // Erase only our own entry; the handle may be mapped to a different object. This lookup needs
  // m_hWnd, so the field is cleared last.
  if (it != s.windows.end() && it->second == &wnd) s.windows.erase(it);
  wnd.m_permanent = false;
  wnd.m_hWnd = nullptr;
}

// Runs once per window: Unbind nulls m_hWnd, and both callers compare it with the destroyed handle
// before calling.
void WndAccess::WindowGone(CWnd& wnd) {
  Unbind(wnd);
  wnd.m_pfnSuper = nullptr;
  ModuleState& s = State();
  if (s.app != nullptr && s.app->m_pMainWnd == &wnd) {
    s.app->m_pMainWnd = nullptr;
    // The main window's end is the program's end: its loop stops (or, before
    // the loop runs, the loop is not started).
    if (s.runDepth > 0) ::PostQuitMessage(0);
    else if (!s.shuttingDown) s.quitBeforeRun = true;
  }
  QueuePostNcDestroy(wnd);
}

// The flag keeps an object from being queued twice; a second entry would dangle if the first
// PostNcDestroy deleted it. The queue is emptied when the outermost DispatchDepth ends, so callers
// hold one.
void WndAccess::QueuePostNcDestroy(CWnd& wnd) {
  if (wnd.m_postNcDestroyQueued) return;
  wnd.m_postNcDestroyQueued = true;
  State().postNcDestroy.push_back(&wnd);
}

void WndAccess::RunPostNcDestroy(CWnd& wnd) {
  wnd.m_postNcDestroyQueued = false;
  ModuleState& s = State();
  // WindowGone has usually done this already, but a main window whose creation failed gets here
  // without passing through it.
  if (s.app != nullptr && s.app->m_pMainWnd == &wnd) s.app->m_pMainWnd = nullptr;
  wnd.PostNcDestroy();   // may delete wnd
}

LRESULT WndAccess::Dispatch(CWnd& wnd, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  DispatchDepth depth;   // declared first: PostNcDestroy runs after everything below
  ModuleState& s = State();
  // Links this message to the one it interrupted, so Default() in a nested handler replays the
  // inner message and the outer one is current again afterwards.
  CurrentMessage current{hwnd, message, wParam, lParam, false, s.current};
  s.current = &current;
  const LRESULT result = wnd.WindowProc(message, wParam, lParam);
  s.current = current.outer;
  // Done after WindowProc so that WM_DESTROY handlers still have a valid m_hWnd. A handler that
  // detached the window has changed m_hWnd, and the object is then left alone.
  if (message == WM_DESTROY && wnd.m_hWnd == hwnd) WindowGone(wnd);
  return result;
}

}  // namespace afx

LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  afx::ModuleState& s = afx::State();
  CWnd* wnd = s.Lookup(hwnd);
  if (wnd == nullptr) {
    // The first message of a window being created by CreateEx binds it, so
    // WM_CREATE already reaches the object's table.
    if (s.creating == nullptr || s.creatingBound || s.creating->m_hWnd != nullptr)
      return ::DefWindowProc(hwnd, message, wParam, lParam);
    // Only one window is claimed per CreateEx. With creatingBound set, a further unknown window
    // made meanwhile goes to DefWindowProc instead of taking over this object.
    wnd = s.creating;
    s.creatingBound = true;
    afx::WndAccess::Bind(*wnd, hwnd);
  }
  return afx::WndAccess::Dispatch(*wnd, hwnd, message, wParam, lParam);
}

CWnd::~CWnd() {
  if (!m_permanent && !m_postNcDestroyQueued) return;   // temporaries and the insert-after constants
  afx::ModuleState& s = afx::State();
  if (m_postNcDestroyQueued) {
    // Without this, FlushPostNcDestroy would later call into a dead object.
    std::erase(s.postNcDestroy, this);
    m_postNcDestroyQueued = false;
  }
  if (m_permanent) {
    // The object dies before its window: give a subclassed window its own
    // procedure back, unbind, then destroy the window without this object.
    const HWND hwnd = m_hWnd;
    if (m_pfnSuper != nullptr && ::IsWindow(hwnd)) ::SetWindowLong(hwnd, GWL_WNDPROC, ProcValue(m_pfnSuper));
    m_pfnSuper = nullptr;
    // Must come before DestroyWindow: with the map entry gone, WM_DESTROY cannot be dispatched to
    // a half-destroyed object. Neither PostNcDestroy nor the WM_QUIT of WindowGone follows from
    // this path.
    afx::WndAccess::Unbind(*this);
    if (s.app != nullptr && s.app->m_pMainWnd == this) s.app->m_pMainWnd = nullptr;
    if (::IsWindow(hwnd)) ::DestroyWindow(hwnd);
  }
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) { return hwnd == nullptr ? nullptr : afx::State().Lookup(hwnd); }

CWnd* CWnd::FromHandle(HWND hwnd) {
  if (hwnd == nullptr) return nullptr;
  afx::ModuleState& s = afx::State();
  // The permanent map goes first, so a handle attached after a temporary was made for it yields
  // the real object. Temporaries last until DeleteTemporaries, which Run calls after each message.
  if (CWnd* permanent = s.Lookup(hwnd)) return permanent;
  return s.tempWindows.Get(hwnd);
}

// Keeps the pairing one to one: refuses a null handle, an object that already has a window, and a
// window that already has an object. The window procedure is left as it was.
BOOL CWnd::Attach(HWND hwnd) {
  if (hwnd == nullptr || m_hWnd != nullptr || afx::State().Lookup(hwnd) != nullptr) return FALSE;
  afx::WndAccess::Bind(*this, hwnd);
  return TRUE;
}

HWND CWnd::Detach() {
  const HWND hwnd = m_hWnd;
  if (hwnd == nullptr) return nullptr;
  if (m_pfnSuper != nullptr) {   // a subclassed window gets its own procedure back
    ::SetWindowLong(hwnd, GWL_WNDPROC, ProcValue(m_pfnSuper));
    m_pfnSuper = nullptr;
  }
  if (m_permanent) afx::WndAccess::Unbind(*this);
  // Needed for temporary wrappers, which skip Unbind. The window itself lives on, and no
  // PostNcDestroy is queued.
  m_hWnd = nullptr;
  return hwnd;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
  // Attach before swapping the procedure, so AfxWndProc finds the object from the very first
  // message it receives.
  if (!Attach(hwnd)) return FALSE;
  const auto previous = reinterpret_cast<WNDPROC>(::SetWindowLong(hwnd, GWL_WNDPROC, ProcValue(&AfxWndProc)));
  if (previous == nullptr) {   // the window system refused
    afx::WndAccess::Unbind(*this);
    return FALSE;
  }
  // If the window already used AfxWndProc, saving it as the previous procedure would make
  // DefWindowProc call back into AfxWndProc without end. Null sends defaults to the system
  // instead.
  m_pfnSuper = previous == &AfxWndProc ? nullptr : previous;
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  if (parent == nullptr || parent->m_hWnd == nullptr) return FALSE;
  const HWND item = ::GetDlgItem(parent->m_hWnd, static_cast<int>(id));
  return item != nullptr && SubclassWindow(item);
}

HWND CWnd::UnsubclassWindow() { return Detach(); }

// ---------------------------------------------------------------------------
// Creation and destruction

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
  // Overrides may edit cs before the window is made. Returning FALSE cancels the creation, and
  // CreateEx then still queues PostNcDestroy.
  if (cs.lpszClass == nullptr) {
    cs.lpszClass = afx::DefaultWndClass();
    if (cs.lpszClass == nullptr) return FALSE;
  }
  return TRUE;
}

BOOL CWnd::Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  void* context) {
  return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id, context);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, LPVOID param) {
  // Turns corners into a size: left 10 and right 110 give width 100. The child id travels in the
  // menu parameter.
  return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, parent != nullptr ? parent->m_hWnd : nullptr,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), param);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU idOrMenu, LPVOID param) {
  afx::ModuleState& s = afx::State();
  // Counted as a dispatch so that a window destroyed during its own creation
  // gets PostNcDestroy only after this call no longer needs the object.
  afx::DispatchDepth depth;
  // The one failure that queues no PostNcDestroy, since the object still serves its existing
  // window. After the other failures a PostNcDestroy that deletes the object may leave the caller
  // with a dangling pointer.
  if (m_hWnd != nullptr) return FALSE;

  CREATESTRUCT cs;
  cs.dwExStyle = exStyle;
  cs.lpszClass = className;
  cs.lpszName = windowName;
  cs.style = static_cast<LONG>(style);
  cs.x = x;
  cs.y = y;
  cs.cx = width;
  cs.cy = height;
  cs.hwndParent = parent;
  cs.hMenu = idOrMenu;
  cs.hInstance = AfxGetInstanceHandle();
  cs.lpCreateParams = param;
  if (!PreCreateWindow(cs)) {
    afx::WndAccess::QueuePostNcDestroy(*this);
    return FALSE;
  }

  // Creation nests: a WM_CREATE handler may create children through CreateEx. Saving both fields
  // lets the outer call find its own state, including that it was already bound.
  CWnd* const outerCreating = s.creating;
  const bool outerBound = s.creatingBound;
  s.creating = this;
  s.creatingBound = false;
  const HWND hwnd = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x,
                                     cs.y, cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
  const bool bound = s.creatingBound;
  s.creating = outerCreating;
  s.creatingBound = outerBound;

  if (hwnd == nullptr) {
    // Three outcomes: never bound, so queue here; bound and still holding the handle, so unbind
    // and queue; bound but with m_hWnd null, where WM_DESTROY already led WindowGone to queue it.
    if (!bound) {
      afx::WndAccess::QueuePostNcDestroy(*this);
    } else if (m_hWnd != nullptr) {   // refused without a WM_DESTROY reaching us
      afx::WndAccess::Unbind(*this);
      m_pfnSuper = nullptr;
      afx::WndAccess::QueuePostNcDestroy(*this);
    }
    return FALSE;   // PostNcDestroy runs as `depth` ends
  }
  if (!bound) {
    // A window of another class (a control): bind it now and route its
    // messages through the table first.
    if (!SubclassWindow(hwnd)) afx::WndAccess::Bind(*this, hwnd);
  }
  return TRUE;
}

BOOL CWnd::DestroyWindow() {
  if (m_hWnd == nullptr) return FALSE;
  // Copied because m_hWnd is normally null once the call below returns. The depth counter keeps
  // PostNcDestroy, which may delete this object, from running before the last use of it here.
  const HWND hwnd = m_hWnd;
  afx::DispatchDepth depth;
  const BOOL destroyed = ::DestroyWindow(hwnd);
  // A window bound without subclassing never shows us its WM_DESTROY.
  if (m_hWnd == hwnd && !::IsWindow(hwnd)) afx::WndAccess::WindowGone(*this);
  return destroyed;
}

// ---------------------------------------------------------------------------
// Dispatch

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  LRESULT r = 0;
  // Commands and notifications go through OnCmdMsg, so a plain message entry for WM_COMMAND or
  // WM_NOTIFY is not looked up here. A handled command answers 1; a notification answers what its
  // handler stored, or 0.
  if (message == WM_COMMAND) {
    if (!OnCommand(wParam, lParam)) return FALSE;
    r = 1;
  } else if (message == WM_NOTIFY) {
    if (!OnNotify(wParam, lParam, &r)) return FALSE;
  } else {
    const afx::MessageEntry* entry = nullptr;
    for (const afx::MessageMapBase* map = GetMessageMap(); map != nullptr && entry == nullptr; map = map->Base())
      entry = map->FindMessage(message);
    if (entry == nullptr) return FALSE;
    r = entry->invoke(*this, entry->handler, wParam, lParam);
  }
  if (result != nullptr) *result = r;
  return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A subclassed control keeps its built-in behaviour through its previous procedure.
  if (m_pfnSuper != nullptr) return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
  afx::CurrentMessage* current = afx::State().current;
  // Replays the message with its original parameters, whatever arguments the handler passed on.
  // Returns 0 when the current message belongs to another window or this one has been unbound.
  if (current == nullptr || current->hwnd != m_hWnd) return 0;
  return DefWindowProc(current->message, current->wParam, current->lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // Without a control window the message came from a menu, a soft key or an
  // accelerator: a plain command.
  const int code = lParam == 0 ? CN_COMMAND : HIWORD(wParam);
  // Accelerators set the high word to 1, so wParam 0x00010191 with lParam 0 is still plain command
  // 401. From a control, 0x03000064 means id 100 with code 0x0300.
  return OnCmdMsg(id, code, nullptr, nullptr);
}

// Run offers each message here from the innermost window outward; TRUE consumes it, so it is
// neither translated nor dispatched.
BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header == nullptr) return FALSE;
  AFX_NOTIFY notify{result, header};
  // Packs the code and the WM_NOTIFY marker into one int: -2 becomes 0x004EFFFE. The notify struct
  // lives on this stack frame, so handlers must not keep its address.
  return OnCmdMsg(static_cast<UINT>(header->idFrom), MAKELONG(LOWORD(header->code), static_cast<WORD>(WM_NOTIFY)),
                  &notify, nullptr);
}

// These base handlers ignore their arguments and rely on Default() to replay the current message.
// Here a result of -1 makes window creation fail.
int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
// The default processing validates the update region; an override that neither paints through
// BeginPaint nor calls this would keep receiving WM_PAINT.
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnCancelMode() { Default(); }
// The system default for WM_CLOSE destroys the window, so an override that skips this keeps it
// open.
void CWnd::OnClose() { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
