# The Debian packages, made by CPack from what the project installs, one per
# install component (cpack -G DEB in the build folder; scripts/package does
# it all, with Debian's compiler and linker flags):
#   pocketpc     component "device": the device, the calendar, the desktop
#                files and the manual page
#   pelda-dates  component "dates": the data tool; alone it needs libical
#                (and ICU through it), so it is a package of its own
# Each comes with a -dbgsym package holding its debugging symbols
# (components "device_dbgsym" and "dates_dbgsym", filled when CPack packs).

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pelda)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL device dates device_dbgsym dates_dbgsym)
set(CPACK_DEBIAN_PACKAGE_SOURCE pelda)
# The Debian revision: 1.0.0-1 is the first packaging of release 1.0.0.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(PELDA_PACKAGE_MAINTAINER "Nembrel Pelda developers <pelda@nembrel.org>"
  CACHE STRING "Maintainer field of the Debian packages")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PELDA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)

set(CPACK_DEBIAN_DEVICE_PACKAGE_NAME pocketpc)
set(CPACK_DEBIAN_DEVICE_PACKAGE_SECTION utils)
set(CPACK_COMPONENT_DEVICE_DESCRIPTION "Pocket PC device running the Pelda cycle calendar
Pelda records the first day of each period, derives the longest, shortest
and average cycle, and marks recorded and predicted period starts and
fertile days on a month view; its Today-screen item shows the coming days.
.
The calendar is written for Windows CE; pocketpc is a small device of that
shape (window system, drawing, controls, registry, files) that runs it in a
desktop window, or headless from scripts that tap, type and take
screenshots. The device keeps its state in ~/.local/share/pocketpc.")

set(CPACK_DEBIAN_DATES_PACKAGE_NAME pelda-dates)
set(CPACK_DEBIAN_DATES_PACKAGE_SECTION utils)
set(CPACK_COMPONENT_DATES_DESCRIPTION "command-line tool for the Pelda calendar's period dates
pelda-dates works on the period starts the Pelda calendar keeps in a
pocketpc device folder, with the calendar's own rules: it lists the starts,
each cycle and the statistics; adds and removes starts; imports other
trackers' CSV, JSON and iCalendar exports; and exports CSV, JSON, or an
iCalendar file with the predicted starts and fertile days.")
# The tool works on a device folder without the device, and the device runs
# without the tool: a recommendation, not a dependency, either way.
set(CPACK_DEBIAN_DATES_PACKAGE_RECOMMENDS pocketpc)

# Libraries (FreeType, fontconfig, libpng, libical, the C++ runtime) as
# dpkg-shlibdeps finds them in the binaries; the platform library is the
# device package's own. SDL2 is loaded at run time for the window only, and
# the faces are found at run time through fontconfig, so they are named:
# SDL2's library, the Latin sans face and the CJK face the language modules
# need.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/platform)
set(CPACK_DEBIAN_DEVICE_PACKAGE_DEPENDS "libsdl2-2.0-0, fonts-liberation2, fonts-wqy-microhei")

# Stripped as Debian strips, the debugging symbols kept by build id in the
# -dbgsym packages (strip_and_split_debug.cmake, run on the staged files
# before they are packed). CPack's own debug packages list their files in
# md5sums by the build folder's paths, so they are not used. (CPack names
# every package .deb; scripts/package renames the -dbgsym ones .ddeb, as
# Debian does.)
set(CPACK_STRIP_FILES OFF)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/strip_and_split_debug.cmake)
foreach(pair "DEVICE;pocketpc" "DATES;pelda-dates")
  list(GET pair 0 component)
  list(GET pair 1 package)
  set(CPACK_DEBIAN_${component}_DBGSYM_PACKAGE_NAME ${package}-dbgsym)
  set(CPACK_DEBIAN_${component}_DBGSYM_PACKAGE_SECTION debug)
  set(CPACK_DEBIAN_${component}_DBGSYM_PACKAGE_SHLIBDEPS OFF)
  set(CPACK_DEBIAN_${component}_DBGSYM_PACKAGE_DEPENDS "${package} (= ${PROJECT_VERSION}-1)")
  set(CPACK_COMPONENT_${component}_DBGSYM_DESCRIPTION "debug symbols for ${package}")
endforeach()

# Directories and files as Debian wants them: root-owned, 0755 and 0644.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

include(CPack)
