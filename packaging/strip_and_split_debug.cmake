# Run by CPack on the staged files before it packs them, as Debian's
# dh_strip does: the debugging symbols of every ELF file of the packages
# "device" and "dates" go, compressed, into their -dbgsym package under
# usr/lib/debug/.build-id/; then the file is stripped (shared objects of
# their unneeded symbols too), loses the compiler's .comment and .note
# sections, and names its symbols file (.gnu_debuglink).
find_program(objcopy_program objcopy REQUIRED)
find_program(strip_program strip REQUIRED)
find_program(readelf_program readelf REQUIRED)
find_program(file_program file REQUIRED)
foreach(component device dates)
  set(staged ${CPACK_TEMPORARY_DIRECTORY}/${component})
  set(symbols ${CPACK_TEMPORARY_DIRECTORY}/${component}_dbgsym)
  if(NOT IS_DIRECTORY ${staged} OR NOT IS_DIRECTORY ${symbols})
    message(FATAL_ERROR "strip_and_split_debug: no staged ${staged} or ${symbols}")
  endif()
  file(GLOB_RECURSE files LIST_DIRECTORIES false "${staged}/*")
  foreach(path IN LISTS files)
    if(IS_SYMLINK ${path})
      continue()
    endif()
    execute_process(COMMAND ${file_program} --brief ${path} OUTPUT_VARIABLE kind)
    if(NOT kind MATCHES "^ELF")
      continue()
    endif()
    execute_process(COMMAND ${readelf_program} --notes ${path} OUTPUT_VARIABLE notes)
    if(NOT notes MATCHES "Build ID: ([0-9a-f][0-9a-f])([0-9a-f]+)")
      message(FATAL_ERROR "strip_and_split_debug: ${path} has no build id")
    endif()
    set(debug_file ${symbols}/usr/lib/debug/.build-id/${CMAKE_MATCH_1}/${CMAKE_MATCH_2}.debug)
    get_filename_component(debug_folder ${debug_file} DIRECTORY)
    file(MAKE_DIRECTORY ${debug_folder})
    set(unneeded "")
    if(kind MATCHES "shared object" AND NOT kind MATCHES "executable")
      set(unneeded --strip-unneeded)
    endif()
    foreach(step
        "${objcopy_program};--only-keep-debug;--compress-debug-sections;${path};${debug_file}"
        "${strip_program};--remove-section=.comment;--remove-section=.note;${unneeded};${path}"
        "${objcopy_program};--add-gnu-debuglink=${debug_file};${path}")
      execute_process(COMMAND ${step} RESULT_VARIABLE status ERROR_VARIABLE problem)
      if(NOT status EQUAL 0)
        message(FATAL_ERROR "strip_and_split_debug: ${step}: ${problem}")
      endif()
    endforeach()
    file(CHMOD ${debug_file} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endforeach()
endforeach()
