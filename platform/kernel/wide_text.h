// Conversions between the device's UTF-16 text and the host's UTF-8 names,
// and the case folding the device uses to match names.
#pragma once

#include <string>
#include <string_view>

#include "platform/api/wintypes.h"

namespace kernel {

// False when the text holds a lone surrogate (the output then has U+FFFD).
bool Utf16ToUtf8(std::u16string_view text, std::string& out);
// Invalid bytes become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);

// Upper case of ASCII, Latin-1, Greek and Cyrillic letters; others unchanged.
char16_t FoldCase(char16_t c);
bool EqualsNoCase(std::u16string_view a, std::u16string_view b);

// Length of a terminated text; 0 for null.
std::size_t WideLength(LPCWSTR text);

}  // namespace kernel
