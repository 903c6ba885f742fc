// The device's own texts (message-box buttons, the date picker, the Today
// screen's title and owner line), from the platform's string resources of
// the device's user-interface language: English, Simplified Chinese and
// Traditional Chinese; any other language reads the English ones.
#pragma once

#include <string>

#include "platform/api/wintypes.h"

namespace controls {

enum DeviceTextId : UINT {
  kTextOk = 1,
  kTextCancel,
  kTextYes,
  kTextNo,
  kTextAbort,
  kTextRetry,
  kTextIgnore,
  kTextTodayLabel,        // the date picker's "Today:"
  kTextMonthTitle,        // the picker's title: %1 the month's name, %2 the year
  kTextDesktop,           // the Today screen's window title
  kTextOwnerLabel,        // "Owner: %1"
  kTextDefaultOwner,      // the owner's name when none was set
  kTextMonthFirst = 100,  // 100..111: January..December
  kTextWeekdayFirst = 120 // 120..126: the weekdays' one-letter names, from Sunday
};

std::u16string DeviceText(UINT id);
std::u16string DeviceText(UINT id, LANGID language);
// The text with %1 and %2 replaced.
std::u16string DeviceTextWith(UINT id, const std::u16string& first, const std::u16string& second = {});
std::u16string DeviceTextWith(LANGID language, UINT id, const std::u16string& first,
                              const std::u16string& second = {});

// A day as the device's regional settings write a short date: their order
// of day, month and year, their separator, their leading zeros.
std::u16string ShortDateText(int year, int month, int day);

}  // namespace controls
