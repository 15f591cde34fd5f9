# sirenline_include_view(<out-var> <folder>)
# The include folder that exposes one source folder of the repository ("engine/core", "game",
# "content") and nothing else: a folder of the build tree holding a symbolic link at that same
# path. Sources include headers by their path from the repository root
# ("engine/core/game_object.hpp"), so a file's path tells its layer and room; a library that
# exports its view instead of the root lets its users, and the libraries below it nothing
# beyond what they link, include those paths: an engine library cannot include a game header.
function(sirenline_include_view out folder)
  string(MAKE_C_IDENTIFIER "${folder}" name)
  set(view "${PROJECT_BINARY_DIR}/include-views/${name}")
  set(link "${view}/${folder}")
  get_filename_component(parent "${link}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  # Made again at every configure, so a moved checkout never leaves a stale link behind.
  file(REMOVE "${link}")
  file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${folder}" "${link}" SYMBOLIC)
  set(${out} "${view}" PARENT_SCOPE)
endfunction()

# sirenline_module(<target> DIR <folder> [DEPS <targets>...] [PRIVATE_DEPS <targets>...]
#                  [EXCLUDE <files>...] [SOURCES <files>...])
# One static library per subsystem folder, built from every .cpp in that folder. A folder of
# engine/, game/, content/ or app/ exports its include view (see above) and the DEPS; any other
# folder (test support) the repository root. PRIVATE_DEPS (a backend's SDL, GL or OpenAL) are
# linked but their headers stay inside the library. A folder without sources yet becomes an
# interface library, so layers can be wired before they hold code.
function(sirenline_module target)
  cmake_parse_arguments(M "" "DIR" "DEPS;PRIVATE_DEPS;EXCLUDE;SOURCES" ${ARGN})
  if(M_SOURCES)
    set(sources ${M_SOURCES})
  else()
    file(GLOB sources CONFIGURE_DEPENDS "${M_DIR}/*.cpp")
  endif()
  foreach(skip ${M_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "/${skip}$")
  endforeach()
  set(include_dir "${PROJECT_SOURCE_DIR}")
  if(M_DIR)
    cmake_path(ABSOLUTE_PATH M_DIR BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE OUTPUT_VARIABLE folder)
    cmake_path(RELATIVE_PATH folder BASE_DIRECTORY "${PROJECT_SOURCE_DIR}")
    string(REGEX REPLACE "/$" "" folder "${folder}")
    if(folder MATCHES "^(engine|game|content|app)(/|$)")
      sirenline_include_view(include_dir "${folder}")
    endif()
  endif()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC "${include_dir}")
    target_link_libraries(${target} PUBLIC ${M_DEPS})
    target_link_libraries(${target} PRIVATE ${M_PRIVATE_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${include_dir}")
    target_link_libraries(${target} INTERFACE ${M_DEPS} ${M_PRIVATE_DEPS})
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
