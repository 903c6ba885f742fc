// The calendar's icon, drawn here as pixels rather than kept as a binary
// file: a small calendar page with a red header, two binder rings and a red
// dot on the page, at 16 and 32 pixels.
#pragma once

#include "platform/api/resources.h"

namespace lang {

// One image of the icon, size x size pixels (0xAARRGGBB, top row first).
res::IconImage DrawCalendarIcon(int size);
// The icon resource `id` with the 16- and 32-pixel images.
res::Icon CalendarIcon(UINT id);

}  // namespace lang
