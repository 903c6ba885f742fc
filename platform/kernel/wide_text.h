// The one conversion between the device's UTF-16 text and the host's UTF-8
// (file names, the command line, scripts, JSON), and the case folding the
// device uses to match names.
#pragma once

#include <string>
#include <string_view>

#include "platform/api/wintypes.h"

namespace kernel {

// A lone surrogate becomes U+FFFD; the first form answers false when there
// was one.
bool Utf16ToUtf8(std::u16string_view text, std::string& out);
std::string Utf16ToUtf8(std::u16string_view text);
// Malformed UTF-8 becomes U+FFFD rather than being dropped, so a bad byte is
// visible: one U+FFFD for a byte that cannot start a character, and one for
// each sequence cut short (the byte that cut it starts the next character),
// overlong, encoding a surrogate or past U+10FFFF.
std::u16string Utf8ToUtf16(std::string_view text);

// Upper case of ASCII, Latin-1, Greek and Cyrillic letters; others unchanged.
char16_t FoldCase(char16_t c);
bool EqualsNoCase(std::u16string_view a, std::u16string_view b);

// Length of a terminated text; 0 for null.
std::size_t WideLength(LPCWSTR text);

}  // namespace kernel
