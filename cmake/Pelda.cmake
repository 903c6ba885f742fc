# Helpers shared by the folders' CMakeLists.txt.

# pelda_add_module(<target> <device file name> [INSTALL] SOURCES ... [LIBS ...])
# A device module: a shared object with the device's file name, placed in the
# ROM folder, linked against the platform library. INSTALL puts it into the
# installed ROM as well; test programs leave it out.
function(pelda_add_module target filename)
  cmake_parse_arguments(M "INSTALL" "" "SOURCES;LIBS" ${ARGN})
  add_library(${target} MODULE ${M_SOURCES})
  set_target_properties(${target} PROPERTIES PREFIX "" SUFFIX "" OUTPUT_NAME "${filename}"
    LIBRARY_OUTPUT_DIRECTORY ${PELDA_ROM_DIR})
  target_link_libraries(${target} PRIVATE pocketpc_platform ${M_LIBS})
  target_link_options(${target} PRIVATE -Wl,--no-undefined)
  # A module is loaded into a device whose platform library is already
  # there: it needs no search path of its own.
  if(M_INSTALL)
    install(TARGETS ${target} LIBRARY DESTINATION ${PELDA_INSTALL_ROM_DIR}
      PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endif()
endfunction()

# pelda_add_test(<target> SOURCES ... [LIBS ...] [TIMEOUT seconds])
# One GoogleTest executable; its tests are registered with CTest one by one,
# each allowed TIMEOUT seconds (300 unless given).
# Every test links the tests' support library (tests/support), which names
# no platform library: the test's LIBS provide what the pieces it uses need.
# The environment of every test: the devices the tests boot keep their font
# answers in the build folder, never in the user's own cache.
set(PELDA_TEST_ENVIRONMENT "XDG_CACHE_HOME=${CMAKE_BINARY_DIR}/test-cache")

function(pelda_add_test target)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_executable(${target} ${T_SOURCES})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE pelda_test_support ${T_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE
    PELDA_SOURCE_DIR="${CMAKE_SOURCE_DIR}" PELDA_ROM_DIR="${PELDA_ROM_DIR}"
    PELDA_BINARY_DIR="${CMAKE_BINARY_DIR}")
  include(GoogleTest)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${T_TIMEOUT} ENVIRONMENT "${PELDA_TEST_ENVIRONMENT}")
endfunction()

# pelda_install_manual_page(<page file> [COMPONENT <component>])
# A generated manual page (section 1), compressed the way Debian keeps them
# (gzip -9n: no name, no time, so the package builds the same twice) and
# installed into share/man/man1 (with the device's package unless COMPONENT
# names another). The rule that writes the page is the caller's.
function(pelda_install_manual_page page)
  cmake_parse_arguments(P "" "COMPONENT" "" ${ARGN})
  if(NOT P_COMPONENT)
    set(P_COMPONENT ${CMAKE_INSTALL_DEFAULT_COMPONENT_NAME})
  endif()
  find_program(GZIP_PROGRAM gzip REQUIRED)
  get_filename_component(name ${page} NAME)
  # The compressed page goes into the build folder, whether the page is
  # written by the build or kept in the sources.
  set(compressed ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${GZIP_PROGRAM} -9n -c ${page} > ${compressed}
    DEPENDS ${page} VERBATIM)
  add_custom_target(manual_page_${name} ALL DEPENDS ${compressed})
  install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${P_COMPONENT})
endfunction()
