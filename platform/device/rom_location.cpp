/*
 * Locates the ROM folder relative to the running program, whose path comes from its /proc link.
 */
#include "platform/device/rom_location.h"

#include <filesystem>

namespace device {

namespace fs = std::filesystem;

std::string ExecutableFolder() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec || self.empty()) return "";
  return self.parent_path().string();
}

std::string FindRomFolder(const std::string& executableFolder, const std::string& installedRelative) {
  const fs::path folder = executableFolder.empty() ? fs::path(".") : fs::path(executableFolder);
  std::error_code ec;
  // With an error code, a folder that cannot be examined counts as absent instead of throwing.
  if (fs::is_directory(folder / "rom", ec)) return (folder / "rom").string();
  // Folds ".." purely as text, so the path need not exist.
  return (folder / installedRelative).lexically_normal().string();
}

}  // namespace device
