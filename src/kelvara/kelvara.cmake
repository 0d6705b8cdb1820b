# The program. Included from src/CMakeLists.txt (not added as a sub-folder) so that the binary can
# be <build>/src/kelvara without clashing with a build folder of that name.
set(_kelvara_dir ${CMAKE_CURRENT_LIST_DIR})
add_executable(kelvara ${_kelvara_dir}/main.cpp)
target_link_libraries(kelvara PRIVATE kelvara::launch eng::harness)
# The program finds its asset tree relative to its own folder: installed, share/kelvara/assets
# beside bin/; in the build tree, the generated tree. No absolute path is compiled in.
file(RELATIVE_PATH _installed_assets ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/kelvara/assets)
file(RELATIVE_PATH _built_assets ${CMAKE_BINARY_DIR}/src ${KELVARA_ASSET_DIR})
target_compile_definitions(kelvara PRIVATE KELVARA_INSTALLED_ASSETS="${_installed_assets}"
                                           KELVARA_BUILT_ASSETS="${_built_assets}")
set_target_properties(kelvara PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/src)
kelvara_warnings(kelvara)
# Building the game builds its asset tree.
if(TARGET assets)
  add_dependencies(kelvara assets)
endif()
# The web build links the same program for the browser (the page, its files and the asset package).
if(EMSCRIPTEN)
  include(${PROJECT_SOURCE_DIR}/cmake/web/Program.cmake)
endif()
