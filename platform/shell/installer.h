// The installer: on first boot, and whenever the build in the ROM folder is
// newer than what was installed, it copies the modules the ROM's install
// manifest (install_manifest.h) lists into the manifest's folder of the
// device folder, records that folder as the default value of the manifest's
// registry key, and registers the manifest's Today item.
//
// Nothing else in the folder (a program's data files) is ever touched: only
// module files are written, each through a temporary file that is synced
// and then renamed over the old one, so a failed copy (a full disk) leaves
// the previous module in place and no partial copy behind. Every file of
// the device folder is reached through the device's own file calls, which
// never write through a link.
#pragma once

#include <string>
#include <vector>

#include "platform/shell/install_manifest.h"

namespace shell {

// The stamp of the installed build, beside the modules.
inline constexpr const char* kInstallStampFile = "install.stamp";

// A text that changes whenever a module in romFolder changes: the name, size
// and modification time of each present module of the list. Empty when none
// is present.
std::string InstallStamp(const std::string& romFolder, const std::vector<std::string>& modules);

enum class ManifestRead {
  Read,
  Missing,   // the ROM folder holds no manifest (no program to install)
  Refused,   // not a plain file, unreadable or invalid; the error says why
};
// Reads romFolder's install manifest.
ManifestRead ReadInstallManifest(const std::string& romFolder, InstallManifest& manifest, std::string& error);

enum class InstallResult {
  Installed,      // modules copied, registry written
  UpToDate,       // the stamp matched; only the registry value was checked
  NothingToInstall,   // no manifest, or the ROM folder holds none of its modules
  Failed,         // a refused manifest, or a folder or a copy could not be made;
                  // the old install is kept
};

// Called by the device at boot, after the settings are in place and before
// the shell starts. A failure's reason goes to *error when given.
InstallResult InstallSystem(std::string* error = nullptr);

}  // namespace shell
