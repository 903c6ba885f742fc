// CMenu: menus loaded from the resource handle, popups and their tracking.
#include "platform/afx/menu.h"

#include "platform/afx/module_state.h"
#include "platform/afx/win_app.h"
#include "platform/afx/wnd.h"

// Wraps menu handles with the same ownership scheme for loaded and newly created menus: both go
// through Attach, which refuses null and refuses to replace a handle already held. DestroyMenu
// empties the object before destroying the handle, so the destructor is harmless after an explicit
// call or a Detach. The item calls forward to the platform with the held handle.
CMenu::~CMenu() { DestroyMenu(); }

CMenu* CMenu::FromHandle(HMENU menu) { return menu == nullptr ? nullptr : afx::State().tempMenus.Get(menu); }

BOOL CMenu::Attach(HMENU menu) {
  if (menu == nullptr || m_hMenu != nullptr) return FALSE;
  m_hMenu = menu;
  return TRUE;
}

HMENU CMenu::Detach() {
  const HMENU menu = m_hMenu;
  m_hMenu = nullptr;
  return menu;
}

BOOL CMenu::LoadMenu(UINT id) { return LoadMenu(MAKEINTRESOURCE(id)); }
BOOL CMenu::LoadMenu(LPCWSTR name) { return Attach(::LoadMenu(AfxGetResourceHandle(), name)); }
BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }

BOOL CMenu::DestroyMenu() {
  const HMENU menu = Detach();
  return menu != nullptr && ::DestroyMenu(menu);
}

// The submenu still belongs to this menu and goes when this menu is destroyed.
CMenu* CMenu::GetSubMenu(int position) const { return FromHandle(::GetSubMenu(m_hMenu, position)); }
int CMenu::GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
UINT CMenu::GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }
UINT CMenu::EnableMenuItem(UINT item, UINT enable) { return ::EnableMenuItem(m_hMenu, item, enable); }
UINT CMenu::CheckMenuItem(UINT item, UINT check) { return ::CheckMenuItem(m_hMenu, item, check); }
// With MF_POPUP, idOrSubmenu is a submenu handle that this menu then destroys, so a CMenu holding
// it must Detach.
BOOL CMenu::AppendMenu(UINT flags, UINT_PTR idOrSubmenu, LPCWSTR text) {
  return ::AppendMenu(m_hMenu, flags, idOrSubmenu, text);
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect) {
  return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner != nullptr ? owner->m_hWnd : nullptr, rect);
}
