# The Debian package "pocketpc", made by CPack from what the project installs
# (cpack -G DEB in the build folder; scripts/package does it all).

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pocketpc)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Pocket PC device running the Pelda cycle calendar")
# The synopsis line is the summary above; this is the long description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Pelda records the first day of each period, derives the longest, shortest
and average cycle, and marks recorded and predicted period starts and
fertile days on a month view; its Today-screen item shows the coming days.
.
The calendar is written for Windows CE; pocketpc is a small device of that
shape (window system, drawing, controls, registry, files) that runs it in a
desktop window, or headless from scripts that tap, type and take
screenshots. The device keeps its state in ~/.local/share/pocketpc.")
set(PELDA_PACKAGE_MAINTAINER "Pelda maintainers <pelda-maintainers@example.org>"
  CACHE STRING "Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PELDA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)

# Libraries (FreeType, fontconfig, libpng, the C++ runtime) as
# dpkg-shlibdeps finds them in the binaries; the platform library is the
# package's own. SDL2 is loaded at run time for the window only, and the
# faces are found at run time through fontconfig, so they are named: SDL2's
# library, the Latin sans face and the CJK face the language modules need.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/platform)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0, fonts-liberation2, fonts-wqy-microhei")
set(CPACK_STRIP_FILES ON)
# CPack calls ldconfig from postinst and postrm for any library under
# /usr/lib; ours is private (lib/pocketpc, found through pocketpc's run path),
# so lintian's maintscript-calls-ldconfig warning is expected and harmless.
# Directories and files as Debian wants them: root-owned, 0755 and 0644.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

include(CPack)
