// The device's small string helpers: decimal conversion, length, bounded
// copy and comparisons.
#include <climits>

#include "platform/api/kernel.h"
#include "platform/kernel/wide_text.h"

// Skips leading white space, takes one sign and stops at the first non-digit: "12ab" gives 12.
// Null or no digits give 0.
int _wtoi(LPCWSTR text) {
  if (text == nullptr) return 0;
  LPCWSTR p = text;
  while (*p == u' ' || (*p >= u'\t' && *p <= u'\r')) ++p;
  bool negative = false;
  if (*p == u'+' || *p == u'-') negative = *p++ == u'-';
  long long value = 0;
  for (; *p >= u'0' && *p <= u'9'; ++p) {
    value = value * 10 + (*p - u'0');
    // Held at 2147483648, the magnitude of INT_MIN, so one bound serves both signs and the next
    // multiplication by ten cannot overflow.
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;   // saturate
  }
  if (negative) return value > INT_MAX ? INT_MIN : static_cast<int>(-value);
  return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

int lstrlen(LPCWSTR text) { return static_cast<int>(kernel::WideLength(text)); }

// Copies at most maxLength - 1 characters: "hello" with 4 gives "hel". Null text gives an empty
// string.
LPWSTR lstrcpyn(LPWSTR out, LPCWSTR text, int maxLength) {
  if (out == nullptr || maxLength <= 0) return out;
  int i = 0;
  if (text != nullptr) {
    for (; i < maxLength - 1 && text[i] != 0; ++i) out[i] = text[i];
  }
  out[i] = 0;
  return out;
}

// Orders by code unit value, not by language; null counts as empty.
int lstrcmp(LPCWSTR a, LPCWSTR b) {
  if (a == nullptr) a = u"";
  if (b == nullptr) b = u"";
  for (;; ++a, ++b) {
    if (*a != *b) return *a < *b ? -1 : 1;
    if (*a == 0) return 0;
  }
}

int lstrcmpi(LPCWSTR a, LPCWSTR b) {
  if (a == nullptr) a = u"";
  if (b == nullptr) b = u"";
  for (;; ++a, ++b) {
    WCHAR x = kernel::FoldCase(*a), y = kernel::FoldCase(*b);
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;
  }
}
