// The device's file-name patterns: '*' any run of characters, '?' exactly
// one, matched without regard to case. "*.*" matches every name, with or
// without a dot, as on the device.
#pragma once

#include <string_view>

namespace kernel {

bool MatchesPattern(std::u16string_view pattern, std::u16string_view name);

}  // namespace kernel
