// The BUTTON class: push buttons, check boxes, radio buttons, group boxes.
//
// A tap clicks when the stylus is released inside after a press inside; the
// button holds the capture meanwhile and looks pressed only while the stylus
// is over it. Space (on release) and Enter click the focused button. A click
// of an auto check box toggles it, of an auto radio button checks it and
// clears the other auto radio buttons of its group; then BN_CLICKED goes to
// the parent.
#include <algorithm>

#include "platform/controls/control_classes.h"
#include "platform/controls/control_common.h"
#include "platform/controls/control_skeleton.h"
#include "platform/controls/dialog_navigation.h"
#include "platform/controls/look.h"

namespace controls {
namespace {

// Message turns stylus, keyboard and BM_ messages into changes of a Button record, and Paint draws
// from that record and the window style. SetPressed and SetCheck ask for a repaint only when their
// value changes. Stylus release, Enter, Space and BM_CLICK all end in Click, which settles the
// check state before it notifies the parent. The parent's handler may do anything, even destroy
// the window, so callers finish their work on the record and the capture before they call Click.
struct Button {
  UINT check = BST_UNCHECKED;
  bool pressed = false;    // drawn pushed in
  bool tracking = false;   // stylus went down on us and has not come up
  // Pairs a Space release with its press: a key-up whose key-down went to another window does not
  // click.
  bool spaceDown = false;
  bool focused = false;
  HFONT font = nullptr;
};

struct ButtonControl {
  using Record = Button;
  // A button destroyed in the middle of a tap gives the capture back, so that it does not stay
  // with a dead window.
  static void Destroying(HWND hwnd, Button&) {
    if (GetCapture() == hwnd) ReleaseCapture();
  }
  static void Paint(HWND hwnd, const Button& b);
  static LRESULT Message(HWND hwnd, Button& b, UINT message, WPARAM wParam, LPARAM lParam);
};

// The type is a number in the low style bits, not a set of flags, so it is masked out and compared
// for equality. It is read afresh on each call because BM_SETSTYLE can change it.
DWORD TypeOf(HWND hwnd) { return StyleOf(hwnd) & BS_TYPEMASK; }

bool IsCheckType(DWORD type) {
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}
bool IsRadioType(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }
bool IsPushType(DWORD type) { return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON; }

// The early return keeps a stylus moving inside the button from causing a repaint with every move.
void SetPressed(HWND hwnd, Button& b, bool pressed) {
  if (b.pressed == pressed) return;
  b.pressed = pressed;
  InvalidateRect(hwnd, nullptr, FALSE);
}

void SetCheck(HWND hwnd, Button& b, UINT check) {
  if (b.check == check) return;
  b.check = check;
  InvalidateRect(hwnd, nullptr, FALSE);
}

// The manual kinds (BS_CHECKBOX, BS_3STATE, BS_RADIOBUTTON) match no branch: their check stays as
// it is, and the parent changes it with BM_SETCHECK if it wants to.
void Click(HWND hwnd, Button& b) {
  DWORD type = TypeOf(hwnd);
  if (type == BS_AUTOCHECKBOX) {
    SetCheck(hwnd, b, b.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
  } else if (type == BS_AUTO3STATE) {
    // Cycles unchecked 0, checked 1, indeterminate 2, then (2 + 1) % 3 = 0 again.
    SetCheck(hwnd, b, (b.check + 1) % 3);
  } else if (type == BS_AUTORADIOBUTTON) {
    for (HWND other : GroupOf(hwnd)) {
      // The class test is needed because the same low style bits mean other things in other window
      // classes. BM_SETCHECK sends no BN_CLICKED, so the parent hears of the chosen button alone.
      if (other != hwnd && TypeOf(other) == BS_AUTORADIOBUTTON && IsClass(other, WC_BUTTON))
        SendMessage(other, BM_SETCHECK, BST_UNCHECKED, 0);
    }
    SetCheck(hwnd, b, BST_CHECKED);
  }
  NotifyParentCommand(hwnd, BN_CLICKED);
}

void ButtonControl::Paint(HWND hwnd, const Button& b) {
  PaintScope paint(hwnd, b.font);
  HDC dc = paint.dc();
  if (!dc) return;
  Rect client = ClientRect(hwnd);
  DWORD style = StyleOf(hwnd);
  DWORD type = style & BS_TYPEMASK;
  bool disabled = !IsWindowEnabled(hwnd);
  std::u16string text = WindowText(hwnd);
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  // tm stays zeroed if the metrics cannot be read; the fallback keeps the sizes computed from it
  // above zero.
  int lineHeight = tm.tmHeight > 0 ? tm.tmHeight : 13;
  COLORREF ink = disabled ? look::GrayTextColor() : look::TextColor();

  if (type == BS_GROUPBOX) {
    look::FillSolid(dc, client, look::WindowColor());
    look::DrawGroupBox(dc, client, text, lineHeight, disabled);
    return;
  }
  if (IsPushType(type) || type == BS_OWNERDRAW || type == 8) {
    look::FaceState face;
    face.pressed = b.pressed;
    face.disabled = disabled;
    face.isDefault = type == BS_DEFPUSHBUTTON;
    face.focused = b.focused;
    look::DrawButtonFace(dc, client, text, face);
    return;
  }
  // Check boxes and radio buttons: the mark, then the text beside it.
  look::FillSolid(dc, client, look::WindowColor());
  int side = look::CheckBoxSide(lineHeight);
  int gap = look::Scale(4);
  bool leftText = (style & BS_LEFTTEXT) != 0;
  // With BS_LEFTTEXT the mark moves to the right edge: in a client 100 wide with a mark of 13,
  // boxX is 87 and the label ends a gap before it.
  int boxX = leftText ? client.right - side : client.left;
  Rect box = Rect::FromSize(boxX, client.top + (client.Height() - side) / 2, side, side);
  if (IsRadioType(type))
    look::DrawRadio(dc, box, b.check == BST_CHECKED, disabled);
  else
    look::DrawCheckBox(dc, box, b.check != BST_UNCHECKED, disabled);
  Rect label = leftText ? Rect(client.left, client.top, box.left - gap, client.bottom)
                        : Rect(box.right + gap, client.top, client.right, client.bottom);
  UINT format = DT_SINGLELINE | DT_VCENTER | (leftText ? DT_RIGHT : DT_LEFT);
  look::DrawLabel(dc, text, label, format, ink);
  // The focus rectangle hugs the text, not the whole control, so a button without text shows none.
  if (b.focused && !text.empty()) {
    MeasureScope measure(hwnd, b.font);
    int width = std::min(label.Width(), measure.TextWidth(text) + 2);
    int top = client.top + (client.Height() - lineHeight) / 2;
    Rect focus = leftText ? Rect(label.right - width - 1, top, label.right + 1, top + lineHeight)
                          : Rect(label.left - 1, top, label.left + width + 1, top + lineHeight);
    // The rectangle reaches one pixel beyond the label on each side, hence the clipping to the
    // client area.
    look::DrawFocus(dc, focus.Intersected(client));
  }
}

// Tells a dialog how to treat the button in keyboard navigation; the two push button codes say
// whether it carries the default border at present.
LRESULT GetDlgCode(HWND hwnd) {
  DWORD type = TypeOf(hwnd);
  if (type == BS_GROUPBOX) return DLGC_STATIC;
  if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
  if (type == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
  if (IsRadioType(type)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
  return DLGC_BUTTON;
}

LRESULT ButtonControl::Message(HWND hwnd, Button& b, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
    // The second press of a double tap arrives as its own message; treating it as a press makes
    // quick taps click every time.
    case WM_LBUTTONDBLCLK:
      if (TypeOf(hwnd) == BS_GROUPBOX) return 0;
      if (GetFocus() != hwnd) SetFocus(hwnd);
      // SetFocus runs the focus handlers of both windows, and one of them may have destroyed this
      // button.
      if (!IsWindow(hwnd)) return 0;
      b.tracking = true;
      SetCapture(hwnd);
      SetPressed(hwnd, b, true);
      return 0;
    case WM_MOUSEMOVE:
      // The capture keeps moves coming from outside, so sliding off lifts the button and sliding
      // back presses it again.
      if (b.tracking) SetPressed(hwnd, b, ClientRect(hwnd).Contains(gdi::Point(PointFromLParam(lParam))));
      return 0;
    case WM_LBUTTONUP: {
      if (!b.tracking) return 0;
      // Cleared before ReleaseCapture, so that the WM_CAPTURECHANGED it causes finds no tap to
      // cancel.
      b.tracking = false;
      bool inside = ClientRect(hwnd).Contains(gdi::Point(PointFromLParam(lParam)));
      SetPressed(hwnd, b, false);
      if (GetCapture() == hwnd) ReleaseCapture();
      if (inside) Click(hwnd, b);
      return 0;
    }
    case WM_CAPTURECHANGED:
      // Another window took the capture: the tap ends without a click.
      if (b.tracking && reinterpret_cast<HWND>(lParam) != hwnd) {
        b.tracking = false;
        SetPressed(hwnd, b, false);
      }
      return 0;
    case WM_CANCELMODE:
      if (b.tracking) {
        b.tracking = false;
        SetPressed(hwnd, b, false);
        if (GetCapture() == hwnd) ReleaseCapture();
      }
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE && TypeOf(hwnd) != BS_GROUPBOX) {
        b.spaceDown = true;
        SetPressed(hwnd, b, true);
      } else if (wParam == VK_RETURN && TypeOf(hwnd) != BS_GROUPBOX) {
        Click(hwnd, b);
      }
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE && b.spaceDown) {
        b.spaceDown = false;
        SetPressed(hwnd, b, false);
        Click(hwnd, b);
      }
      return 0;
    case WM_CHAR:
      return 0;
    case WM_SETFOCUS:
      b.focused = true;
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_KILLFOCUS:
      b.focused = false;
      // Losing the focus while Space is held drops the pending click. pressed is set directly
      // because the repaint below follows anyway.
      if (b.spaceDown) {
        b.spaceDown = false;
        b.pressed = false;
      }
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_SETTEXT: {
      LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
      InvalidateRect(hwnd, nullptr, FALSE);
      return r;
    }
    case WM_SETFONT:
      b.font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(static_cast<DWORD_PTR>(lParam))) InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(b.font);
    case WM_GETDLGCODE:
      return GetDlgCode(hwnd);
    case BM_GETCHECK:
      return IsCheckType(TypeOf(hwnd)) || IsRadioType(TypeOf(hwnd)) ? b.check : BST_UNCHECKED;
    case BM_SETCHECK: {
      DWORD type = TypeOf(hwnd);
      if (!IsCheckType(type) && !IsRadioType(type)) return 0;
      UINT check = static_cast<UINT>(wParam);
      // Out-of-range values count as checked, and so does indeterminate on a two-state button: 2
      // sent to a BS_CHECKBOX is stored as 1.
      if (check > BST_INDETERMINATE || (check == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE))
        check = BST_CHECKED;
      SetCheck(hwnd, b, check);
      return 0;
    }
    case BM_GETSTATE:
      return b.check | (b.pressed ? BST_PUSHED : 0) | (b.focused ? BST_FOCUS : 0);
    case BM_SETSTATE:
      SetPressed(hwnd, b, wParam != 0);
      return 0;
    case BM_SETSTYLE: {
      // Replaces the low 16 bits, which hold the button's own styles, and keeps the window styles
      // above them: 0x50010000 with wParam 1 becomes 0x50010001.
      DWORD style = (StyleOf(hwnd) & ~0xFFFFu) | (static_cast<DWORD>(wParam) & 0xFFFFu);
      SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG_PTR>(style));
      if (LOWORD(static_cast<DWORD_PTR>(lParam))) InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    }
    case BM_CLICK:
      // Clicks without touching the focus, the capture or the pressed look; a disabled button
      // ignores it.
      if (IsWindowEnabled(hwnd)) Click(hwnd, b);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

WNDPROC ButtonWindowProc() { return ControlSkeleton<ButtonControl>::WindowProc; }

}  // namespace controls
