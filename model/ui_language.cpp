/*
 * Loads library strings into a caller's buffer, falling back to the id as text; Text wraps
 * LoadText with a temporary buffer.
 */
#include "model/ui_language.h"

#include <vector>

#include "platform/api/user.h"

int UiLanguage::LoadText(UINT id, WCHAR* out, int capacity) const {
  if (out == nullptr || capacity <= 0) return 0;
  const int n = library != nullptr ? LoadString(library, id, out, capacity) : 0;
  if (n > 0) return n;
  StringCchPrintf(out, static_cast<size_t>(capacity), u"#%u", id);
  return lstrlen(out);
}

std::u16string UiLanguage::Text(UINT id, int capacity) const {
  // At least one element, so data() stays readable when capacity is 0 or less and the result is
  // empty.
  std::vector<WCHAR> text(static_cast<std::size_t>(capacity > 0 ? capacity : 1), 0);
  const int n = LoadText(id, text.data(), capacity);
  return std::u16string(text.data(), static_cast<std::size_t>(n > 0 ? n : 0));
}
