# Installation in the freedesktop places and the Debian package.
# The command a user types and the menu entry start is the launcher, installed as "vivelta", which
# starts the program in the user's data folder; the program itself lives in libexec, where the
# launcher looks for it (../libexec/vivelta beside its own folder).
include(GNUInstallDirs)

set(VIVELTA_APP_ID org.example.vivelta)
set(packaging_src ${PROJECT_SOURCE_DIR}/packaging)
set(packaging_bin ${PROJECT_BINARY_DIR}/packaging)

# Every folder the install makes is 755, whatever the umask of whoever builds the package.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The changelog, the manual page and the AppStream release each name the version in their own
# words, so a version bump must reach all three.
function(viv_require_version file text)
  file(READ ${packaging_src}/${file} content)
  string(FIND "${content}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "packaging/${file} does not name version ${PROJECT_VERSION} (\"${text}\")")
  endif()
endfunction()
viv_require_version(changelog "vivelta (${PROJECT_VERSION})")
viv_require_version(vivelta.1 "\"Vivelta ${PROJECT_VERSION}\"")
viv_require_version(${VIVELTA_APP_ID}.metainfo.xml.in "<release version=\"${PROJECT_VERSION}\"")

function(viv_xml_escape out text)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  string(REPLACE "\"" "&quot;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The screenshot is published under the web address the program shows.
string(REGEX REPLACE "/+$" "" homepage "${VIVELTA_AUTHOR_URL}")
viv_xml_escape(VIVELTA_HOMEPAGE_XML "${VIVELTA_AUTHOR_URL}")
viv_xml_escape(VIVELTA_SCREENSHOT_URL_XML "${homepage}/screenshots/main-page.png")
set(VIVELTA_METAINFO ${packaging_bin}/${VIVELTA_APP_ID}.metainfo.xml)
configure_file(${packaging_src}/${VIVELTA_APP_ID}.metainfo.xml.in ${VIVELTA_METAINFO} @ONLY)

# Debian wants the changelog and the manual page compressed with gzip -9n: no name, no time
# stamp, so the package is reproducible.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(compressed_docs)
foreach(doc changelog vivelta.1)
  add_custom_command(OUTPUT ${packaging_bin}/${doc}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${packaging_src}/${doc} ${packaging_bin}/${doc}
    COMMAND ${GZIP_PROGRAM} -9nf ${packaging_bin}/${doc}
    DEPENDS ${packaging_src}/${doc}
    COMMENT "Compressing ${doc}"
    VERBATIM)
  list(APPEND compressed_docs ${packaging_bin}/${doc}.gz)
endforeach()
add_custom_target(vivelta_docs ALL DEPENDS ${compressed_docs})

# The Week window's module lies beside the program, where the program looks for it.
install(TARGETS vivelta RUNTIME DESTINATION libexec/vivelta)
install(TARGETS vivelta_week_plugin LIBRARY DESTINATION libexec/vivelta)
# A stripped install (the package) also drops the compiler's notes, as Debian's own tools do.
foreach(binary vivelta vivelta_week_plugin)
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/libexec/vivelta/$<TARGET_FILE_NAME:${binary}>\"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()")
endforeach()
install(PROGRAMS ${packaging_src}/vivelta-launcher DESTINATION bin RENAME vivelta)
# The launcher finds them at ../share/vivelta/first-start beside its own folder.
list(TRANSFORM VIVELTA_FIRST_START_FILES PREPEND ${packaging_src}/first-start/ OUTPUT_VARIABLE first_start_files)
install(FILES ${first_start_files} DESTINATION ${CMAKE_INSTALL_DATADIR}/vivelta/first-start)
install(FILES ${packaging_bin}/vivelta.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${packaging_src}/copyright ${packaging_bin}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${packaging_src}/${VIVELTA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The user's timer for vivelta --remind, off until the user turns it on.
install(FILES ${packaging_src}/vivelta-reminder.service ${packaging_src}/vivelta-reminder.timer
        DESTINATION lib/systemd/user)
install(FILES ${VIVELTA_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${packaging_src}/icons/vivelta.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${packaging_src}/icons/vivelta-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME vivelta.png)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vivelta)
set(CPACK_PACKAGE_VENDOR "Vivelta developers")
set(CPACK_PACKAGE_CONTACT "Vivelta developers <vivelta@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Weekly score of healthy food, indulgences and exercise")
# Line breaks kept as written: a package description's lines hold at most 80 characters.
set(CPACK_PACKAGE_DESCRIPTION "Vivelta keeps three week sheets (Healthy Food, Indulgences, Exercises)
marked day by day, turns the marks into a week score at the end of the week
and keeps the weekly totals and a running total in text files in the user's
data folder.")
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
