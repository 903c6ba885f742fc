// The lines of a list box and of a combo box's list: each a text and the
// caller's data word. One home for what both classes answer alike.
#pragma once

#include <string>
#include <vector>

#include "platform/api/wintypes.h"

namespace controls {

struct ListLine {
  std::u16string text;
  LPARAM data = 0;
};

// LB_GETTEXT / CB_GETLBTEXT: copies line index's text and a terminator into
// the caller's buffer (which must hold them; a null buffer copies nothing)
// and answers the text's length, or notFound when there is no such line.
LRESULT CopyLineText(const std::vector<ListLine>& lines, WPARAM index, LPARAM buffer, LRESULT notFound);

}  // namespace controls
