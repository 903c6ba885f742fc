// CMenu: owns a menu handle (the destructor destroys it) unless the object
// is a temporary from FromHandle/GetSubMenu, which only borrows it.
#pragma once

#include "platform/api/user.h"

class CWnd;

class CMenu {
 public:
  CMenu() = default;
  ~CMenu();
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;

  HMENU m_hMenu = nullptr;
  operator HMENU() const { return m_hMenu; }   // NOLINT
  HMENU GetSafeHmenu() const { return m_hMenu; }

  static CMenu* FromHandle(HMENU menu);   // a temporary that borrows the handle
  BOOL Attach(HMENU menu);
  HMENU Detach();

  // From AfxGetResourceHandle().
  BOOL LoadMenu(UINT id);
  BOOL LoadMenu(LPCWSTR name);
  BOOL CreatePopupMenu();
  BOOL CreateMenu();
  BOOL DestroyMenu();

  CMenu* GetSubMenu(int position) const;   // temporary; null when there is no submenu
  int GetMenuItemCount() const;
  UINT GetMenuItemID(int position) const;
  UINT EnableMenuItem(UINT item, UINT enable);
  UINT CheckMenuItem(UINT item, UINT check);
  BOOL AppendMenu(UINT flags, UINT_PTR idOrSubmenu = 0, LPCWSTR text = nullptr);
  // With TPM_RETURNCMD: the chosen command, 0 when dismissed. Otherwise
  // nonzero on success and the command is sent to the owner.
  BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect = nullptr);
};
