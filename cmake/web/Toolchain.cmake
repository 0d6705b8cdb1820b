# The web build: Debian's emscripten, with every library from the sysroot that
# scripts/web-deps.sh builds from Debian's source packages (never emscripten's own ports, which
# would download).
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
if(DEFINED ENV{KELVARA_WEB_DEPS})
  set(KELVARA_WEB_DEPS $ENV{KELVARA_WEB_DEPS})
else()
  get_filename_component(KELVARA_WEB_DEPS ${CMAKE_CURRENT_LIST_DIR}/../../build/web-deps ABSOLUTE)
endif()
set(KELVARA_WEB_SYSROOT ${KELVARA_WEB_DEPS}/sysroot)
# Every compile and link runs with emscripten's writable configuration (scripts/web-env.sh) and
# Debian's node modules, however the build is started.
set(_kelvara_em_env env EM_CONFIG=${KELVARA_WEB_DEPS}/emscripten/config
    EM_CACHE=${KELVARA_WEB_DEPS}/emscripten/cache NODE_PATH=/usr/share/nodejs)
set(CMAKE_C_COMPILER_LAUNCHER ${_kelvara_em_env})
set(CMAKE_CXX_COMPILER_LAUNCHER ${_kelvara_em_env})
set(CMAKE_C_LINKER_LAUNCHER ${_kelvara_em_env})
set(CMAKE_CXX_LINKER_LAUNCHER ${_kelvara_em_env})
list(APPEND CMAKE_FIND_ROOT_PATH ${KELVARA_WEB_SYSROOT})
list(APPEND CMAKE_PREFIX_PATH ${KELVARA_WEB_SYSROOT})
set(ENV{PKG_CONFIG_LIBDIR} ${KELVARA_WEB_SYSROOT}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
# Workers share the program's memory: every object is built for shared memory.
set(CMAKE_C_FLAGS_INIT "-pthread")
set(CMAKE_CXX_FLAGS_INIT "-pthread")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-pthread")
