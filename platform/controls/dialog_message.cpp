// IsDialogMessage: the dialog manager's keyboard interface. Tab and
// Shift-Tab move between WS_TABSTOP controls, arrows within a group (and
// check the auto radio button they reach), Enter presses the focused push
// button or else the default one (IDOK when there is none), Escape sends
// IDCANCEL. A control that asks for a key through WM_GETDLGCODE keeps it.
// Every other message for the dialog or its controls is dispatched here.
#include "platform/api/commctrl.h"
#include "platform/controls/control_common.h"
#include "platform/controls/dialog_navigation.h"

namespace controls {
namespace {

// Tab into a group of radio buttons lands on the checked one, wherever the
// group's tab stop sits.
HWND CheckedRadioOfGroup(HWND target) {
  if (!(SendMessage(target, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) return target;
  if (SendMessage(target, BM_GETCHECK, 0, 0) == BST_CHECKED) return target;
  for (HWND member : GroupOf(target)) {
    if (member != target && IsWindowVisible(member) && IsWindowEnabled(member) &&
        (SendMessage(member, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) &&
        SendMessage(member, BM_GETCHECK, 0, 0) == BST_CHECKED)
      return member;
  }
  return target;
}

void MoveFocus(HWND dialog, HWND target) {
  if (!target) return;
  SetFocus(target);
  if (SendMessage(target, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessage(target, EM_SETSEL, 0, -1);
}

void PressButton(HWND dialog, int id, HWND button) {
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

bool HandleKey(HWND dialog, HWND focus, const MSG* msg) {
  UINT key = static_cast<UINT>(msg->wParam);
  LRESULT code = focus ? SendMessage(focus, WM_GETDLGCODE, key, reinterpret_cast<LPARAM>(msg)) : 0;
  if (code & DLGC_WANTALLKEYS) return false;
  switch (key) {
    case VK_TAB:
      if (code & DLGC_WANTTAB) return false;
    {
      HWND from = DialogChildHolding(dialog, focus);
      BOOL back = KeyIsDown(VK_SHIFT);
      HWND next = GetNextDlgTabItem(dialog, from, back);
      HWND target = next ? CheckedRadioOfGroup(next) : nullptr;
      // Shift-Tab from a checked radio button finds its own group's tab
      // stop first: the group before it is meant.
      if (target && target == from && next != from) {
        next = GetNextDlgTabItem(dialog, next, back);
        target = next ? CheckedRadioOfGroup(next) : nullptr;
      }
      MoveFocus(dialog, target);
      return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
      if (code & DLGC_WANTARROWS) return false;
      HWND current = DialogChildHolding(dialog, focus);
      if (!current) return false;
      HWND next = GetNextDlgGroupItem(dialog, current, key == VK_LEFT || key == VK_UP);
      if (!next || next == current) return true;
      SetFocus(next);
      LRESULT nextCode = SendMessage(next, WM_GETDLGCODE, 0, 0);
      if ((nextCode & DLGC_RADIOBUTTON) && (StyleOf(next) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
        SendMessage(next, BM_CLICK, 0, 0);
      return true;
    }
    case VK_RETURN: {
      if (focus && (code & DLGC_UNDEFPUSHBUTTON) && IsWindowEnabled(focus)) {
        PressButton(dialog, GetDlgCtrlID(focus), focus);
        return true;
      }
      LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
      int id = HIWORD(static_cast<DWORD_PTR>(def)) == DC_HASDEFID ? LOWORD(static_cast<DWORD_PTR>(def)) : IDOK;
      HWND button = GetDlgItem(dialog, id);
      if (button && !IsWindowEnabled(button)) return true;   // a disabled default does nothing
      PressButton(dialog, id, button);
      return true;
    }
    case VK_ESCAPE: {
      HWND cancel = GetDlgItem(dialog, IDCANCEL);
      if (cancel && !IsWindowEnabled(cancel)) return true;
      PressButton(dialog, IDCANCEL, cancel);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace
}  // namespace controls

BOOL IsDialogMessage(HWND dialog, LPMSG msg) {
  if (!msg || !IsWindow(dialog)) return FALSE;
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  if (msg->message == WM_KEYDOWN) {
    HWND focus = GetFocus();
    if (focus && focus != dialog && !IsChild(dialog, focus)) focus = nullptr;
    if (controls::HandleKey(dialog, focus, msg)) return TRUE;
  } else if (msg->message == WM_CHAR) {
    WCHAR ch = static_cast<WCHAR>(msg->wParam);
    HWND focus = GetFocus();
    LRESULT code = focus ? SendMessage(focus, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg)) : 0;
    // The characters of keys the dialog manager took are not typed.
    if ((ch == u'\t' && !(code & (DLGC_WANTTAB | DLGC_WANTALLKEYS))) ||
        ((ch == u'\r' || ch == 27) && !(code & DLGC_WANTALLKEYS)))
      return TRUE;
  }
  TranslateMessage(msg);
  DispatchMessage(msg);
  return TRUE;
}
