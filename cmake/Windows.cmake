# Windows configuration: the product DeRovavuruv.exe and the Windows tests, which run under Wine
# through scripts/winebench. The same file serves the 32-bit product build (preset win) and the 64-bit twin
# of the tests (preset win64) for machines that cannot execute 32-bit code. The cross-build uses mingw-w64;
# the options of the GNU toolchain are given only to it, so that the project configures with MSVC as well.
set(win_definitions UNICODE _UNICODE _WIN32_WINNT=0x0601 WINVER=0x0601 NOMINMAX)
set(win_system_libs comctl32 shlwapi psapi shell32 ole32 uuid advapi32 user32 gdi32 kernel32)
# The 32-bit GNU linker drops an import-library member's code when the function is reached only through its
# __imp_ pointer, as a dllimport declaration reaches it. For a delay-import member that code is what the
# pointer holds until the DLL is loaded, so the pointer would be left 0 and the first call would jump there.
# Declared without dllimport, the delay-loaded DLLs' functions are called through their stubs, which keeps
# the code (an ordinary import library serves such calls the same way). 64-bit ld keeps it either way, and
# MSVC has its own /DELAYLOAD.
if(CMAKE_SIZEOF_VOID_P EQUAL 4 AND NOT MSVC)
  list(APPEND win_definitions _USER32_ _GDI32_ _COMCTL32_ _SHELL32_ _OLE32_)
