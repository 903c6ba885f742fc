// Walking a dialog's controls: the z-order of its children (creation order),
// the groups that WS_GROUP starts, and the tab order of WS_TABSTOP controls.
#pragma once

#include <vector>

#include "platform/api/user.h"

namespace controls {

// The children of parent in creation order (first created first), which is
// the order of tab stops and groups.
std::vector<HWND> ChildrenInOrder(HWND parent);
// The sibling created just before hwnd (null for the first).
HWND PreviousCreatedSibling(HWND hwnd);
// The siblings of control's group in z-order: from the nearest window at or
// before it that has WS_GROUP up to the next one with WS_GROUP (excluded).
std::vector<HWND> GroupOf(HWND control);
// The direct child of dialog that holds hwnd (hwnd itself when it is one).
HWND DialogChildHolding(HWND dialog, HWND hwnd);

}  // namespace controls
