// The pocketpc(1) manual page, written from the same tables as --help (the
// options with their defaults, the script lines, the key names), so the page
// and the program cannot drift apart. packaging/ writes it at build time.
#pragma once

#include <string>

namespace device {

// The whole page in roff (man macros) for the given version.
std::string ManualPage(const std::string& version);

}  // namespace device
