// The registry hive on the host: "registry.hive" at the root of the device
// folder, replaced atomically on every change (write a temporary file, sync
// it, rename it over the hive, sync the folder), so a crash at any moment
// leaves the old hive or the new one. The temporary file is never read.
#pragma once

#include <string>

#include "platform/kernel/registry_tree.h"

namespace kernel {

// A missing hive (or no device folder) gives an empty registry. A hive that
// cannot be read (not a regular file, or not a hive) is reported once on
// stderr, kept aside as "registry.hive.corrupt", and the registry starts
// empty; one beyond the registry's limits (see registry_tree.h) likewise,
// kept aside as "registry.hive.rejected".
HiveRoots LoadHiveFromDisk();
// False when the hive could not be written (the old hive stays in place).
// True without writing when no device folder is configured.
bool SaveHiveToDisk(const HiveRoots& roots);

// Called after the temporary hive is synced and before it is renamed over
// the hive: crash tests end the process here.
void SetHiveCommitHookForTests(void (*hook)());

}  // namespace kernel
