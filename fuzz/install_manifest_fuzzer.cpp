// The install manifest, as the installer reads it from the ROM folder.
// Whatever the bytes, the parser either refuses them with a reason or gives
// a manifest whose folder is a device path without "." or ".." components and
// whose module names are plain file names; written back in the manifest's
// own form, it reads as the same manifest.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "platform/shell/install_manifest.h"

namespace {

std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

bool PlainName(const std::string& name) {
  return !name.empty() && name.front() != '.' && name.find_first_of("/\\") == std::string::npos;
}

bool NoDotComponents(const std::string& path) {
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('\\', start), path.size());
    const std::string part = path.substr(start, end - start);
    if (part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  shell::InstallManifest manifest;
  std::string error;
  if (!shell::ParseInstallManifest(text, manifest, error)) {
    fuzz::Check(!error.empty(), "a refusal says why");
    fuzz::Check(manifest.modules.empty() && manifest.folder.empty(), "a refused manifest leaves nothing");
    return 0;
  }
  const std::string folder = Narrow(manifest.folder);
  fuzz::Check(!folder.empty() && folder.front() == '\\' && NoDotComponents(folder.substr(1)),
              "the folder is a device path without . or ..");
  fuzz::Check(NoDotComponents(Narrow(manifest.registryKey)), "the key has no . or .. component");
  fuzz::Check(!manifest.modules.empty(), "a manifest lists a module");
  for (const std::string& module : manifest.modules) fuzz::Check(PlainName(module), "a module is a plain name");

  std::string written = "folder " + folder + "\nregistry-key " + Narrow(manifest.registryKey) + "\n";
  for (const std::string& module : manifest.modules) written += "module " + module + "\n";
  if (!manifest.todayModule.empty())
    written += "today-item " + manifest.todayModule + " " + Narrow(manifest.todayName) + "\n";
  shell::InstallManifest again;
  fuzz::Check(shell::ParseInstallManifest(written, again, error), "the manifest written back is read");
  fuzz::Check(again.folder == manifest.folder && again.registryKey == manifest.registryKey &&
                  again.modules == manifest.modules && again.todayModule == manifest.todayModule &&
                  again.todayName == manifest.todayName,
              "the manifest written back reads the same");
  return 0;
}
