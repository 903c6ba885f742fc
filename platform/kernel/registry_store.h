// The registry hive on the host: "registry.hive" at the root of the device
// folder, replaced atomically on every change (write a fresh temporary file,
// sync it, rename it over the hive, sync the folder), so a crash at any
// moment leaves the old hive or the new one. The temporary file is never
// read; one left by a crash is removed at the next load.
#pragma once

#include <cstddef>
#include <string>

#include "platform/kernel/registry_tree.h"

namespace kernel {

// No hive the device writes is larger: a save that would pass it fails, so
// a larger file on disk is not one of ours and is refused before a byte of
// it is read.
inline constexpr std::size_t kMaxHiveBytes = std::size_t{16} << 20;

enum class HiveRead {
  Read,          // roots hold the hive
  Missing,       // no hive: an empty registry
  NotRegular,    // a link, FIFO, folder or device node holds the name; never opened
  ReadError,     // a regular file that could not be read (no permission, an I/O error)
  TooLarge,      // larger than kMaxHiveBytes; nothing was read
  Malformed,     // read whole, and not a hive
  BeyondLimits,  // read whole, and beyond the registry's limits (registry_tree.h)
};

// The hive file at hostPath, looked at and read as the device reads it (see
// host_file.h); roots are empty unless Read, and problem says what was wrong.
HiveRead ReadHiveFile(const std::string& hostPath, HiveRoots& roots, std::string& problem);

struct LoadedHive {
  HiveRoots roots;             // an empty registry unless the hive was read
  HiveRead verdict = HiveRead::Missing;
  std::string problem;         // why the hive was not used; empty when it was
  // False when a hive stays on disk that could not be read: a save would
  // replace the user's settings with the empty registry, so none is made.
  bool mayReplace = true;
};

// Loads the hive of the device folder (a missing folder holds none). Only a
// hive read whole that is not one (Malformed, BeyondLimits) or one too large
// to be ours is moved aside, as "registry.hive.corrupt" or
// "registry.hive.rejected" (with ".1", ".2" ... after it when that name is
// taken: a copy kept aside never replaces an earlier one), and reported once
// on stderr; the registry then starts empty. A read error is reported and the
// hive stays where it is, not to be replaced. A link or FIFO under the
// hive's name is not opened, and the next save replaces the entry itself.
// When the folder is only looked at (device::Settings::folderReadOnly)
// nothing is moved, removed or printed: the caller asks for the verdict.
LoadedHive LoadHiveFromDisk();

// The verdict of the registry's own load of the hive, loading it now when it
// has not been; problem says why a hive on disk was not used.
HiveRead RegistryHiveVerdict(std::string& problem);

// False when the hive could not be written (the old hive stays in place):
// a folder only looked at, a hive over kMaxHiveBytes (EFBIG), or a failed
// write. True without writing when no device folder is configured.
bool SaveHiveToDisk(const HiveRoots& roots);

// Called after the temporary hive is synced and before it is renamed over
// the hive: crash tests end the process here.
void SetHiveCommitHookForTests(void (*hook)());

}  // namespace kernel
