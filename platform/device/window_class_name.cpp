/*
 * Builds the class in one pass over the path: drop the folders, drop the extension, then fold and
 * filter byte by byte.
 */
#include "platform/device/window_class_name.h"

namespace device {

std::string WindowClassFor(const std::string& runPath) {
  std::string name = runPath.substr(runPath.find_last_of("\\/") + 1);   // npos + 1 is 0: the whole path
  const std::size_t dot = name.rfind('.');
  // A leading dot stays in the name: ".exe" gives "pocketpc--exe".
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  if (name.empty()) return "pocketpc";
  std::string windowClass = "pocketpc-";
  for (unsigned char c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
    const bool kept = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    windowClass += kept ? static_cast<char>(c) : '-';
  }
  return windowClass;
}

}  // namespace device
