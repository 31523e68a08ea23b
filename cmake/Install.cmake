# Installation and the Debian package: programs in bin/, the menu entry with its start script,
# the icon in every size, the help, the manual pages, the carried postal data, the licence and
# changelog, and the software-centre entry.
# Installed as a distribution package would be, unless a prefix is asked for.
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX "/usr" CACHE PATH "Installation prefix" FORCE)
endif()
include(GNUInstallDirs)

set(POMARET_BINDIR "${CMAKE_INSTALL_FULL_BINDIR}")
set(POMARET_LIBEXECDIR "${CMAKE_INSTALL_FULL_LIBEXECDIR}")
configure_file(${PROJECT_SOURCE_DIR}/data/desktop/pomaret-start.in ${CMAKE_BINARY_DIR}/pomaret-start @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/data/desktop/pomaret.desktop.in ${CMAKE_BINARY_DIR}/pomaret.desktop @ONLY)

set(POMARET_MAINTAINER "Pomaret developers <pomaret@example.org>" CACHE STRING
    "Maintainer of the Debian package, name and mail address")
set(POMARET_HOMEPAGE "https://orvelle.com/pomaret" CACHE STRING
    "Home page named in the package and the software-centre entry; holds screenshots/")
set(POMARET_APP_ID "com.orvelle.pomaret")

# Manual pages and the changelog go in compressed, without a time stamp, as Debian has them.
set(POMARET_GZIPPED)
foreach(pair "docs/man/pomaret.1:man/pomaret.1.gz" "docs/man/pomaret-cli.1:man/pomaret-cli.1.gz"
             "data/debian/changelog:doc/changelog.gz")
  string(REPLACE ":" ";" pair "${pair}")
  list(GET pair 0 from)
  list(GET pair 1 to)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${to}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man ${CMAKE_BINARY_DIR}/doc
    COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/${from} > ${CMAKE_BINARY_DIR}/${to}
    DEPENDS ${PROJECT_SOURCE_DIR}/${from} VERBATIM)
  list(APPEND POMARET_GZIPPED ${CMAKE_BINARY_DIR}/${to})
endforeach()
add_custom_target(pomaret_docs ALL DEPENDS ${POMARET_GZIPPED})

install(TARGETS pomaret-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET pomaret-cli-shared)
  install(TARGETS pomaret-cli-shared RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/pomaret)
  install(FILES ${PROJECT_SOURCE_DIR}/data/debian/lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME pomaret)
endif()
install(FILES ${CMAKE_BINARY_DIR}/man/pomaret-cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/data/debian/copyright ${CMAKE_BINARY_DIR}/doc/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/pomaret)
# The HTTP service and its monthly update, installed but not enabled: an administrator enables
# them (systemctl enable --now pomaret-serve.service pomaret-serve-update.timer).
foreach(unit pomaret-serve.service pomaret-serve-update.service)
  configure_file(${PROJECT_SOURCE_DIR}/data/systemd/${unit}.in ${CMAKE_BINARY_DIR}/systemd/${unit} @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/systemd/${unit} DESTINATION lib/systemd/system)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/data/systemd/pomaret-serve-update.timer
        DESTINATION lib/systemd/system)
install(FILES ${PROJECT_SOURCE_DIR}/docs/serve.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/pomaret)
# The carried archives: read when a data folder has no newer input.
install(FILES ${POMARET_CARRIED_ARCHIVES} DESTINATION ${CMAKE_INSTALL_DATADIR}/pomaret/data)
# The municipal changes the resolver was built from, with their source and attribution (the
# licence is in the copyright file).
install(FILES ${PROJECT_SOURCE_DIR}/data/municipal-changes/municipal-changes.csv
              ${PROJECT_SOURCE_DIR}/data/municipal-changes/README.md
        DESTINATION ${CMAKE_INSTALL_DATADIR}/pomaret/data/municipal-changes)

if(POMARET_BUILD_GUI)
  install(TARGETS pomaret RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${CMAKE_BINARY_DIR}/man/pomaret.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  configure_file(${PROJECT_SOURCE_DIR}/data/metainfo/pomaret.metainfo.xml.in
                 ${CMAKE_BINARY_DIR}/${POMARET_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/${POMARET_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(PROGRAMS ${CMAKE_BINARY_DIR}/pomaret-start DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/pomaret)
  install(FILES ${CMAKE_BINARY_DIR}/pomaret.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  foreach(size 16 32 48 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/data/icons/pomaret-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME pomaret.png)
  endforeach()
  install(FILES ${PROJECT_SOURCE_DIR}/data/icons/pomaret.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/help/ DESTINATION ${CMAKE_INSTALL_DATADIR}/pomaret)
endif()

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_PACKAGE_NAME "pomaret")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${POMARET_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Japanese postal code and address lookup")
# Debian shows the description as it stands: lines within 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
    "Looks up Japanese postal codes and addresses in index files built from the\n"
    "data Japan Post publishes (ken_all.csv, jigyosyo.csv), which it carries and\n"
    "can download again when Japan Post republishes them. A desktop window and a\n"
    "command-line twin.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${POMARET_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window needs Qt's X11 platform plugin and the Japanese UI font, which no library pulls in.
# libcurl and libarchive are loaded at run time (dlopen), where dpkg-shlibdeps cannot see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-ipafont-gothic, libcurl4, libarchive13")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_STRIP_FILES ON)
include(CPack)
