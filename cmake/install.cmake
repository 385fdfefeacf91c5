# `cmake --install` (or `make install PREFIX=...`): the two programs, the desktop entry, the
# application icon and the manual page made from the usage text.
include(GNUInstallDirs)

set(VEXIL_MANPAGE ${CMAKE_BINARY_DIR}/vexil.1)
add_custom_command(
  OUTPUT ${VEXIL_MANPAGE}
  COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/make-manpage $<TARGET_FILE:vexil> ${PROJECT_VERSION}
          > ${VEXIL_MANPAGE}
  DEPENDS vexil ${CMAKE_SOURCE_DIR}/scripts/make-manpage
  COMMENT "Writing the manual page from the usage text"
  VERBATIM)
add_custom_target(vexil_manpage ALL DEPENDS ${VEXIL_MANPAGE})

install(TARGETS vexil vexil-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/res/vexil.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/res/icons/vexil.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${VEXIL_MANPAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
