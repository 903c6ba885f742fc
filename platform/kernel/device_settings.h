// The device's settings: what a real handheld would have in ROM and in its
// control panel. The device front end fills them once at boot from the command
// line (and their per-language defaults); every layer reads them from here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/api/wintypes.h"

namespace device {

struct Settings {
  std::string deviceFolder;            // host folder behind the device root "\"
  std::string romFolder;               // host folder holding the built modules to install
  int screenWidth = 240;
  int screenHeight = 320;
  int dpiX = 96;
  int dpiY = 96;
  int borderWidth = 1;                 // SM_CXBORDER / SM_CYBORDER
  LANGID uiLanguage = 0x0409;
  // Regional settings as the locale reports them; unset ones take the
  // language's defaults (see kernel/locale.cpp).
  std::optional<int> dateOrder;        // LOCALE_IDATE: 0 MDY, 1 DMY, 2 YMD
  std::optional<std::u16string> dateSeparator;   // LOCALE_SDATE
  std::optional<int> firstDayOfWeek;   // LOCALE_IFIRSTDAYOFWEEK: 0 Monday .. 6 Sunday
  std::optional<bool> dayLeadingZero;  // LOCALE_IDAYLZERO
  std::optional<bool> monthLeadingZero;   // LOCALE_IMONLZERO
  std::optional<SYSTEMTIME> clockStart;   // unset: host local time
  bool virtualClock = false;           // headless: time moves only when advanced
  // The device folder is only looked at: no file or folder in it is made,
  // written, renamed or removed, and the registry is never saved (the data
  // tool's reading commands). Such calls fail with ERROR_WRITE_PROTECT.
  bool folderReadOnly = false;
};

// The one settings record of the device.
Settings& CurrentSettings();

}  // namespace device
