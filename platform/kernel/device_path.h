// Device paths and the host folder behind them.
//
// A device path starts at the device root ("\Program Files\Pelda\Pelda.exe");
// '/' separates like '\', and "." and ".." are taken apart here, component by
// component, never by the host. Each existing component is matched to the
// real host entry without regard to case. A symbolic link on the way is
// followed only when it stays inside the device folder; a link named by the
// last component is never followed: the path names the link itself, which
// can be renamed or deleted but is never opened. So no device path, however
// written, reaches outside the device folder, and no file operation acts on
// what a link points to.
#pragma once

#include <string>
#include <vector>

#include "platform/api/wintypes.h"

namespace kernel {

struct ResolvedPath {
  std::string host;             // host path inside the device folder
  std::u16string device;        // canonical device path with the real names ("\A\b.txt")
  bool isRoot = false;          // the path names the device root itself
  bool exists = false;          // the last component exists on the host
  bool parentExists = false;    // every component but the last exists and is a folder
  bool isDirectory = false;     // exists and is a folder
  bool isLink = false;          // the last component is a symbolic link (host is the link)
};

// False, with the last error set, for a malformed path (ERROR_INVALID_NAME),
// a path leaving the device folder (ERROR_ACCESS_DENIED) or a missing device
// folder (ERROR_PATH_NOT_FOUND). A missing component is not a failure: see
// exists / parentExists.
bool ResolveDevicePath(LPCWSTR devicePath, ResolvedPath& out);

// The host path of the device folder, symbolic links resolved; empty (and
// ERROR_PATH_NOT_FOUND set) when it is not configured or does not exist.
std::string DeviceRootHostPath();

// True when hostPath (already free of links) is the root or inside it.
bool IsInsideRoot(const std::string& root, const std::string& hostPath);

}  // namespace kernel
