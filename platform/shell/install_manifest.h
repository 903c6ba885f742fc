// The install manifest: what the installer copies and records, written by the
// build into the ROM folder beside the modules ("install.manifest"). The
// platform names no program of its own; a program's build says here which
// folder it lives in, which modules it consists of, which registry key
// records its folder and which module is its Today item.
//
// The file is text, ASCII only, one entry a line ("\n"), a keyword and its
// value separated by one space; blank lines and lines starting with "#" are
// skipped:
//
//   folder \Program Files\Pelda
//   registry-key Software\Nembrel\Cyndrel
//   module Pelda.exe
//   module PeldaToday.dll
//   today-item PeldaToday.dll Pelda
//
// It is read strictly, since it comes from outside the device: an unknown
// keyword, a repeated folder, key or Today item, a missing folder, key or
// module, a folder or key with an empty, "." or ".." component or a
// character a device name may not hold, a module name that is not a plain
// file name (letters, digits, ".", "_", "-"; no path), a module listed
// twice, a Today item whose module is not listed, or a file longer than
// kMaxInstallManifestBytes refuses the whole manifest, with the line and the
// reason.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

inline constexpr const char* kInstallManifestFile = "install.manifest";
inline constexpr std::size_t kMaxInstallManifestBytes = 16 * 1024;

struct InstallManifest {
  std::u16string folder;        // device path of the install folder, "\..."
  std::u16string registryKey;   // under HKEY_CURRENT_USER; its default value names the folder
  std::vector<std::string> modules;
  std::string todayModule;      // empty: no Today item
  std::u16string todayName;     // the item's name in the Today screen's list
};

// False with a reason ("line 3: ...") when text is not a valid manifest;
// manifest is then left empty.
bool ParseInstallManifest(std::string_view text, InstallManifest& manifest, std::string& error);

}  // namespace shell
