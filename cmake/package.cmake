# The Linux package: what an installed launcher needs besides the program, and
# a Debian package and a tarball of it, both made by the `package` target
# (scripts/package). Only the distribution's tools: CPack, gzip, dpkg-shlibdeps.
include(GNUInstallDirs)

set(QS_APP_ID org.quorvane_shell.launcher)

install(FILES ${PROJECT_SOURCE_DIR}/resources/${QS_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/resources/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Debian wants the manual page and the changelog compressed at gzip's best,
# with no time stamp.
function(qs_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND sh -c "gzip -9nc \"$1\" >\"$2\"" sh ${source} ${output}
    DEPENDS ${source}
    VERBATIM)
endfunction()
set(qs_manual ${CMAKE_BINARY_DIR}/package-files/quorvane-shell.6.gz)
set(qs_changelog ${CMAKE_BINARY_DIR}/package-files/changelog.gz)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/package-files)
qs_gzip(${PROJECT_SOURCE_DIR}/resources/quorvane-shell.6 ${qs_manual})
qs_gzip(${PROJECT_SOURCE_DIR}/resources/changelog ${qs_changelog})
add_custom_target(qs_package_files ALL DEPENDS ${qs_manual} ${qs_changelog})
install(FILES ${qs_manual} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# The same page in Russian, where man finds it for a Russian session.
set(qs_manual_ru ${CMAKE_BINARY_DIR}/package-files/ru/quorvane-shell.6.gz)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/package-files/ru)
qs_gzip(${PROJECT_SOURCE_DIR}/resources/quorvane-shell.ru.6 ${qs_manual_ru})
add_custom_target(qs_package_files_ru ALL DEPENDS ${qs_manual_ru})
install(FILES ${qs_manual_ru} DESTINATION ${CMAKE_INSTALL_MANDIR}/ru/man6)
install(FILES ${qs_changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB TGZ)
set(CPACK_PACKAGE_NAME quorvane-shell)
set(CPACK_PACKAGE_VENDOR "the quorvane-shell developers")
set(CPACK_PACKAGE_CONTACT "quorvane-shell developers <quorvane-shell@users.noreply.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "launcher for the three editions of Quorvane")
set(CPACK_PACKAGE_DESCRIPTION "\
A small launcher for Quorvane installed in one folder in three editions,
Kel, Dru and Pav. It keeps exactly one edition's data as the game's Data
folder and parks the others, hands Dru and Pav their remembered options,
starts the chosen edition under Wine and quits. A player's data is never
deleted.")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Both hold the tree the system gets under /usr: the desktop entry names the
# program by its full path, which the tarball gets right only when installed
# through DESTDIR too (see package-options.cmake).
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/package-options.cmake)
# Reproducible: the staged files' times fixed before they are packed.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/package-times.cmake)
set(CPACK_QS_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Not "games": Debian keeps those programs in /usr/games, and players look
# for the launcher on PATH as /usr/bin/quorvane-shell.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from dpkg-shlibdeps. Qt loads its display plugins at run
# time, which no library lookup can see.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own dialogs speak the session's language (qtbase_<lang>.qm), and
# "Open the game folder" hands the folder to xdg-open.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n, xdg-utils")
# The editions are Windows programs.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS wine)
# The game controller's SDL is loaded at run time, where dpkg-shlibdeps can't
# see it; without it the window is driven by keyboard and mouse alone.
string(APPEND CPACK_DEBIAN_PACKAGE_RECOMMENDS ", libsdl2-2.0-0")

include(CPack)
