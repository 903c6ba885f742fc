// The dialog manager: dialog windows, dialogs from templates, the modal run,
// DefDlgProc, EndDialog and MapDialogRect.
//
// A Pocket PC dialog fills the work area (the screen below the task bar) and
// draws its own title strip; the template's controls are placed below the
// strip, converted from dialog units with the template font's base units
// (x * cxChar / 4, y * cyChar / 8). A template with WS_CHILD makes a child
// dialog at its own position, without a strip.
#include "platform/controls/dialog_manager.h"

#include <algorithm>
#include <vector>

#include "platform/api/commctrl.h"
#include "platform/api/kernel.h"
#include "platform/api/scoped_select.h"
#include "platform/controls/control_classes.h"
#include "platform/controls/control_common.h"
#include "platform/controls/dialog_navigation.h"
#include "platform/controls/dialog_scrolling.h"
#include "platform/controls/look.h"
#include "platform/controls/window_state.h"
#include "platform/core/core.h"
#include "platform/core/frontend.h"
#include "platform/kernel/device_settings.h"

namespace controls {
namespace {

constexpr DWORD kCannotFindWindowClass = 1407;   // ERROR_CANNOT_FIND_WND_CLASS

struct DialogRecord {
  HFONT font = nullptr;        // owned
  HFONT titleFont = nullptr;   // owned
  int cxChar = 4;              // dialog base units
  int cyChar = 8;
  bool titleStrip = false;
  bool ended = false;
  INT_PTR result = 0;
  HWND lastFocus = nullptr;
  HWND disabledOwner = nullptr;   // the owner the modal run disabled; EndDialog enables it
};

WindowStateTable<DialogRecord>& Dialogs() {
  static WindowStateTable<DialogRecord> table;
  return table;
}

// Base units of a font: the average width of the letters and the height.
void MeasureBaseUnits(HFONT font, int* cx, int* cy) {
  *cx = 4;
  *cy = 8;
  HDC dc = GetDC(nullptr);
  if (!dc) return;
  {
    ScopedSelectObject selectFont(dc, font ? font : DefaultControlFont());
    static const char16_t kLetters[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE size{};
    TEXTMETRIC tm{};
    if (GetTextExtentPoint32(dc, kLetters, 52, &size) && size.cx > 0) *cx = (size.cx / 26 + 1) / 2;
    if (GetTextMetrics(dc, &tm) && tm.tmHeight > 0) *cy = tm.tmHeight;
  }
  ReleaseDC(nullptr, dc);
}

bool IsFocusable(HWND hwnd) { return hwnd && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd); }

void FocusFirstControl(HWND dialog) {
  HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
  if (!first) return;
  SetFocus(first);
  if (SendMessage(first, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessage(first, EM_SETSEL, 0, -1);
}

HWND DefaultButton(HWND dialog) {
  for (HWND child : ChildrenInOrder(dialog)) {
    if (SendMessage(child, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) return child;
  }
  return nullptr;
}

void PaintDialog(HWND dialog, const DialogRecord& d) {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(dialog, &ps);
  if (dc && d.titleStrip) {
    // The strip scrolls with the controls.
    POINT origin{};
    GetViewportOrgEx(dc, &origin);
    SetViewportOrgEx(dc, origin.x, origin.y - DialogScrollOffset(dialog), nullptr);
    {
      ScopedSelectObject selectFont(dc, d.font ? d.font : DefaultControlFont());
      look::DrawTitleStrip(dc, ClientRect(dialog).Width(), WindowText(dialog), d.titleFont);
    }
    SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
  }
  EndPaint(dialog, &ps);
}

// What the dialog manager does with a message the dialog procedure left alone.
LRESULT DefaultDialogHandling(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, bool hasProc) {
  std::shared_ptr<DialogRecord> record = Dialogs().Find(dialog);
  switch (message) {
    case WM_PAINT:
      if (record) {
        PaintDialog(dialog, *record);
        return 0;
      }
      break;
    case WM_CLOSE:
      PostMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                  reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
      return 0;
    case WM_COMMAND:
      // A dialog without a procedure of its own closes on OK and Cancel.
      if (!hasProc) {
        WORD id = LOWORD(wParam);
        if (id == IDOK || id == IDCANCEL) EndDialog(dialog, id);
      }
      return 0;
    case WM_GETFONT:
      return record ? reinterpret_cast<LRESULT>(record->font) : 0;
    case DM_GETDEFID: {
      HWND button = DefaultButton(dialog);
      return button ? MAKELONG(static_cast<WORD>(GetDlgCtrlID(button)), DC_HASDEFID) : 0;
    }
    case DM_SETDEFID: {
      for (HWND child : ChildrenInOrder(dialog)) {
        LRESULT code = SendMessage(child, WM_GETDLGCODE, 0, 0);
        if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) continue;
        bool makeDefault = GetDlgCtrlID(child) == static_cast<int>(wParam);
        SendMessage(child, BM_SETSTYLE, makeDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
      }
      return TRUE;
    }
    case WM_SETFOCUS:
      if (record && IsFocusable(record->lastFocus) && IsChild(dialog, record->lastFocus))
        SetFocus(record->lastFocus);
      else
        FocusFirstControl(dialog);
      return 0;
    case WM_ACTIVATE:
      if (record && LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(dialog, focus)) record->lastFocus = focus;
      } else if (record && IsFocusable(record->lastFocus) && IsChild(dialog, record->lastFocus)) {
        SetFocus(record->lastFocus);
      }
      return 0;
    case WM_ERASEBKGND: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      look::FillSolid(dc, ClientRect(dialog), look::WindowColor());
      return 1;
    }
    default:
      break;
  }
  return DefWindowProc(dialog, message, wParam, lParam);
}

bool ReturnsDirectly(UINT message) {
  return message == WM_INITDIALOG || (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) ||
         message == WM_COMPAREITEM || message == WM_VKEYTOITEM || message == WM_CHARTOITEM;
}

LRESULT DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    Dialogs().Create(dialog);
  }
  // Keep the record alive for the whole call: the procedure may destroy us.
  std::shared_ptr<DialogRecord> record = Dialogs().Find(dialog);
  if ((message == WM_VSCROLL || message == WM_HSCROLL) &&
      HandleDialogScrollBar(dialog, reinterpret_cast<HWND>(lParam), LOWORD(wParam), HIWORD(wParam)))
    return 0;
  LRESULT result = DefDlgProc(dialog, message, wParam, lParam);
  if (message == WM_SIZE && record && record->titleStrip && IsWindow(dialog)) UpdateDialogScrolling(dialog);
  if (message == WM_DESTROY) ForgetDialogScrolling(dialog);
  if (message == WM_DESTROY && record) {
    if (record->font) DeleteObject(record->font);
    if (record->titleFont) DeleteObject(record->titleFont);
    record->font = record->titleFont = nullptr;
    Dialogs().Erase(dialog);
  }
  return result;
}

}  // namespace

