# What `cmake --install` puts under the prefix, by the GNU folder conventions: the program, its
# asset tree (its fonts are links to the Debian font packages' files), the desktop menu entry, the
# AppStream metainfo, the icons, the manual page and the licence. Nothing of the build folder is
# compiled into the installed program: it finds its tree relative to its own folder.

install(TARGETS kelvara RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(_install_in ${CMAKE_CURRENT_LIST_DIR}/install)
set(_install_out ${CMAKE_BINARY_DIR}/install-files)
foreach(_f desktop metainfo.xml)
  configure_file(${_install_in}/app.${_f}.in ${_install_out}/${KELVARA_APP_ID}.${_f} @ONLY)
endforeach()
configure_file(${_install_in}/kelvara.6.in ${_install_out}/kelvara.6 @ONLY)

install(FILES ${_install_out}/${KELVARA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_install_out}/${KELVARA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${_install_out}/kelvara.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
# Every key commented out at its default: a template for the machine's administrator.
install(FILES ${_install_in}/kelvara.conf DESTINATION ${CMAKE_INSTALL_SYSCONFDIR}/kelvara)

if(KELVARA_BUILD_ASSETS)
  set(_assets ${CMAKE_INSTALL_DATADIR}/kelvara/assets)
  # Hidden files are the generator's stamps, not assets.
  install(DIRECTORY ${KELVARA_ASSET_DIR}/ DESTINATION ${_assets} PATTERN ".*" EXCLUDE)
  foreach(_size 48 128 256)
    install(FILES ${KELVARA_ASSET_DIR}/icon/app-${_size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps RENAME ${KELVARA_APP_ID}.png)
  endforeach()
  install(FILES ${KELVARA_ASSET_DIR}/icon/app.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
          RENAME ${KELVARA_APP_ID}.svg)
endif()

# The metainfo's pictures, made by the program itself: `cmake --build <dir> --target screenshots`
# plays cmake/install/screenshots.txt headless and offline on a fresh data folder and leaves
# menu.png, lesson.png, map.png and game.png in <dir>/screenshots.
set(_shots ${CMAKE_BINARY_DIR}/screenshots)
add_custom_target(screenshots
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${_shots}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_shots}
  COMMAND ${CMAKE_COMMAND} -E chdir ${_shots}
          ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy HOME=${_shots}/home
          $<TARGET_FILE:kelvara> --headless --offline --window 1366x768 --seed 1 --data-dir data
          --script ${_install_in}/screenshots.txt
  COMMENT "Taking the metainfo's screenshots"
  VERBATIM)
add_dependencies(screenshots kelvara)
