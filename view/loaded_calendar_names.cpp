// The names of the running program's language, read from its library.
#include "lang/resource_ids.h"
#include "platform/api/user.h"
#include "view/calendar_names.h"

namespace {
constexpr int CHARS_CAPACITY = 64;   // string 161 is read with 63 characters at most
constexpr int NAME_CAPACITY = 40;
}  // namespace

std::u16string CalendarChars(const UiLanguage& language) {
  if (language.codePage == CODE_PAGE_WESTERN || language.library == nullptr) return {};
  WCHAR chars[CHARS_CAPACITY] = {};
  const int length = LoadString(language.library, IDS_CALENDAR_CHARS, chars, CHARS_CAPACITY);
  return std::u16string(chars, static_cast<std::size_t>(length > 0 ? length : 0));
}

std::u16string CalendarName(const UiLanguage& language, int index) {
  if (language.codePage == CODE_PAGE_WESTERN) return EnglishCalendarName(index);
  std::u16string name = CalendarNameFrom(index, language.codePage, CalendarChars(language));
  if (name.size() >= NAME_CAPACITY) name.resize(NAME_CAPACITY - 1);
  return name;
}
