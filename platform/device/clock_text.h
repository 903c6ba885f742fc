// The device clock written as text: "YYYY-MM-DD HH:MM:SS", local time, as the
// --clock option and the script's `clock` line take it.
#pragma once

#include <string_view>

#include "platform/api/wintypes.h"

namespace device {

// Reads exactly "YYYY-MM-DD HH:MM:SS" (years 1601 to 9999, as SYSTEMTIME can
// hold them; the day must exist in its month). Fills wDayOfWeek (0 Sunday)
// and leaves wMilliseconds 0. False for anything else; out is then untouched.
bool ParseClockText(std::string_view text, SYSTEMTIME& out);

}  // namespace device
