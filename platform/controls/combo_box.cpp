// The COMBOBOX class, drop-down list kind: a face showing the chosen line
// with an arrow, and a list that drops down in a popup window below it (above
// when it does not fit on the screen).
//
// While the list is down it holds the stylus capture: a tap on a line chooses
// it and closes the list (CBN_SELCHANGE when the choice changed, then
// CBN_CLOSEUP); a tap anywhere else closes it without a change and is not
// passed on. Up/down keys change the selection (and notify) whether the list
// is down or not; Enter closes it keeping the choice, Escape closes it.
// CB_SETCURSEL never notifies.
//
// FIXME: every combo box behaves as CBS_DROPDOWNLIST; the kinds with an edit
// field (CBS_DROPDOWN, CBS_SIMPLE) are not needed on the device yet.
#include <algorithm>
#include <vector>

#include "platform/controls/control_classes.h"
#include "platform/controls/control_common.h"
#include "platform/controls/control_skeleton.h"
#include "platform/controls/list_lines.h"
#include "platform/controls/look.h"

namespace controls {
namespace {

// Two window classes work on a single Combo record here: the box, and the popup list that DropDown
// creates with the box's handle as its creation parameter. The popup finds the record through that
// handle, so the selection, the scroll position and the highlighted line live in one place. Keys
// stay with the box, while the captured stylus goes to the popup and through ListStylus to Select
// and CloseList. Both notify the parent as their last step, and its handler may destroy the box,
// which is why ListStylus checks IsWindow after them.
constexpr int kMaxDroppedLines = 8;

struct Combo {
  std::vector<ListLine> lines;
  // Index into lines, or -1 for no choice. Insert and CB_DELETESTRING shift it so that it goes on
  // naming the same line.
  int selection = -1;
  HWND list = nullptr;     // the dropped-down popup, null when closed
  int listTop = 0;         // first line shown in the popup
  // Follows the stylus apart from selection, so sliding over the lines changes nothing until the
  // release.
  int hot = -1;            // line under the stylus in the popup
  bool pressed = false;    // face drawn pressed while the list is down
  bool focused = false;
  bool swallowUp = false;  // a closing tap's release still has to come
  HFONT font = nullptr;
  int Count() const { return static_cast<int>(lines.size()); }
};

struct ComboControl {
  using Record = Combo;
  static void Destroying(HWND hwnd, Combo& c);
  static void Paint(HWND hwnd, const Combo& c);
  static LRESULT Message(HWND hwnd, Combo& c, UINT message, WPARAM wParam, LPARAM lParam);
};
using Combos = ControlSkeleton<ComboControl>;

// The popup list's record: which combo box it belongs to.
struct ComboList {
  HWND combo = nullptr;
};

struct ComboListControl {
  using Record = ComboList;
  // lpCreateParams is the last argument of CreateWindowEx in DropDown, the combo box's handle.
  static void Created(HWND, ComboList& self, const CREATESTRUCT* cs) {
    self.combo = cs ? static_cast<HWND>(cs->lpCreateParams) : nullptr;
  }
  static void Paint(HWND hwnd, const ComboList& self);
  static LRESULT Message(HWND hwnd, ComboList& self, UINT message, WPARAM wParam, LPARAM lParam);
};

// DropDown sizes the popup with this height and GeometryOf lays out its rows with it; the two must
// agree or rows would be cut off and taps would hit the wrong line.
int LineHeight(HWND combo, const Combo& c) {
  MeasureScope measure(combo, c.font);
  return measure.LineHeight() + look::Scale(3);
}

// In [1, 8]: 5 lines show 5 and 20 show 8, while an empty list still gets one blank row, so the
// popup never has zero height.
int ShownLines(const Combo& c) { return std::max(1, std::min(c.Count(), kMaxDroppedLines)); }

// Accepts -1 (no choice) up to Count() - 1 and ignores anything else. With the list down it also
// scrolls the line into view and highlights it, even when the selection stays the same.
void Select(HWND hwnd, Combo& c, int index, bool byUser) {
  if (index < -1 || index >= c.Count()) return;
  bool changed = index != c.selection;
  c.selection = index;
  if (c.list && index >= 0) {
    if (index < c.listTop) c.listTop = index;
    // Scrolls just far enough to make the line the last one shown: with 8 rows, listTop 0 and
    // index 10, listTop becomes 3 and rows 3 to 10 show.
    if (index >= c.listTop + ShownLines(c)) c.listTop = index - ShownLines(c) + 1;
    c.hot = index;
    InvalidateRect(c.list, nullptr, FALSE);
  }
  if (changed) {
    // The window text follows the selection, so reading the box's text yields the chosen line.
    DefWindowProc(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(index >= 0 ? c.lines[static_cast<size_t>(index)].text.c_str() : u""));
    InvalidateRect(hwnd, nullptr, FALSE);
    // Comes last because the parent may change or destroy the box in its handler; the record is
    // already consistent by then.
    if (byUser) NotifyParentCommand(hwnd, CBN_SELCHANGE);
  }
}

void CloseList(HWND hwnd, Combo& c) {
  if (!c.list) return;
  HWND list = c.list;
  // Detached before the capture is released and the window destroyed: both can bring
  // WM_CAPTURECHANGED to the popup, which would otherwise call CloseList again and send a second
  // CBN_CLOSEUP.
  c.list = nullptr;
  c.pressed = false;
  if (GetCapture() == list) ReleaseCapture();
  DestroyWindow(list);
  InvalidateRect(hwnd, nullptr, FALSE);
  NotifyParentCommand(hwnd, CBN_CLOSEUP);
}

void DropDown(HWND hwnd, Combo& c) {
  if (c.list) return;
  // Sent before anything is measured, so that a parent which fills the list in this handler gets a
  // popup sized for the new lines.
  NotifyParentCommand(hwnd, CBN_DROPDOWN);
  if (!IsWindow(hwnd)) return;
  RECT face{};
  GetWindowRect(hwnd, &face);
  // The 2 extra pixels leave room for the popup's border above and below the rows.
  int height = ShownLines(c) * LineHeight(hwnd, c) + 2;
  int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  int y = face.bottom;
  // Goes above the face only if it does not fit below and does fit above; when neither side has
  // room it stays below.
  if (y + height > screenHeight && face.top - height >= 0) y = face.top - height;
  // Starts at the selection but leaves no blank rows at the end: of 20 lines with 15 chosen,
  // listTop is 12 and rows 12 to 19 show. Without a selection it is 0. The inner max keeps the
  // upper bound from going negative for an empty list, which clamp does not allow.
  c.listTop = std::clamp(c.selection, 0, std::max(0, c.Count() - ShownLines(c)));
  c.hot = c.selection;
  c.pressed = true;
  // The owner has to be a top-level window, so the loop climbs out of the nested child windows.
  HWND owner = hwnd;
  while (GetParent(owner) && (StyleOf(owner) & WS_CHILD)) owner = GetParent(owner);
  c.list = CreateWindowEx(WS_EX_TOPMOST, kComboListClass, u"", WS_POPUP | WS_BORDER, face.left, y,
                          face.right - face.left, height, owner, nullptr, nullptr, hwnd);
  if (!c.list) {
    c.pressed = false;
    return;
  }
  // Shown without activation: the focus stays with the box, which goes on receiving the keys and
  // would close the list on WM_KILLFOCUS.
  ShowWindow(c.list, SW_SHOWNA);
  SetCapture(c.list);
  InvalidateRect(hwnd, nullptr, FALSE);
}

void ComboControl::Paint(HWND hwnd, const Combo& c) {
  PaintScope paint(hwnd, c.font);
  HDC dc = paint.dc();
  if (!dc) return;
  Rect client = ClientRect(hwnd);
  bool disabled = !IsWindowEnabled(hwnd);
  // The arrow button is as wide as a scroll bar plus a little, but never wider than the face is
  // high.
  int arrow = std::min(client.Height(), look::ScrollBarWidth() + look::Scale(2));
  Rect text(client.left, client.top, client.right - arrow, client.bottom);
  look::FillSolid(dc, client, look::WindowColor());
  look::Frame(dc, client, disabled ? look::GrayTextColor() : look::FrameColor());
  Rect inner = text.Inflated(-1, -1);
  inner.left += 1;
  COLORREF ink = disabled ? look::GrayTextColor() : look::TextColor();
  // While the list is down the highlight belongs to its hot line, so the face is drawn plain.
  if (c.focused && !c.list && !disabled) {
    look::FillSolid(dc, inner, look::HighlightColor());
    ink = look::HighlightTextColor();
  }
  if (c.selection >= 0)
    look::DrawLabel(dc, c.lines[static_cast<size_t>(c.selection)].text, inner.Inflated(-look::Scale(2), 0),
                    DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, ink);
  look::DrawArrowButton(dc, Rect(client.right - arrow, client.top, client.right, client.bottom), look::Arrow::Down,
                        c.pressed, disabled);
}

void KeyDown(HWND hwnd, Combo& c, UINT key) {
  switch (key) {
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END: {
      if (c.Count() == 0) return;
      int next = c.selection;
      // Without a selection, Up and Down both start at the first line.
      if (key == VK_UP) next = next < 0 ? 0 : next - 1;
      if (key == VK_DOWN) next = next < 0 ? 0 : next + 1;
      if (key == VK_HOME) next = 0;
      if (key == VK_END) next = c.Count() - 1;
      next = std::clamp(next, 0, c.Count() - 1);
      // At either end the clamp gives back the current line, and nothing is sent to the parent.
      if (next != c.selection) Select(hwnd, c, next, true);
      return;
    }
    case VK_RETURN:
    // Escape does not bring back the earlier choice: the arrow keys have already selected and
    // notified line by line.
    case VK_ESCAPE:
      CloseList(hwnd, c);
      return;
    case VK_F4:
      if (c.list) CloseList(hwnd, c);
      else DropDown(hwnd, c);
      return;
    default:
      return;
  }
}

int Insert(HWND hwnd, Combo& c, int index, LPCWSTR text) {
  std::u16string s = text ? std::u16string(text) : std::u16string();
  // An index out of range, such as the -1 of CB_ADDSTRING, appends.
  if (index < 0 || index > c.Count()) index = c.Count();
  if (StyleOf(hwnd) & CBS_SORT) {
    // CBS_SORT overrides the index asked for. The new line goes after those that compare less or
    // equal, so equal texts keep the order they were added in.
    index = 0;
    while (index < c.Count() && c.lines[static_cast<size_t>(index)].text <= s) ++index;
  }
  c.lines.insert(c.lines.begin() + index, ListLine{std::move(s), 0});
  // A line inserted at or before the selected one pushes it down: selection 1 becomes 2 after an
  // insert at 1. With no selection, -1 is below every index and stays.
  if (c.selection >= index) ++c.selection;
  if (c.list) InvalidateRect(c.list, nullptr, FALSE);
  return index;
}

void ComboControl::Destroying(HWND, Combo& c) {
  if (c.list) {
    HWND list = c.list;
    // Cleared first, as in CloseList, but here no CBN_CLOSEUP goes out, since the box itself is
    // being destroyed.
    c.list = nullptr;
    DestroyWindow(list);
  }
}

LRESULT ComboControl::Message(HWND hwnd, Combo& c, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
      if (GetFocus() != hwnd) SetFocus(hwnd);
      if (!IsWindow(hwnd)) return 0;
      // With the list down the stylus goes to the popup, which holds the capture, so a tap on the
      // face normally closes the list through ListStylus; the release swallowed there keeps the
      // tap from acting further.
      if (c.list) CloseList(hwnd, c);
      else DropDown(hwnd, c);
      return 0;
    case WM_LBUTTONUP:
      if (c.swallowUp) {
        c.swallowUp = false;
        if (GetCapture() == hwnd) ReleaseCapture();
      }
      return 0;
    case WM_CAPTURECHANGED:
      // If the capture is lost, the awaited release will not come here, so the box stops waiting
      // for it.
      c.swallowUp = false;
      return 0;
    case WM_KEYDOWN:
      KeyDown(hwnd, c, static_cast<UINT>(wParam));
      return 0;
    case WM_CHAR:
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      c.focused = message == WM_SETFOCUS;
      // The list closes first, so the parent receives CBN_CLOSEUP before CBN_KILLFOCUS.
      if (!c.focused) CloseList(hwnd, c);
      InvalidateRect(hwnd, nullptr, FALSE);
      NotifyParentCommand(hwnd, c.focused ? CBN_SETFOCUS : CBN_KILLFOCUS);
      return 0;
    case WM_CANCELMODE:
      CloseList(hwnd, c);
      return 0;
    case WM_ENABLE:
      if (!wParam) CloseList(hwnd, c);
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_SETFONT:
      c.font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(static_cast<DWORD_PTR>(lParam))) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(c.font);
    case WM_GETDLGCODE:
      // While the list is down the box claims all keys, so that Enter and Escape close the list
      // instead of acting on the dialog.
      return c.list ? DLGC_WANTALLKEYS | DLGC_WANTARROWS : DLGC_WANTARROWS | DLGC_WANTCHARS;
    case CB_ADDSTRING:
      return Insert(hwnd, c, -1, reinterpret_cast<LPCWSTR>(lParam));
    case CB_INSERTSTRING:
      return Insert(hwnd, c, static_cast<int>(static_cast<INT_PTR>(wParam)), reinterpret_cast<LPCWSTR>(lParam));
    case CB_DELETESTRING: {
      int index = static_cast<int>(static_cast<INT_PTR>(wParam));
      if (index < 0 || index >= c.Count()) return CB_ERR;
      c.lines.erase(c.lines.begin() + index);
      // Deleting the chosen line leaves no choice and clears the window text, without notifying;
      // deleting one before it moves the index, from 3 to 2 for example.
      if (c.selection == index) Select(hwnd, c, -1, false);
      else if (c.selection > index) --c.selection;
      InvalidateRect(hwnd, nullptr, FALSE);
      if (c.list) InvalidateRect(c.list, nullptr, FALSE);
      return c.Count();
    }
    case CB_RESETCONTENT:
      CloseList(hwnd, c);
      // Goes through Select so that the window text is cleared along with the index.
      Select(hwnd, c, -1, false);
      c.lines.clear();
      InvalidateRect(hwnd, nullptr, FALSE);
      return CB_OKAY;
    case CB_GETCOUNT:
      return c.Count();
    case CB_GETCURSEL:
      return c.selection;
    case CB_SETCURSEL: {
      int index = static_cast<int>(static_cast<INT_PTR>(wParam));
      if (index < 0 || index >= c.Count()) {
        Select(hwnd, c, -1, false);
        return CB_ERR;
      }
      Select(hwnd, c, index, false);
      return index;
    }
    case CB_GETLBTEXT:
      return CopyLineText(c.lines, wParam, lParam, CB_ERR);
    case CB_GETLBTEXTLEN:
      // wParam is unsigned, so a negative index turns into a huge one and fails this single
      // comparison.
      return wParam < static_cast<WPARAM>(c.Count()) ? static_cast<LRESULT>(c.lines[wParam].text.size()) : CB_ERR;
    case CB_GETITEMDATA:
      return wParam < static_cast<WPARAM>(c.Count()) ? c.lines[wParam].data : CB_ERR;
    case CB_SETITEMDATA:
      if (wParam >= static_cast<WPARAM>(c.Count())) return CB_ERR;
      c.lines[wParam].data = lParam;
      return CB_OKAY;
    case CB_FINDSTRINGEXACT:
    case CB_FINDSTRING: {
      auto* text = reinterpret_cast<LPCWSTR>(lParam);
      if (!text || c.Count() == 0) return CB_ERR;
      std::u16string want(text);
      int start = static_cast<int>(static_cast<INT_PTR>(wParam));
      for (int step = 1; step <= c.Count(); ++step) {
        int i = ((start < -1 ? -1 : start) + step) % c.Count();
        const std::u16string& s = c.lines[static_cast<size_t>(i)].text;
        if (message == CB_FINDSTRINGEXACT ? s == want : s.compare(0, want.size(), want) == 0) return i;
      }
      return CB_ERR;
    }
    case CB_SHOWDROPDOWN:
      if (wParam) DropDown(hwnd, c);
      else CloseList(hwnd, c);
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return c.list ? TRUE : FALSE;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

// ---------------------------------------------------------------------------
// The dropped-down list

struct ListGeometry {
  // The area of the rows: the client area less the scroll bar, if there is one.
  Rect lines;
  bool scrolls = false;
  // Laid out only when scrolls is true.
  look::ScrollBarLayout bar;
  int lineHeight = 1;
};

ListGeometry GeometryOf(HWND list, HWND combo, const Combo& c) {
  ListGeometry g;
  g.lines = ClientRect(list);
  // At least 1, because ListStylus divides by it.
  g.lineHeight = std::max(1, LineHeight(combo, c));
  g.scrolls = c.Count() > kMaxDroppedLines;
  if (g.scrolls) {
    Rect bar(g.lines.right - look::ScrollBarWidth(), g.lines.top, g.lines.right, g.lines.bottom);
    g.lines.right = bar.left;
    g.bar = look::LayOutScrollBar(bar, c.listTop, kMaxDroppedLines, c.Count());
  }
  return g;
}

void PaintList(HWND list, HWND combo, const Combo& c) {
  PaintScope paint(list, c.font);
  HDC dc = paint.dc();
  if (!dc) return;
  ListGeometry g = GeometryOf(list, combo, c);
  look::FillSolid(dc, ClientRect(list), look::WindowColor());
  for (int i = c.listTop; i < c.Count() && i < c.listTop + kMaxDroppedLines; ++i) {
    Rect row(g.lines.left, g.lines.top + (i - c.listTop) * g.lineHeight, g.lines.right,
             g.lines.top + (i - c.listTop + 1) * g.lineHeight);
    COLORREF ink = look::TextColor();
    // Highlights the line under the stylus, which may differ from the selection until the stylus
    // is lifted.
    if (i == c.hot) {
      look::FillSolid(dc, row, look::HighlightColor());
      ink = look::HighlightTextColor();
    }
    look::DrawLabel(dc, c.lines[static_cast<size_t>(i)].text, row.Inflated(-look::Scale(2), 0),
                    DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, ink);
  }
  if (g.scrolls) look::DrawScrollBar(dc, g.bar, look::ScrollPart::None, false);
}

// Stylus on the dropped list (it holds the capture, so points may lie outside).
void ListStylus(HWND list, HWND combo, Combo& c, UINT message, gdi::Point p) {
  ListGeometry g = GeometryOf(list, combo, c);
  Rect client = ClientRect(list);
  if (message == WM_LBUTTONDOWN) {
    if (!client.Contains(p)) {
      // A tap outside closes the list; its release is swallowed too.
      CloseList(combo, c);
      // The CBN_CLOSEUP just sent may have destroyed the box.
      if (IsWindow(combo)) {
        c.swallowUp = true;
        // The box takes over the capture, so the release of this tap comes to its WM_LBUTTONUP and
        // not to whatever window lies under the stylus.
        SetCapture(combo);
      }
      return;
    }
    if (g.scrolls && !g.lines.Contains(p)) {
      // Highest first line that still fills the popup: 12 for 20 lines. The arrows scroll by one
      // line, the track beside the thumb by a page of 8, and a press on the thumb itself does not
      // scroll.
      int maxTop = c.Count() - kMaxDroppedLines;
      if (g.bar.up.Contains(p)) c.listTop = std::max(0, c.listTop - 1);
      else if (g.bar.down.Contains(p)) c.listTop = std::min(maxTop, c.listTop + 1);
      else if (p.y < g.bar.thumb.top) c.listTop = std::max(0, c.listTop - kMaxDroppedLines);
      else if (p.y >= g.bar.thumb.bottom) c.listTop = std::min(maxTop, c.listTop + kMaxDroppedLines);
      InvalidateRect(list, nullptr, FALSE);
      return;
    }
  }
  // Also meets the release of the tap that opened the list: it lands on the face, outside the
  // rows, so the list stays down. If the stylus slides onto a row before it is lifted, that same
  // tap chooses the line.
  if (!g.lines.Contains(p)) return;
  // With listTop 3, rows 16 high and the stylus 40 below the top, the line is 3 + 40 / 16 = 5.
  int index = c.listTop + (p.y - g.lines.top) / g.lineHeight;
  // Reached on the blank row of an empty list.
  if (index >= c.Count()) return;
  if (index != c.hot) {
    c.hot = index;
    InvalidateRect(list, nullptr, FALSE);
  }
  if (message == WM_LBUTTONUP) {
    Select(combo, c, index, true);
    // Select may have sent CBN_SELCHANGE, and its handler may have destroyed the box and the list
    // with it.
    if (IsWindow(combo)) CloseList(combo, c);
  }
}

// The list lives no longer than its combo box (the box destroys it first);
// a list without one paints and answers as a plain window.
void ComboListControl::Paint(HWND hwnd, const ComboList& self) {
  std::shared_ptr<Combo> combo = Combos::Find(self.combo);
  if (!combo) {
    DefWindowProc(hwnd, WM_PAINT, 0, 0);
    return;
  }
  PaintList(hwnd, self.combo, *combo);
}

LRESULT ComboListControl::Message(HWND hwnd, ComboList& self, UINT message, WPARAM wParam, LPARAM lParam) {
  // The shared pointer keeps the record alive to the end of this call, even if a notification sent
  // on the way destroys the combo box.
  std::shared_ptr<Combo> combo = Combos::Find(self.combo);
  if (!combo) return DefWindowProc(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
      ListStylus(hwnd, self.combo, *combo, message, gdi::Point(PointFromLParam(lParam)));
      return 0;
    case WM_CAPTURECHANGED:
      // Closes the list when another window takes the capture. During CloseList and Destroying the
      // record no longer names this popup, so the message they cause does nothing here.
      if (combo->list == hwnd && reinterpret_cast<HWND>(lParam) != hwnd) CloseList(self.combo, *combo);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

WNDPROC ComboBoxWindowProc() { return ControlSkeleton<ComboControl>::WindowProc; }
WNDPROC ComboListWindowProc() { return ControlSkeleton<ComboListControl>::WindowProc; }

}  // namespace controls