endif()
if(MINGW OR CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  # Reproducible: no folder of this checkout or of its build tree in any object, whatever their names, so
  # that two builds of one commit are byte for byte the same (scripts/release, tests/release). Where several
  # maps match, GCC takes the last: the build tree may lie inside the sources.
  set(win_reproducible -ffile-prefix-map=${CMAKE_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=build)
  set(win_options -Wall -Wextra -fno-exceptions -municode ${win_reproducible})
  # Statically linked: the executables import nothing but Windows system DLLs. The linker would stamp each
  # with the time of the link; the stamp means nothing to Windows, and without it a rebuild is identical.
  set(win_static_link -static -static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp)
  # A wide entry point (wWinMain, wmain); GoogleTest brings a narrow main(), so its suites go without.
  set(win_unicode_entry -municode)
elseif(MSVC)
  # Static run-time library: see CMAKE_MSVC_RUNTIME_LIBRARY in CMakeLists.txt. The linker finds the
  # wide entry points by itself.
  # No exceptions, as with GCC: the program's code throws none, and none may cross a window procedure.
  set(win_options /W4 /utf-8 /EHs-c-)
  set(win_static_link)
  set(win_unicode_entry)
endif()
if(DEROVAVURUV_WARNINGS_AS_ERRORS)
  list(APPEND win_options $<IF:$<CXX_COMPILER_ID:MSVC>,/WX,-Werror>)
endif()
set(win_link_options ${win_static_link} ${win_unicode_entry})

target_compile_definitions(drv_portable PUBLIC ${win_definitions})
target_compile_options(drv_portable PRIVATE ${win_reproducible})

# The ground floor: files, paths, processes and handles, with the one status type; no window.
file(GLOB platform_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/*.cpp)
add_library(drv_platform STATIC ${platform_sources})
target_include_directories(drv_platform PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/res)
target_compile_definitions(drv_platform PUBLIC ${win_definitions})
target_compile_options(drv_platform PUBLIC ${win_options})
target_link_libraries(drv_platform PUBLIC drv_portable ${win_system_libs})

file(GLOB framework_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/framework/*.cpp)
add_library(drv_framework STATIC ${framework_sources})
target_link_libraries(drv_framework PUBLIC drv_platform)

# One library per area, so that a test links the very code it tests and nothing half-built elsewhere. Each
# links the areas it calls, all of them below it (tools/check-layers holds the includes to that order):
# app -> ui -> worker -> engine -> platform, ui -> skin -> framework -> platform, and the portable rules.
function(add_area area)
  file(GLOB area_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${area}/*.cpp)
  list(FILTER area_sources EXCLUDE REGEX "/src/app/main\\.cpp$")
  add_library(drv_${area} STATIC ${area_sources})
  target_link_libraries(drv_${area} PUBLIC ${ARGN})
endfunction()
add_area(skin drv_framework drv_portable)
add_area(engine drv_platform drv_portable)
add_area(worker drv_engine drv_framework drv_portable)
add_area(ui drv_worker drv_skin drv_framework)
add_area(app drv_ui drv_framework drv_portable)
# The run's event names the version (worker/uninstall_session.cpp), as the version record's FileVersion text shows it.
target_compile_definitions(drv_worker PRIVATE
  DEROVAVURUV_PRODUCT_VERSION="${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}")
# The whole program without its entry point: the top area brings the rest, each library once.
add_library(drv_program INTERFACE)
target_link_libraries(drv_program INTERFACE drv_app)

set(resource_script ${CMAKE_SOURCE_DIR}/res/DeRovavuruv.rc)
# The version record and the About box take the version from project() (CMakeLists.txt).
set(product_version_header ${CMAKE_BINARY_DIR}/generated/product_version.h)
configure_file(${CMAKE_SOURCE_DIR}/res/product_version.h.in ${product_version_header} @ONLY)
set_source_files_properties(${resource_script} PROPERTIES
  INCLUDE_DIRECTORIES ${CMAKE_BINARY_DIR}/generated OBJECT_DEPENDS ${product_version_header})
enable_language(RC)
# The resource script is UTF-8 (its code page, 65001, in each compiler's own spelling).
if(MSVC)
  set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} /c65001")
else()
  set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -c 65001")
endif()

add_executable(DeRovavuruv WIN32 ${CMAKE_SOURCE_DIR}/src/app/main.cpp ${resource_script})
target_link_libraries(DeRovavuruv PRIVATE drv_program)
# WIN32 makes it a GUI program (-mwindows with mingw-w64, /SUBSYSTEM:WINDOWS with MSVC).
target_link_options(DeRovavuruv PRIVATE ${win_link_options})
# Sections start on page boundaries in the file too, so that the loader can map the image's 4 MB of skin
# bitmaps straight from the file instead of reading them in: under Wine this took about 15 ms from each of
# the two starts the user waits for (the uninstaller's and its relocated copy's): --file-alignment and
# /FILEALIGN below.
#
# The window and shell DLLs are loaded at their first use, which the first process never makes (see
# cmake/DelayLoad.cmake); kernel32, advapi32 and the C run-time are needed by both processes from the start.
set(delay_loaded_dlls user32 gdi32 comctl32 shell32 ole32)
if(MSVC)
  target_link_options(DeRovavuruv PRIVATE /FILEALIGN:4096)
  list(TRANSFORM delay_loaded_dlls REPLACE "(.+)" "/DELAYLOAD:\\1.dll" OUTPUT_VARIABLE delay_load_options)
  target_link_options(DeRovavuruv PRIVATE ${delay_load_options})
  target_link_libraries(DeRovavuruv PRIVATE delayimp)
else()
  target_link_options(DeRovavuruv PRIVATE -Wl,--file-alignment,4096)
  include(${CMAKE_SOURCE_DIR}/cmake/DelayLoad.cmake)
  delay_load_system_dlls(DeRovavuruv ${delay_loaded_dlls})
endif()
set_target_properties(DeRovavuruv PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# Small programs that the tests start: each tests/wine/programs/NAME.cpp becomes NAME.exe.
file(GLOB helper_programs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/wine/programs/*.cpp)
set(helper_copies)
foreach(src IN LISTS helper_programs)
  get_filename_component(name ${src} NAME_WE)
  add_executable(${name} ${src})
  target_link_libraries(${name} PRIVATE drv_framework drv_portable)
  if(name MATCHES "^relocation")
    target_link_libraries(${name} PRIVATE drv_app drv_framework)
  endif()
  # Console programs with a wide entry point (wmain).
  target_link_options(${name} PRIVATE ${win_link_options})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/programs)
  list(APPEND helper_copies --copy $<TARGET_FILE:${name}>)
endforeach()

# A DLL that loader.exe loads from wherever a test puts it: a module inside the install folder of a process
# whose image lies elsewhere.
add_library(holdme SHARED ${CMAKE_SOURCE_DIR}/tests/wine/programs/dll/holdme.cpp)
target_compile_definitions(holdme PRIVATE ${win_definitions})
target_compile_options(holdme PRIVATE ${win_options})
target_link_options(holdme PRIVATE ${win_static_link})
set_target_properties(holdme PROPERTIES PREFIX "" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/programs)
list(APPEND helper_copies --copy $<TARGET_FILE:holdme>)

# The launcher may be a 64-bit program beside the 32-bit uninstaller on 64-bit Windows: the 32-bit build's tests
# get a 64-bit twin of the sleeper, made by the 64-bit cross compiler (a 64-bit build's own sleeper is one).
if(CMAKE_SIZEOF_VOID_P EQUAL 4 AND MINGW)
  find_program(MINGW64_CXX x86_64-w64-mingw32-g++-posix REQUIRED)
  set(sleeper64 ${CMAKE_BINARY_DIR}/programs/sleeper64.exe)
  add_custom_command(OUTPUT ${sleeper64}
    COMMAND ${MINGW64_CXX} -O2 -municode -static -o ${sleeper64} ${CMAKE_SOURCE_DIR}/tests/wine/programs/sleeper.cpp
    DEPENDS ${CMAKE_SOURCE_DIR}/tests/wine/programs/sleeper.cpp VERBATIM)
  add_custom_target(sleeper64 ALL DEPENDS ${sleeper64})
  list(APPEND helper_copies --copy ${sleeper64})
endif()

if(NOT MSVC)
  target_compile_options(gtest PRIVATE -Wno-error)
endif()
set(bench ${CMAKE_SOURCE_DIR}/scripts/winebench)

# One test executable per folder tests/wine/SUITE/, run as one Wine process: each start costs seconds.
file(GLOB suite_dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/wine/*)
foreach(dir IN LISTS suite_dirs)
  get_filename_component(suite ${dir} NAME)
  if(NOT IS_DIRECTORY ${dir} OR suite STREQUAL "programs")
    continue()
  endif()
  file(GLOB suite_sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT suite_sources)
    continue()
  endif()
  set(target ${suite}_tests)
  # The worker's tests check what a user would be told of each outcome: the window's column of the outcome
  # table, which lives with the window, is compiled in beside the worker they link.
  if(suite STREQUAL "worker")
    list(APPEND suite_sources ${CMAKE_SOURCE_DIR}/src/ui/outcome_message.cpp)
  endif()
  add_executable(${target} ${suite_sources} ${resource_script})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/wine)
  # A suite named after an area links that area; any other suite (end to end) links the whole program.
  if(TARGET drv_${suite})
    target_link_libraries(${target} PRIVATE drv_${suite} GTest::gtest_main)
  else()
    target_link_libraries(${target} PRIVATE drv_program GTest::gtest_main)
  endif()
  # GoogleTest brings a narrow main(), so no wide entry point here.
  target_link_options(${target} PRIVATE ${win_static_link})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # A suite may prepare its prefix from outside before it runs (tests/wine/SUITE/seed.sh, run by winebench
  # with WINEPREFIX set): what a Windows program cannot make under Wine, such as links in the file system.
  set(seed_args)
  if(EXISTS ${dir}/seed.sh)
    set(seed_args --seed "bash ${dir}/seed.sh")
  endif()
  add_test(NAME wine_${suite}
           COMMAND ${bench} --artifacts ${CMAKE_BINARY_DIR}/artifacts/${suite} ${seed_args}
                   --copy $<TARGET_FILE:DeRovavuruv> ${helper_copies}
                   $<TARGET_FILE:${target}> --gtest_brief=1)
  set_tests_properties(wine_${suite} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 1200 RUN_SERIAL TRUE)
endforeach()

add_test(NAME product_pe_check
         COMMAND ${CMAKE_SOURCE_DIR}/tests/check_product_pe.sh $<TARGET_FILE:DeRovavuruv> ${CMAKE_SIZEOF_VOID_P})

# The release (scripts/release): built twice in two places to the same bytes, stripped, signed and verified.
# It builds the 32-bit product only, with the GNU tools.
if(CMAKE_SIZEOF_VOID_P EQUAL 4 AND NOT MSVC)
  add_test(NAME release COMMAND ${CMAKE_SOURCE_DIR}/tests/release/check_release.sh ${CMAKE_BINARY_DIR}/release-test
                                ${CMAKE_BINARY_DIR})
  set_tests_properties(release PROPERTIES TIMEOUT 1800 RUN_SERIAL TRUE)
endif()

# The benchmark's programs (bench/run builds and runs them; they are not tests).
# The peer uninstaller (bench/peer_uninstaller.nsi) is built by bench/run with makensis, a bench-only tool.
add_executable(uninstall_bench EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/bench/uninstall_bench.cpp
               ${CMAKE_SOURCE_DIR}/bench/bench_process.cpp ${CMAKE_SOURCE_DIR}/bench/bench_install.cpp
               ${CMAKE_SOURCE_DIR}/bench/bench_rounds.cpp ${CMAKE_SOURCE_DIR}/bench/bench_measurements.cpp
               ${CMAKE_SOURCE_DIR}/bench/bench_trace.cpp)
# For the framework's handle owner (a header) and nothing else of the program: the bench drives the product
# from outside.
target_include_directories(uninstall_bench PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(uninstall_bench PRIVATE drv_portable psapi shell32 advapi32)
add_executable(minimal_window EXCLUDE_FROM_ALL WIN32 ${CMAKE_SOURCE_DIR}/bench/minimal_window.cpp)
add_executable(platform_floor EXCLUDE_FROM_ALL WIN32 ${CMAKE_SOURCE_DIR}/bench/platform_floor.cpp ${resource_script})
target_include_directories(platform_floor PRIVATE ${CMAKE_SOURCE_DIR}/res)
target_link_libraries(platform_floor PRIVATE comctl32)
# The product's own deletion calls, timed route by route (bench/run --routes).
add_executable(deletion_routes EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/bench/deletion_routes.cpp)
target_link_libraries(deletion_routes PRIVATE drv_engine)
foreach(program uninstall_bench minimal_window platform_floor deletion_routes)
  target_compile_definitions(${program} PRIVATE ${win_definitions})
  target_compile_options(${program} PRIVATE ${win_options})
  target_link_options(${program} PRIVATE ${win_link_options})
  set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endforeach()

# End to end: the real executable in real windows, clicked with xdotool (tests/e2e/run.sh).
add_test(NAME e2e COMMAND ${CMAKE_SOURCE_DIR}/tests/e2e/run.sh ${CMAKE_BINARY_DIR})
set_tests_properties(e2e PROPERTIES RUN_SERIAL TRUE TIMEOUT 1800 SKIP_RETURN_CODE 77)
# Where the machine runs 32-bit code itself, nothing above exercises the emulation that other machines depend
# on: one whole uninstall of the 32-bit product under it keeps that path honest.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  add_test(NAME emulation COMMAND ${CMAKE_COMMAND} -E env DEROVAVURUV_32BIT=emulated E2E_CASES=full
                                  E2E_SHOTS=${CMAKE_BINARY_DIR}/artifacts/emulation
                                  ${CMAKE_SOURCE_DIR}/tests/e2e/run.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(emulation PROPERTIES RUN_SERIAL TRUE TIMEOUT 900 SKIP_RETURN_CODE 77)
endif()
