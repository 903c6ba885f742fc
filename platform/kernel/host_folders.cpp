/*
 * Reads the environment afresh on each call and takes a relative or empty value as unset, so a
 * result is an absolute path or empty.
 */
#include "platform/kernel/host_folders.h"

#include <cstdlib>

namespace kernel {

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  return home != nullptr && home[0] == '/' ? home : "";
}

std::string UserFolder(const char* variable, const char* underHome) {
  const char* value = std::getenv(variable);
  if (value != nullptr && value[0] == '/') return value;
  const std::string home = HomeFolder();
  return home.empty() ? "" : home + "/" + underHome;
}

}  // namespace kernel
