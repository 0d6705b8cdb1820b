# Seconds a single test case may take before ctest stops it and fails it by name: minutes, so a
# hang fails the run instead of holding it. The thread checker runs the longest screens about ten
# times slower.
if(CMAKE_CXX_FLAGS MATCHES "sanitize=thread")
  set(_kelvara_timeout 900)
else()
  set(_kelvara_timeout 240)
endif()
set(KELVARA_TEST_TIMEOUT ${_kelvara_timeout} CACHE STRING "seconds before a hanging test case fails")

# kelvara_test(name SOURCES ... LIBS ...): one GoogleTest executable registered with ctest.
function(kelvara_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  # The support's main ends every thread the tests started before the program's statics go.
  target_link_libraries(${name} PRIVATE ${T_LIBS} test_support_main GTest::gtest GTest::gmock)
  kelvara_warnings(${name})
  target_compile_definitions(${name} PRIVATE KELVARA_TEST_SHOTS="${CMAKE_CURRENT_BINARY_DIR}/shots")
  # The header-only helpers (scratch folders, shots) for every test.
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/include)
  # Each test case is its own ctest test: a hang fails after KELVARA_TEST_TIMEOUT seconds, named.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${KELVARA_TEST_TIMEOUT})
  # No display and no sound card: the test presets and scripts/test.sh set SDL's dummy drivers.
endfunction()

# A test of the game's screens as the program runs them: the generated asset tree, the launch, the
# screen fixtures (tests/scenes/games). Nothing to build without the asset tree.
function(kelvara_screen_test name)
  cmake_parse_arguments(T "" "" "SOURCES" ${ARGN})
  if(NOT KELVARA_BUILD_ASSETS)
    return()
  endif()
  kelvara_test(${name} SOURCES ${T_SOURCES}
               LIBS kelvara::scenes kelvara::launch test_support_screens RapidJSON::RapidJSON)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/scenes/games)
  add_dependencies(${name} assets)
endfunction()
