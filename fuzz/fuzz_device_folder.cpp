/*
 * Keeps one temporary host folder per process and starts the device afresh on it. Repeated calls
 * reset settings and kernel but leave the folder's files, so a file written before a reset is
 * still there after it. The file helpers build paths from the shared g_folder, so
 * UseFreshDeviceFolder must come first.
 */
#include "fuzz/fuzz_device_folder.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/api/kernel.h"
#include "platform/kernel/device_settings.h"
#include "platform/kernel/services.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;

std::string g_folder;

void RemoveFolder() {
  std::error_code ignored;
  if (!g_folder.empty()) fs::remove_all(g_folder, ignored);
}

}  // namespace

const std::string& UseFreshDeviceFolder() {
  if (g_folder.empty()) {
    std::error_code ec;
    std::string base = fs::is_directory("/dev/shm", ec) ? "/dev/shm" : fs::temp_directory_path(ec).string();
    std::string pattern = base + "/pelda-fuzz-XXXXXX";
    // mkdtemp replaces the XXXXXX in place, so pattern becomes the real path.
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("pelda fuzz: mkdtemp");
      std::abort();
    }
    g_folder = pattern;
    std::atexit(RemoveFolder);
  }
  device::CurrentSettings() = device::Settings{};
  device::CurrentSettings().deviceFolder = g_folder;
  device::CurrentSettings().virtualClock = true;
  kernel::ResetForTests();
  return g_folder;
}

void WriteHostFile(const std::string& relative, const std::string& bytes) {
  std::ofstream(g_folder + "/" + relative, std::ios::binary | std::ios::trunc) << bytes;
}

std::string ReadHostFile(const std::string& relative) {
  std::ifstream in(g_folder + "/" + relative, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool HostFileExists(const std::string& relative) {
  std::error_code ignored;
  // symlink_status does not follow links, so a dangling link counts as existing.
  return fs::exists(fs::symlink_status(g_folder + "/" + relative, ignored));
}

void EmptyHostFolder(const std::string& relative) {
  std::error_code ignored;
  // A missing folder gives an end iterator, so nothing happens.
  for (const auto& entry : fs::directory_iterator(g_folder + "/" + relative, ignored)) {
    fs::remove_all(entry.path(), ignored);
  }
}

}  // namespace fuzz
