# Helpers shared by the folders' CMakeLists.txt.

# pelda_add_module(<target> <device file name> SOURCES ... [LIBS ...])
# A device module: a shared object with the device's file name, placed in the
# ROM folder, linked against the platform library.
function(pelda_add_module target filename)
  cmake_parse_arguments(M "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${target} MODULE ${M_SOURCES})
  set_target_properties(${target} PROPERTIES PREFIX "" SUFFIX "" OUTPUT_NAME "${filename}"
    LIBRARY_OUTPUT_DIRECTORY ${PELDA_ROM_DIR})
  target_link_libraries(${target} PRIVATE pocketpc_platform ${M_LIBS})
  target_link_options(${target} PRIVATE -Wl,--no-undefined)
endfunction()

# pelda_add_test(<target> SOURCES ... [LIBS ...])
# One GoogleTest executable; its tests are registered with CTest one by one.
function(pelda_add_test target)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${T_SOURCES})
  target_link_libraries(${target} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE
    PELDA_SOURCE_DIR="${CMAKE_SOURCE_DIR}" PELDA_ROM_DIR="${PELDA_ROM_DIR}"
    PELDA_BINARY_DIR="${CMAKE_BINARY_DIR}")
  include(GoogleTest)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
