# kelvara_test(name SOURCES ... LIBS ...): one GoogleTest executable registered with ctest.
function(kelvara_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  kelvara_warnings(${name})
  target_compile_definitions(${name} PRIVATE KELVARA_TEST_SHOTS="${CMAKE_CURRENT_BINARY_DIR}/shots")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  # No display and no sound card: the test presets and scripts/test.sh set SDL's dummy drivers.
endfunction()
