# The program in the browser: kelvara.js, kelvara.wasm and kelvara.worker.js (the workers that run
# the engine's threads over shared memory), with the asset tree packaged as kelvara.data, under
# build/web/site beside the page (web/). Included from src/kelvara/kelvara.cmake.
set(KELVARA_WEB_ASSETS "" CACHE PATH "the generated asset tree of a native build, packaged for the page")
if(NOT IS_DIRECTORY "${KELVARA_WEB_ASSETS}")
  message(FATAL_ERROR "KELVARA_WEB_ASSETS (${KELVARA_WEB_ASSETS}) is not an asset tree: "
                      "build a native preset's assets first (scripts/web.sh does)")
endif()
set(KELVARA_WEB_SITE ${CMAKE_BINARY_DIR}/site)
set_target_properties(kelvara PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KELVARA_WEB_SITE} SUFFIX ".js")
# Every engine thread is a worker started before main, so that starting one never waits on the
# page; the pool has room for all that run at once.
target_link_options(kelvara PRIVATE
  -sPTHREAD_POOL_SIZE=20
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=192MB -sMAXIMUM_MEMORY=1GB
  -sENVIRONMENT=web,worker
  -sMIN_WEBGL_VERSION=1 -sFULL_ES2=1
  -sEXIT_RUNTIME=0
  # SDL's own audio and input call these from the page; the first tap or key resumes the sound the
  # browser holds back until the player touches the page.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_LIST_DIR}/library-funcs.json
  -lidbfs.js
  # Requests run through the page's fetch (engine/net's src/web); no fetch cache of its own.
  -sFETCH=1 -sFETCH_SUPPORT_INDEXEDDB=0
  --pre-js ${PROJECT_SOURCE_DIR}/web/pre.js
  "SHELL:--preload-file ${KELVARA_WEB_ASSETS}@/assets"
  "SHELL:--exclude-file ${KELVARA_WEB_ASSETS}/.*")
set_property(TARGET kelvara APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/pre.js)
# The page and its own files beside the program.
file(GLOB _web_page CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/site/*)
foreach(_f ${_web_page})
  get_filename_component(_n ${_f} NAME)
  configure_file(${_f} ${KELVARA_WEB_SITE}/${_n} COPYONLY)
endforeach()
# The home-screen icons are the game's own generated icon.
foreach(_size 128 256)
  configure_file(${KELVARA_WEB_ASSETS}/icon/app-${_size}.png ${KELVARA_WEB_SITE}/icon-${_size}.png COPYONLY)
endforeach()
