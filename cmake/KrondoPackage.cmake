# Installation (program, desktop entry, icon, AppStream metadata) and the Debian package that CPack builds.
include(GNUInstallDirs)

# Installing and packaging take the program as built; they do not build every target (tests included) first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(KRONDO_APP_ID org.krondo.KRondo)
install(TARGETS k-rondo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES data/${KRONDO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/${KRONDO_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES data/${KRONDO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME k-rondo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Launcher and layout editor for Jw_cad external transforms")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "k-rondo developers")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# Libraries the program links come from dpkg-shlibdeps; plugins, translations and the font it needs do not.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, qt6-qpa-plugins, qt6-image-formats-plugins, qt6-translations-l10n, fonts-vlgothic")
include(CPack)
