# Installation and the Debian package: programs in bin/, the menu entry with its start script,
# the icon in every size, the help, the manual page and the carried postal data.
# Installed as a distribution package would be, unless a prefix is asked for.
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX "/usr" CACHE PATH "Installation prefix" FORCE)
endif()
include(GNUInstallDirs)

set(POMARET_BINDIR "${CMAKE_INSTALL_FULL_BINDIR}")
set(POMARET_LIBEXECDIR "${CMAKE_INSTALL_FULL_LIBEXECDIR}")
configure_file(${PROJECT_SOURCE_DIR}/data/desktop/pomaret-start.in ${CMAKE_BINARY_DIR}/pomaret-start @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/data/desktop/pomaret.desktop.in ${CMAKE_BINARY_DIR}/pomaret.desktop @ONLY)

install(TARGETS pomaret-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/docs/man/pomaret-cli.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The carried archives: read when a data folder has no newer input.
install(FILES ${POMARET_CARRIED_ARCHIVES} DESTINATION ${CMAKE_INSTALL_DATADIR}/pomaret/data)

if(POMARET_BUILD_GUI)
  install(TARGETS pomaret RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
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
set(CPACK_PACKAGE_CONTACT "Pomaret developers <pomaret@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Japanese postal code and address lookup")
set(CPACK_PACKAGE_DESCRIPTION
    "Looks up Japanese postal codes and addresses in index files built from the data Japan Post publishes (ken_all.csv, jigyosyo.csv); a desktop window and a command-line twin.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window needs Qt's X11 platform plugin and the Japanese UI font, which no library pulls in.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-ipafont-gothic")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_STRIP_FILES ON)
include(CPack)
