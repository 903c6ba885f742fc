// UTF-8 (the host's command line, scripts and JSON) <-> UTF-16 (the device's
// text). Malformed UTF-8 turns into U+FFFD rather than being dropped, so a bad
// byte in a script is visible in what it types.
#pragma once

#include <string>
#include <string_view>

namespace device {

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace device
