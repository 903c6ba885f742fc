// The host user's own folders, by the XDG base-directory rules: a
// variable's value when it is an absolute path, else its default under the
// home folder.
#pragma once

#include <string>

namespace kernel {

// HOME when it is an absolute path; empty otherwise.
std::string HomeFolder();

// The folder a base-directory variable names (XDG_CACHE_HOME, say) when its
// value is an absolute path, else underHome (".cache") in the home folder;
// empty when neither can be had.
std::string UserFolder(const char* variable, const char* underHome);

}  // namespace kernel
