#include "app/calendar_name.h"

#include "app/language_resources.h"
#include "lang/resource_ids.h"
#include "platform/api/user.h"

namespace {
constexpr int CHARS_CAPACITY = 64;   // string 161 is read with 63 characters at most
constexpr int NAME_CAPACITY = 40;
WCHAR g_nameBuffer[NAME_CAPACITY];
}  // namespace

const WCHAR* CalendarName(int index) {
  if (UiCodePage() == CODE_PAGE_WESTERN) return EnglishCalendarName(index);
  // Loaded again on every request: the text is small and the library fixed.
  WCHAR chars[CHARS_CAPACITY] = {};
  const int length = g_resourceLibrary ? LoadString(g_resourceLibrary, IDS_CALENDAR_CHARS, chars, CHARS_CAPACITY) : 0;
  const std::u16string name = CalendarNameFrom(index, UiCodePage(), std::u16string_view(chars, length > 0 ? length : 0));
  const std::size_t n = name.size() < NAME_CAPACITY ? name.size() : NAME_CAPACITY - 1;
  name.copy(g_nameBuffer, n);
  g_nameBuffer[n] = 0;
  return g_nameBuffer;
}
