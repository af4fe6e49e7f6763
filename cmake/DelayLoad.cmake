# Delay-loaded system DLLs for the product (mingw-w64 only; MSVC has /DELAYLOAD).
#
# The first process of the uninstaller never opens a window: it relocates itself and starts its copy. Imported
# the usual way, the window and shell DLLs would still be loaded and initialised at each of the two starts
# the user waits for (under Wine, about 100 ms each). Delay-loaded, each DLL is loaded at the first call into
# it, which the first process never makes. InitInstance limits the DLL search to System32 before anything can
# make that call, so a delay-loaded DLL is never looked for in the folder we run from (the copy's folder
# under %TEMP%).
#
# For each DLL a delay-import library with the functions of mingw-w64's import library is built under the
# import library's own name, in a folder that the product's link searches first: every -lNAME of the product,
# the toolchain's implicit ones included, then finds it, and nothing else changes. Exports without a code
# thunk (data) are left out: they cannot be delay-loaded, and a use of one would fail at link time.
#
# dlltool names the library's symbols after the output path as given and its members after its temporary
# files, which it names after its process ID unless told otherwise: it runs in the library's folder with
# plain file names and a fixed prefix, so that the libraries, and the program linked with them, are the
# same in every build tree.

function(delay_load_system_dlls target)
  set(dir ${CMAKE_BINARY_DIR}/delay-import)
  file(MAKE_DIRECTORY ${dir})
  set(kill_at)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    # 32-bit names carry their stdcall decoration (_Name@N); the DLL exports them plain.
    set(kill_at --kill-at)
  endif()
  set(outputs)
  foreach(dll IN LISTS ARGN)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=lib${dll}.a
                    OUTPUT_VARIABLE import_lib OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT EXISTS "${import_lib}")
      message(FATAL_ERROR "no import library for ${dll}.dll")
    endif()
    set(def ${dir}/${dll}.def)
    set(delay_lib ${dir}/lib${dll}.a)
    add_custom_command(OUTPUT ${delay_lib}
      COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DIMPORT_LIB=${import_lib} -DDLL=${dll}.dll
              -DPOINTER_SIZE=${CMAKE_SIZEOF_VOID_P} -DDEF=${def} -P ${CMAKE_SOURCE_DIR}/cmake/write_delay_def.cmake
      COMMAND ${CMAKE_DLLTOOL} ${kill_at} --deterministic-libraries --temp-prefix ${dll}
              --input-def ${dll}.def --dllname ${dll}.dll --output-delaylib lib${dll}.a
      DEPENDS ${import_lib} ${CMAKE_SOURCE_DIR}/cmake/write_delay_def.cmake
      WORKING_DIRECTORY ${dir}
      COMMENT "Delay-import library for ${dll}.dll"
      VERBATIM)
    list(APPEND outputs ${delay_lib})
  endforeach()
  add_custom_target(${target}_delay_imports DEPENDS ${outputs})
  add_dependencies(${target} ${target}_delay_imports)
  target_link_directories(${target} BEFORE PRIVATE ${dir})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${outputs})
endfunction()
