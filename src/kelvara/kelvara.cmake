# The program. Included from src/CMakeLists.txt (not added as a sub-folder) so that the binary can
# be <build>/src/kelvara without clashing with a build folder of that name.
set(_kelvara_dir ${CMAKE_CURRENT_LIST_DIR})
add_executable(kelvara ${_kelvara_dir}/main.cpp)
target_link_libraries(kelvara PRIVATE kelvara::launch eng::harness)
target_compile_definitions(kelvara PRIVATE KELVARA_ASSET_DIR="${KELVARA_ASSET_DIR}")
set_target_properties(kelvara PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/src)
kelvara_warnings(kelvara)
# Building the game builds its asset tree.
if(TARGET assets)
  add_dependencies(kelvara assets)
endif()

# Installed: the program in bin/, its asset tree in share/kelvara/assets (where it looks for it).
install(TARGETS kelvara RUNTIME DESTINATION bin)
if(KELVARA_BUILD_ASSETS)
  install(DIRECTORY ${KELVARA_ASSET_DIR}/ DESTINATION share/kelvara/assets)
endif()
