# Host configuration: the Windows-free logic and its tests, natively, under AddressSanitizer and UBSan.
if(DEROVAVURUV_SANITIZE)
  set(sanitize -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_compile_options(drv_portable PRIVATE ${sanitize})
  target_link_options(drv_portable PUBLIC ${sanitize})
endif()
set(host_warnings -Wall -Wextra)
if(DEROVAVURUV_WARNINGS_AS_ERRORS)
  list(APPEND host_warnings -Werror)
endif()
target_compile_options(drv_portable PRIVATE ${host_warnings})

file(GLOB host_test_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/host/*.cpp)
add_executable(host_tests ${host_test_sources})
target_link_libraries(host_tests PRIVATE drv_portable GTest::gtest_main)
target_compile_options(host_tests PRIVATE ${host_warnings})
if(DEROVAVURUV_SANITIZE)
  target_compile_options(host_tests PRIVATE ${sanitize})
endif()
# The mask tests read the committed bitmaps of res/.
target_compile_definitions(host_tests PRIVATE DEROVAVURUV_RES_DIR="${CMAKE_SOURCE_DIR}/res")
add_test(NAME host_tests COMMAND host_tests)

# The areas of src/ include one another downward only (tools/check-layers prints the graph).
add_test(NAME layers COMMAND ${CMAKE_SOURCE_DIR}/tools/check-layers ${CMAKE_SOURCE_DIR}/src)
# The C++ sources follow .clang-format (tools/check-format --fix applies it).
add_test(NAME format COMMAND ${CMAKE_SOURCE_DIR}/tools/check-format)