WNDPROC DialogWindowProc() { return DialogProc; }

HFONT CreatePointFont(const std::u16string& face, int points, bool bold) {
  int dpi = device::CurrentSettings().dpiY > 0 ? device::CurrentSettings().dpiY : 96;
  int height = -((points * dpi + 36) / 72);
  return CreateFont(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.c_str());
}

HWND TopLevelOf(HWND hwnd) {
  while (hwnd && (StyleOf(hwnd) & WS_CHILD) && GetParent(hwnd)) hwnd = GetParent(hwnd);
  return hwnd;
}

bool DialogEnded(HWND dialog) {
  std::shared_ptr<DialogRecord> record = Dialogs().Find(dialog);
  return !record || record->ended;
}

HWND CreateDialogWindow(DWORD style, DWORD exStyle, const RECT& rect, HWND owner, LPCWSTR caption, DLGPROC proc,
                        HFONT font, bool titleStrip) {
  HWND dialog = CreateWindowEx(exStyle, kDialogClass, caption ? caption : u"", style & ~WS_VISIBLE, rect.left,
                               rect.top, rect.right - rect.left, rect.bottom - rect.top, owner, nullptr, nullptr,
                               nullptr);
  if (!dialog) {
    if (font) DeleteObject(font);
    return nullptr;
  }
  std::shared_ptr<DialogRecord> record = Dialogs().Find(dialog);
  if (!record) record = Dialogs().Create(dialog);
  record->font = font;
  record->titleStrip = titleStrip;
  record->titleFont = titleStrip ? CreatePointFont(u"MS Shell Dlg", 8, true) : nullptr;
  MeasureBaseUnits(font, &record->cxChar, &record->cyChar);
  SetWindowLong(dialog, DWL_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
  return dialog;
}

HWND CreateDialogFromTemplate(const res::Dialog& t, HWND owner, DLGPROC proc, LPARAM param) {
  bool child = (t.style & WS_CHILD) != 0;
  HFONT font = CreatePointFont(t.fontFace.empty() ? u"MS Shell Dlg" : t.fontFace, t.pointSize ? t.pointSize : 8,
                               false);
  RECT rect{};
  DWORD style = t.style & ~(WS_VISIBLE | WS_CAPTION | WS_THICKFRAME | WS_DLGFRAME);
  bool strip = false;
  if (child) {
    style = t.style & ~WS_VISIBLE;
    int cx = 4, cy = 8;
    MeasureBaseUnits(font, &cx, &cy);
    rect = {t.x * cx / 4, t.y * cy / 8, (t.x + t.cx) * cx / 4, (t.y + t.cy) * cy / 8};
  } else {
    style |= WS_POPUP;
    rect = core::WorkArea().ToRECT();
    strip = true;
  }
  HWND dialog = CreateDialogWindow(style, t.style & WS_CHILD ? 0 : WS_EX_CONTROLPARENT, rect, owner,
                                   t.caption.c_str(), proc, font, strip);
  if (!dialog) return nullptr;
  int stripHeight = strip ? look::TitleStripHeight() : 0;
  for (const res::DialogItem& item : t.items) {
    RECT r{item.x, item.y, item.x + item.cx, item.y + item.cy};
    MapDialogRect(dialog, &r);
    OffsetRect(&r, 0, stripHeight);
    HWND control = CreateWindowEx(item.exStyle, item.className.c_str(), item.text.c_str(),
                                  item.style | WS_CHILD | WS_VISIBLE, r.left, r.top, r.right - r.left,
                                  r.bottom - r.top, dialog,
                                  reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(item.id)), nullptr, nullptr);
    if (!control) {
      // As on the device, a dialog whose control cannot be made is not made.
      DestroyWindow(dialog);
      SetLastError(kCannotFindWindowClass);
      return nullptr;
    }
    SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
  LRESULT focusFirst = SendMessage(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
  if (!IsWindow(dialog)) return nullptr;
  if (focusFirst) FocusFirstControl(dialog);
  if (strip) UpdateDialogScrolling(dialog);
  if (t.style & WS_VISIBLE) ShowWindow(dialog, SW_SHOW);
  return dialog;
}

INT_PTR RunModalDialog(HWND dialog, HWND owner, INT_PTR resultWhenQuit, HWND initialFocus, HWND restoreFocus) {
  std::shared_ptr<DialogRecord> record = Dialogs().Find(dialog);
  if (!record) return -1;
  // The window that loses the activation ends what it was in the middle of
  // (a capture, an open entry box), and no menu stays open over the dialog.
  if (HWND losing = GetActiveWindow(); losing && losing != dialog) SendMessage(losing, WM_CANCELMODE, 0, 0);
  EndMenus();
  if (!IsWindow(dialog)) return -1;
  // Marked before the owner is disabled: from then on the owner's other
  // windows (its menu bar) take no input, and this one does.
  if (owner) core::SetModalOverOwner(dialog, true);
  if (owner && IsWindowEnabled(owner)) {
    EnableWindow(owner, FALSE);
    record->disabledOwner = owner;
  }
  HWND focus = GetFocus();
  if (!record->ended) {
    // WM_INITDIALOG may have shown or hidden controls since they were counted.
    if (record->titleStrip) UpdateDialogScrolling(dialog);
    ShowWindow(dialog, SW_SHOW);
    SetActiveWindow(dialog);
    if (initialFocus && IsChild(dialog, initialFocus)) {
      SetFocus(initialFocus);
    } else if (!focus || !IsChild(dialog, focus)) {
      if (record->lastFocus && IsWindow(record->lastFocus)) SetFocus(record->lastFocus);
      else FocusFirstControl(dialog);
    }
  }
  bool quit = false;
  // Whatever moved the focus (Tab, the arrows, a tap, the program), the
  // focused control is scrolled into view.
  HWND focusInView = nullptr;
  while (!record->ended && IsWindow(dialog)) {
    if (HWND now = GetFocus(); now != focusInView) {
      focusInView = now;
      if (now && IsChild(dialog, now)) ScrollIntoView(dialog, now);
    }
    MSG msg{};
    BOOL got = GetMessage(&msg, nullptr, 0, 0);
    if (got == 0 || got == -1) {
      if (msg.message == WM_QUIT && !core::ShutdownRequested()) PostQuitMessage(static_cast<int>(msg.wParam));
      quit = true;
      break;
    }
    if (!IsDialogMessage(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  INT_PTR result = quit && !record->ended ? resultWhenQuit : record->result;
  // Normally EndDialog has enabled the owner already; a run ended by the
  // quit message or by the dialog's destruction has not.
  if (record->disabledOwner && IsWindow(record->disabledOwner)) EnableWindow(record->disabledOwner, TRUE);
  record->disabledOwner = nullptr;
  core::SetModalOverOwner(dialog, false);
  if (IsWindow(dialog)) DestroyWindow(dialog);
  if (owner && IsWindow(owner) && IsWindowVisible(owner)) SetActiveWindow(owner);
  if (restoreFocus && IsWindow(restoreFocus) && IsWindowVisible(restoreFocus) && IsWindowEnabled(restoreFocus) &&
      (!owner || restoreFocus == owner || IsChild(owner, restoreFocus)))
    SetFocus(restoreFocus);
  return result;
}

}  // namespace controls

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto proc = reinterpret_cast<DLGPROC>(GetWindowLong(dialog, DWL_DLGPROC));
  if (proc) {
    SetWindowLong(dialog, DWL_MSGRESULT, 0);
    INT_PTR handled = proc(dialog, message, wParam, lParam);
    if (handled) {
      if (controls::ReturnsDirectly(message)) return handled;
      return IsWindow(dialog) ? GetWindowLong(dialog, DWL_MSGRESULT) : 0;
    }
    if (!IsWindow(dialog)) return 0;
    if (message == WM_INITDIALOG) return 0;
  } else if (message == WM_INITDIALOG) {
    return TRUE;
  }
  return controls::DefaultDialogHandling(dialog, message, wParam, lParam, proc != nullptr);
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
  std::shared_ptr<controls::DialogRecord> record = controls::Dialogs().Find(dialog);
  if (!record) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  record->ended = true;
  record->result = result;
  // The owner is enabled before the dialog goes, so the activation passes
  // straight to it rather than to whatever other window lies below.
  if (record->disabledOwner && IsWindow(record->disabledOwner)) EnableWindow(record->disabledOwner, TRUE);
  record->disabledOwner = nullptr;
  ShowWindow(dialog, SW_HIDE);
  return TRUE;
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
  std::shared_ptr<controls::DialogRecord> record = controls::Dialogs().Find(dialog);
  if (!record || !rect) return FALSE;
  auto mapX = [&](LONG v) { return static_cast<LONG>(v * record->cxChar / 4); };
  auto mapY = [&](LONG v) { return static_cast<LONG>(v * record->cyChar / 8); };
  rect->left = mapX(rect->left);
  rect->right = mapX(rect->right);
  rect->top = mapY(rect->top);
  rect->bottom = mapY(rect->bottom);
  return TRUE;
}

INT_PTR DialogBoxParam(HINSTANCE instance, LPCWSTR templateName, HWND owner, DLGPROC proc, LPARAM param) {
  const res::Dialog* t = core::FindDialogTemplate(instance, templateName);
  if (!t) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return -1;
  }
  owner = controls::TopLevelOf(owner);
  HWND previousFocus = GetFocus();
  HWND dialog = controls::CreateDialogFromTemplate(*t, owner, proc, param);
  if (!dialog) return -1;
  return controls::RunModalDialog(dialog, owner, IDCANCEL, nullptr, previousFocus);
}

HWND CreateDialogParam(HINSTANCE instance, LPCWSTR templateName, HWND owner, DLGPROC proc, LPARAM param) {
  const res::Dialog* t = core::FindDialogTemplate(instance, templateName);
  if (!t) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  return controls::CreateDialogFromTemplate(*t, owner, proc, param);
}
