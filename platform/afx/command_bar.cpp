// CCommandBar over the shell's menu bar.
#include "platform/afx/command_bar.h"

#include "platform/afx/win_app.h"
#include "platform/api/aygshell.h"

BOOL CCommandBar::Create(CWnd* parent, DWORD style, UINT id) {
  if (parent == nullptr || !parent->IsWindow()) return FALSE;
  m_parent = parent;
  // The window-style bits are dropped: the default WS_CHILD | WS_VISIBLE | CBRS_TOP is stored as
  // 0x2800.
  m_barStyle = style & CBRS_ALL;
  m_id = id;
  return TRUE;
}

BOOL CCommandBar::InsertMenuBar(UINT menuBarId) {
  // Create must have recorded a living parent first, and an object already bound to a bar refuses
  // a second one.
  if (m_parent == nullptr || !m_parent->IsWindow() || m_hWnd != nullptr) return FALSE;
  SHMENUBARINFO info;
  info.cbSize = sizeof info;
  info.hwndParent = m_parent->m_hWnd;
  info.nToolBarId = menuBarId;
  info.hInstRes = AfxGetResourceHandle();
  if (!::SHCreateMenuBar(&info) || info.hwndMB == nullptr) return FALSE;
  // Subclassed so that the bar's destruction (with its owner) unbinds this object.
  if (!SubclassWindow(info.hwndMB)) {
    ::DestroyWindow(info.hwndMB);
    // The bar is destroyed before failing, as no object would be bound to it.
    return FALSE;
  }
  return TRUE;
}

HMENU CCommandBar::GetMenu() const {
  if (m_hWnd == nullptr) return nullptr;
  return reinterpret_cast<HMENU>(::SendMessage(m_hWnd, SHCMBM_GETMENU, 0, 0));
}
