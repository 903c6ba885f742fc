// A real device folder for the fuzz targets that reach files: made once per
// run (in /dev/shm when there is one, so the many syncs cost nothing) and
// removed when the run ends.
#pragma once

#include <string>

namespace fuzz {

// Makes the folder, points the device's settings at it and resets the
// kernel. The host path of the folder.
const std::string& UseFreshDeviceFolder();

// Writes bytes to a host file below the device folder (relative path).
void WriteHostFile(const std::string& relative, const std::string& bytes);
// The bytes of a host file below the device folder; empty when it is missing.
std::string ReadHostFile(const std::string& relative);
bool HostFileExists(const std::string& relative);
// Removes everything below the given folder of the device, keeping the folder.
void EmptyHostFolder(const std::string& relative);

}  // namespace fuzz
