// GetNextDlgTabItem, GetNextDlgGroupItem and the walks they share.
#include "platform/controls/dialog_navigation.h"

#include <algorithm>

#include "platform/controls/control_common.h"

namespace controls {
namespace {

// A static text never holds the focus: it would show no focus mark, and no
// key would do anything there.
bool CanTakeFocus(HWND hwnd) {
  return IsWindowVisible(hwnd) && IsWindowEnabled(hwnd) && (SendMessage(hwnd, WM_GETDLGCODE, 0, 0) & DLGC_STATIC) == 0;
}

// The next (or previous) entry of list after current that passes accept,
// wrapping around; current itself when nothing else passes; null when
// nothing at all does.
template <class Accept>
HWND Cycle(const std::vector<HWND>& list, HWND current, bool previous, Accept accept) {
  if (list.empty()) return nullptr;
  int n = static_cast<int>(list.size());
  auto it = std::find(list.begin(), list.end(), current);
  int start = it == list.end() ? (previous ? 0 : n - 1) : static_cast<int>(it - list.begin());
  for (int step = 1; step <= n; ++step) {
    int i = previous ? (start - step + n * 2) % n : (start + step) % n;
    if (accept(list[static_cast<size_t>(i)])) return list[static_cast<size_t>(i)];
  }
  return nullptr;
}

// Win32 links a new child window at the bottom of its siblings, so the
// z-order walk from GW_CHILD is the creation order. A window system that
// links new children at the top reverses it; which one this device does is
// found out once, with two hidden windows, so the dialog manager keeps the
// creation order either way.
bool NewChildrenGoOnTop() {
  static int answer = -1;
  if (answer < 0) {
    HWND probe = CreateWindowEx(0, u"STATIC", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    HWND first = probe ? CreateWindowEx(0, u"STATIC", u"", WS_CHILD, 0, 0, 1, 1, probe, nullptr, nullptr, nullptr) : nullptr;
    HWND second = probe ? CreateWindowEx(0, u"STATIC", u"", WS_CHILD, 0, 0, 1, 1, probe, nullptr, nullptr, nullptr) : nullptr;
    if (first && second) answer = GetWindow(probe, GW_CHILD) == second ? 1 : 0;
    if (probe) DestroyWindow(probe);
    if (answer < 0) return false;
  }
  return answer == 1;
}

}  // namespace

std::vector<HWND> ChildrenInOrder(HWND parent) {
  std::vector<HWND> out;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    out.push_back(child);
    if (out.size() > 4096) break;   // a corrupt chain must not hang the dialog
  }
  if (NewChildrenGoOnTop()) std::reverse(out.begin(), out.end());
  return out;
}

HWND PreviousCreatedSibling(HWND hwnd) {
  return GetWindow(hwnd, NewChildrenGoOnTop() ? GW_HWNDNEXT : GW_HWNDPREV);
}

std::vector<HWND> GroupOf(HWND control) {
  HWND parent = GetParent(control);
  if (!parent) return {control};
  std::vector<HWND> siblings = ChildrenInOrder(parent);
  auto it = std::find(siblings.begin(), siblings.end(), control);
  if (it == siblings.end()) return {control};
  auto first = it;
  while (first != siblings.begin() && !HasStyle(*first, WS_GROUP)) --first;
  auto last = it + 1;
  while (last != siblings.end() && !HasStyle(*last, WS_GROUP)) ++last;
  return std::vector<HWND>(first, last);
}

HWND DialogChildHolding(HWND dialog, HWND hwnd) {
  while (hwnd && GetParent(hwnd) != dialog) {
    if ((StyleOf(hwnd) & WS_CHILD) == 0) return nullptr;
    hwnd = GetParent(hwnd);
  }
  return hwnd;
}

}  // namespace controls

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  if (!IsWindow(dialog)) return nullptr;
  std::vector<HWND> children = controls::ChildrenInOrder(dialog);
  return controls::Cycle(children, control, previous != FALSE, [](HWND h) {
    return controls::HasStyle(h, WS_TABSTOP) && controls::CanTakeFocus(h);
  });
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  if (!IsWindow(dialog)) return nullptr;
  if (!control) return GetNextDlgTabItem(dialog, nullptr, previous);
  std::vector<HWND> group = controls::GroupOf(control);
  return controls::Cycle(group, control, previous != FALSE, controls::CanTakeFocus);
}
