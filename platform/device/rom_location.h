// Where pocketpc finds its ROM folder (the calendar's modules the installer
// copies): beside its own executable, so a build folder and an installed tree
// both work wherever they lie. Nothing of the build folder is compiled in.
//
//   build tree       BUILD/pocketpc             BUILD/rom
//   installed tree   PREFIX/bin/pocketpc        PREFIX/lib/pocketpc/rom
//
// --rom overrides the lookup.
#pragma once

#include <string>

namespace device {

// The folder of the running executable (from /proc/self/exe); empty when the
// host does not say.
std::string ExecutableFolder();

// The ROM folder for an executable in executableFolder: "rom" beside it when
// that is a folder (the build tree), else installedRelative from it (the
// installed tree; returned even when missing, so messages name where it was
// looked for).
std::string FindRomFolder(const std::string& executableFolder, const std::string& installedRelative);

}  // namespace device
