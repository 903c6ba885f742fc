// What the Today screen shows: its header texts and the colours it answers
// its items (TODAYM_GETCOLOR). The look paints the header and the
// background (controls/look_shell.h).
#include <string>

#include "platform/api/gdi.h"
#include "platform/api/kernel.h"
#include "platform/api/user.h"
#include "platform/controls/device_texts.h"
#include "platform/shell/today_screen.h"

namespace shell {
namespace {

// Builds the two header lines and answers colour requests, choosing the wording by the caller's
// language identifier. The date line depends only on its arguments, while the owner line reads the
// current user's registry on each call, so a changed name shows the next time the text is asked
// for.
constexpr LANGID LANGUAGE_CHINESE_TAIWAN = 0x0404;
constexpr LANGID LANGUAGE_CHINESE_PRC = 0x0804;

constexpr const char16_t* kEnglishDays[7] = {u"Sunday", u"Monday", u"Tuesday", u"Wednesday",
                                             u"Thursday", u"Friday", u"Saturday"};
constexpr const char16_t* kEnglishMonths[12] = {u"January", u"February", u"March", u"April",
                                                u"May", u"June", u"July", u"August",
                                                u"September", u"October", u"November", u"December"};
// Indexed from Sunday as 0, like the English table. Each sign is one UTF-16 unit, so indexing
// gives a whole character.
constexpr const char16_t* kChineseDays = u"日一二三四五六";

std::u16string Number(int n) {
  std::string digits = std::to_string(n);
  return std::u16string(digits.begin(), digits.end());
}

bool IsChinese(LANGID language) { return language == LANGUAGE_CHINESE_TAIWAN || language == LANGUAGE_CHINESE_PRC; }

}  // namespace

// The weekday comes from wDayOfWeek and is not worked out from the date, so the caller must fill
// it in. The remainder and the month check keep the table indexes in range: month 12 reads entry
// 11, December, and 0 or 13 falls back to January.
std::u16string TodayDateText(const SYSTEMTIME& date, LANGID language) {
  const int weekday = date.wDayOfWeek % 7;
  if (IsChinese(language)) {
    return Number(date.wYear) + u"年" + Number(date.wMonth) + u"月" + Number(date.wDay) + u"日 星期" +
           kChineseDays[weekday];
  }
  const int month = date.wMonth >= 1 && date.wMonth <= 12 ? date.wMonth - 1 : 0;
  return std::u16string(kEnglishDays[weekday]) + u", " + kEnglishMonths[month] + u" " + Number(date.wDay) + u", " +
         Number(date.wYear);
}

std::u16string TodayOwnerText(LANGID language) {
  // The owner's name from the control panel's Owner key, if one was set.
  std::u16string name = controls::DeviceText(controls::kTextDefaultOwner, language);
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, u"ControlPanel\\Owner", 0, KEY_READ, &key) == ERROR_SUCCESS) {
    WCHAR text[64] = {};
    DWORD type = REG_NONE;
    // One WCHAR of the zeroed buffer is held back, so a string stored without a terminator still
    // ends inside it. A longer name makes the query fail and the default stays.
    DWORD size = sizeof(text) - sizeof(WCHAR);
    if (RegQueryValueEx(key, u"Name", nullptr, &type, reinterpret_cast<BYTE*>(text), &size) == ERROR_SUCCESS &&
        type == REG_SZ && text[0] != 0)
      name = text;
    RegCloseKey(key);
  }
  return controls::DeviceTextWith(language, controls::kTextOwnerLabel, name);
}

COLORREF TodayColor(WPARAM index) {
  switch (index) {
    case TODAYCOLOR_HIGHLIGHT:
      return GetSysColor(COLOR_HIGHLIGHT);
    case TODAYCOLOR_HIGHLIGHTEDTEXT:
      return RGB(255, 255, 255);
    case TODAYCOLOR_TEXT:
    default:
      return RGB(0, 0, 0);
  }
}

}  // namespace shell
