// CCommandBar: the frame's bar. On this device it is the shell's menu bar
// (SHCreateMenuBar): a window of its own along the bottom of the screen with
// the soft keys, owned by the frame. Create records the parent, the bar
// style and the id; InsertMenuBar builds the bar from a menu-bar descriptor.
#pragma once

#include "platform/afx/ids.h"
#include "platform/afx/wnd.h"

// Control-bar styles of the class library (kept apart from the window style).
constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
constexpr DWORD CBRS_BORDER_LEFT = 0x0100;
constexpr DWORD CBRS_BORDER_TOP = 0x0200;
constexpr DWORD CBRS_BORDER_RIGHT = 0x0400;
constexpr DWORD CBRS_BORDER_BOTTOM = 0x0800;
constexpr DWORD CBRS_BORDER_ANY = 0x0F00;
constexpr DWORD CBRS_SIZE_DYNAMIC = 0x0004;
constexpr DWORD CBRS_SIZE_FIXED = 0x0002;
constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;         // 0x2800
constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;      // 0x8200
constexpr DWORD CBRS_ALL = 0x0040FFFF;

class CCommandBar : public CWnd {
 public:
  CCommandBar() = default;

  using CWnd::Create;   // the window's own Create stays callable beside the bar's
  // Records parent, bar style (the CBRS_ bits of style) and id. FALSE when
  // the parent is not a window.
  BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT id = AFX_IDW_TOOLBAR);
  // Builds the menu bar from descriptor menuBarId (and its menu) of
  // AfxGetResourceHandle() and binds this object to it. FALSE when the
  // descriptor or its menu is missing.
  BOOL InsertMenuBar(UINT menuBarId);
  // Close/OK/help buttons of the desktop command bar: none on a Pocket PC.
  BOOL AddAdornments(DWORD /*flags*/ = 0) { return m_hWnd != nullptr; }

  DWORD GetBarStyle() const { return m_barStyle; }
  void SetBarStyle(DWORD style) { m_barStyle = style & CBRS_ALL; }
  UINT GetBarId() const { return m_id; }
  // The bar's HMENU (the menu of its descriptor), null without a bar.
  HMENU GetMenu() const;

 private:
  CWnd* m_parent = nullptr;
  DWORD m_barStyle = 0;
  UINT m_id = 0;
};
