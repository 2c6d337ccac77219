# Installation in the freedesktop places and the Debian package.
include(GNUInstallDirs)

install(TARGETS vivelta RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The menu entry starts the program through this launcher, in the user's own data folder.
install(PROGRAMS ${CMAKE_CURRENT_SOURCE_DIR}/packaging/vivelta-launcher DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/packaging/vivelta.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/packaging/icons/vivelta.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/packaging/icons/vivelta-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME vivelta.png)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vivelta)
set(CPACK_PACKAGE_VENDOR "Vivelta developers")
set(CPACK_PACKAGE_CONTACT "Vivelta developers <vivelta@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Weekly score of healthy food, indulgences and exercise")
set(CPACK_PACKAGE_DESCRIPTION "Vivelta keeps three week sheets (Healthy Food, Indulgences, \
Exercises) marked day by day, turns the marks into a week score at the end of the week and keeps the \
weekly totals and a running total in text files in the user's data folder.")
set(CPACK_PACKAGE_HOMEPAGE_URL "${VIVELTA_AUTHOR_URL}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY vivelta)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Libraries come from dpkg-shlibdeps; the platform plugin and the fonts are loaded at run time
# without being linked, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation, fonts-wine, fonts-lato, fonts-dejavu-core")
include(CPack)
