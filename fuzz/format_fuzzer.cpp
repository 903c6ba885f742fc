// The wide-string formatter with format strings from outside (a language
// module's translation is one). The first byte chooses the call and the
// output's capacity; the rest, as UTF-16 units, is the format. Whatever the
// format, the output stays inside its buffer (a heap block of exactly the
// capacity, so the address sanitizer sees a write past it), ends
// terminated, and the length returned is the length written.
//
// Every argument passed is a pointer to a text, which each conversion can
// take: %s reads it as a text (a narrow %hs reads its first byte), an
// integer or character conversion reads the pointer as a number. A format
// with more conversions than arguments could read what was never passed,
// so formats with more '%' than arguments are skipped.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "fuzz/fuzz_check.h"
#include "platform/api/kernel.h"

namespace {

using fuzz::Check;

constexpr std::size_t kArgumentCount = 24;
const WCHAR kText[] = u"Pelda \u6708";

int FormatWithArguments(LPWSTR out, std::size_t capacity, LPCWSTR format, ...) {
  va_list args;
  va_start(args, format);
  const int length = FormatBounded(out, capacity, format, args);
  va_end(args);
  return length;
}

template <std::size_t... I>
int CallFormatBounded(LPWSTR out, std::size_t capacity, LPCWSTR format, std::index_sequence<I...>) {
  return FormatWithArguments(out, capacity, format, ((void)I, kText)...);
}
template <std::size_t... I>
int CallWsprintf(LPWSTR out, LPCWSTR format, std::index_sequence<I...>) {
  return wsprintf(out, format, ((void)I, kText)...);
}
template <std::size_t... I>
int CallStringCchPrintf(LPWSTR out, std::size_t capacity, LPCWSTR format, std::index_sequence<I...>) {
  return StringCchPrintf(out, capacity, format, ((void)I, kText)...);
}

std::size_t LengthOf(LPCWSTR text, std::size_t capacity) {
  std::size_t n = 0;
  while (n < capacity && text[n] != 0) ++n;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const unsigned selector = data[0];
  std::u16string format;
  for (std::size_t i = 1; i + 1 < size; i += 2) format.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  const std::size_t cut = format.find(u'\0');
  if (cut != std::u16string::npos) format.resize(cut);
  std::size_t percents = 0;
  for (char16_t c : format) percents += c == u'%';
  if (percents > kArgumentCount) return 0;

  const auto indexes = std::make_index_sequence<kArgumentCount>();
  switch (selector % 3) {
    case 0: {
      // Capacities from 1 (room for the terminator only) to 2048.
      const std::size_t capacity = selector / 3 == 85 ? 2048 : selector / 3 + 1;
      auto out = std::make_unique<WCHAR[]>(capacity);
      const int length = CallFormatBounded(out.get(), capacity, format.c_str(), indexes);
      Check(length >= 0 && static_cast<std::size_t>(length) < capacity, "the output fits its capacity");
      Check(LengthOf(out.get(), capacity) == static_cast<std::size_t>(length), "the output ends where it says");
      break;
    }
    case 1: {
      auto out = std::make_unique<WCHAR[]>(WSPRINTF_LIMIT + 1);
      const int length = CallWsprintf(out.get(), format.c_str(), indexes);
      Check(length >= 0 && static_cast<std::size_t>(length) <= WSPRINTF_LIMIT, "wsprintf writes at most its limit");
      Check(LengthOf(out.get(), WSPRINTF_LIMIT + 1) == static_cast<std::size_t>(length), "wsprintf ends terminated");
      break;
    }
    case 2: {
      const std::size_t capacity = selector / 3 + 1;
      auto out = std::make_unique<WCHAR[]>(capacity);
      const int length = CallStringCchPrintf(out.get(), capacity, format.c_str(), indexes);
      const std::size_t written = LengthOf(out.get(), capacity);
      Check(written < capacity, "StringCchPrintf ends terminated");
      Check(length == -1 || static_cast<std::size_t>(length) == written, "StringCchPrintf says what it wrote");
      break;
    }
  }
  return 0;
}
