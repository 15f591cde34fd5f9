# sirenline_module(<target> DIR <folder> [DEPS <targets>...] [EXCLUDE <files>...] [SOURCES <files>...])
# One static library per subsystem folder, built from every .cpp in that folder.
# Sources include headers by their path from the repository root
# ("engine/core/game_object.hpp"), so a file's path tells its layer and room.
# A folder without sources yet becomes an interface library, so layers can be
# wired before they hold code.
function(sirenline_module target)
  cmake_parse_arguments(M "" "DIR" "DEPS;EXCLUDE;SOURCES" ${ARGN})
  if(M_SOURCES)
    set(sources ${M_SOURCES})
  else()
    file(GLOB sources CONFIGURE_DEPENDS "${M_DIR}/*.cpp")
  endif()
  foreach(skip ${M_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "/${skip}$")
  endforeach()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target} PUBLIC ${M_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target} INTERFACE ${M_DEPS})
  endif()
endfunction()

# The line GoogleTest prints for a test that called GTEST_SKIP: ctest then counts the test as
# skipped, not passed.
set(SIRENLINE_GTEST_SKIPPED "\\[  SKIPPED \\]")

# sirenline_test(<target> DIR <folder> DEPS <targets>... [DISPLAY])
# One GoogleTest executable per test folder; ctest lists every test case.
# DISPLAY marks executables that open windows: under the sanitizers their leak check is off,
# since the system's GL and D-Bus libraries leak at exit (outside our code).
function(sirenline_test target)
  cmake_parse_arguments(M "DISPLAY" "DIR" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${M_DIR}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}")
  # Tests that read the checkout's own files start from here, not from __FILE__ (a compiler
  # cache may make that relative to the build folder).
  target_compile_definitions(${target} PRIVATE SIRENLINE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  target_link_libraries(${target} PRIVATE ${M_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  if(M_DISPLAY AND SIRENLINE_SANITIZE)
    target_sources(${target} PRIVATE "${PROJECT_SOURCE_DIR}/tests/sanitizer/display_asan_options.cpp")
  endif()
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SIRENLINE_TEST_TMP=${CMAKE_BINARY_DIR}/test-tmp"
               SKIP_REGULAR_EXPRESSION "${SIRENLINE_GTEST_SKIPPED}")
endfunction()
