# Installation and packages. On Linux: the program, desktop entry, icon and AppStream metadata, and the
# Debian package. On Windows: the program with Qt's Japanese translations beside it, an NSIS installer
# (NSIS.template.in beside this file) and a portable zip.
include(GNUInstallDirs)

# Installing and packaging take the program as built; they do not build every target (tests included) first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_PACKAGE_NAME k-rondo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "k-rondo developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Launcher and layout editor for Jw_cad external transforms")

# The user guide as a web page, for reading outside the program (Explorer and file managers open it with a
# browser); it is installed beside the guide's Markdown and pictures.
find_program(KRONDO_CMARK cmark-gfm REQUIRED)
set(KRONDO_GUIDE_HTML ${PROJECT_BINARY_DIR}/guide/k-rondo-guide.html)
add_custom_command(
  OUTPUT ${KRONDO_GUIDE_HTML}
  COMMAND ${CMAKE_COMMAND} -DCMARK=${KRONDO_CMARK} -DIN=${PROJECT_SOURCE_DIR}/docs/guide/k-rondo-guide.md
          -DOUT=${KRONDO_GUIDE_HTML} -P ${PROJECT_SOURCE_DIR}/cmake/KrondoGuideHtml.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/docs/guide/k-rondo-guide.md ${PROJECT_SOURCE_DIR}/cmake/KrondoGuideHtml.cmake
  COMMENT "Rendering the user guide as a web page")
add_custom_target(guide_html ALL DEPENDS ${KRONDO_GUIDE_HTML})

if(WIN32)
  install(TARGETS k-rondo RUNTIME DESTINATION .)
  # Qt is linked statically; its Japanese texts for the standard dialogs are the one file it needs beside
  # the program. The build tree gets a copy too, so the program started from there speaks Japanese.
  set(KRONDO_QT_JA ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}/qtbase_ja.qm)
  if(NOT EXISTS ${KRONDO_QT_JA})
    message(FATAL_ERROR "Qt's Japanese translations are missing: ${KRONDO_QT_JA}")
  endif()
  install(FILES ${KRONDO_QT_JA} DESTINATION translations)
  file(COPY ${KRONDO_QT_JA} DESTINATION ${PROJECT_BINARY_DIR}/bin/translations)
  # The user guide is inside the program (ヘルプ); a copy to read or print lies beside it too, and the
  # Start menu opens its web page.
  install(DIRECTORY docs/guide/ DESTINATION guide)
  install(FILES ${KRONDO_GUIDE_HTML} DESTINATION guide)

  set(CPACK_GENERATOR "NSIS;ZIP")
  set(CPACK_STRIP_FILES ON)
  set(CPACK_PACKAGE_FILE_NAME k-rondo-${PROJECT_VERSION}-win64)
  set(CPACK_PACKAGE_INSTALL_DIRECTORY k-rondo)
  set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/data/k-rondo.ico)
  set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/data/k-rondo.ico)
  # The installer's pictures, drawn from the program's icon: the tall one of the welcome and finish pages
  # (164 x 314) and the header of the other pages (150 x 57), as the 24-bit BMP files NSIS takes.
  find_program(KRONDO_CONVERT convert REQUIRED)
  set(art ${PROJECT_BINARY_DIR}/installer)
  set(icons ${PROJECT_SOURCE_DIR}/data/icons/org.krondo.KRondo)
  file(MAKE_DIRECTORY ${art})
  execute_process(
    COMMAND ${KRONDO_CONVERT} -size 164x314 "gradient:#3a5f8f-#dbe6f3" ${icons}-128.png -gravity north -geometry +0+72
            -composite -alpha off -type TrueColor BMP3:${art}/welcome.bmp
    COMMAND ${KRONDO_CONVERT} -size 150x57 xc:white ${icons}-48.png -gravity east -geometry +6+0
            -composite -alpha off -type TrueColor BMP3:${art}/header.bmp
    COMMAND_ERROR_IS_FATAL ANY)
  set(CPACK_NSIS_MUI_WELCOMEFINISHPAGE_BITMAP ${art}/welcome.bmp)
  set(CPACK_KRONDO_HEADER_BITMAP ${art}/header.bmp)
  # The installer's name differs from the archive's; CPack reads this file once per generator.
  set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/KrondoCPackNames.cmake)
  list(PREPEND CMAKE_MODULE_PATH ${PROJECT_SOURCE_DIR}/cmake)
else()
  set(KRONDO_APP_ID org.krondo.KRondo)
  install(TARGETS k-rondo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES data/${KRONDO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES data/${KRONDO_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(FILES data/${KRONDO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  # The user guide is inside the program (ヘルプ); the documentation folder holds a copy to read or print.
  install(DIRECTORY docs/guide/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/guide)
  install(FILES ${KRONDO_GUIDE_HTML} DESTINATION ${CMAKE_INSTALL_DOCDIR}/guide)

  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "k-rondo developers")
  set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
  # Libraries the program links come from dpkg-shlibdeps; plugins, translations and the font it needs do not.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libqt6sql6-sqlite, qt6-qpa-plugins, qt6-image-formats-plugins, qt6-translations-l10n, fonts-vlgothic")
endif()
include(CPack)
