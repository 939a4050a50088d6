# A Debian package of everything `cmake --install` places: cpack -G DEB in the build folder.
include(GNUInstallDirs)
if(WIN32)
  # The Windows zip and installer, with the Qt and MinGW libraries beside the programs, are
  # scripts/package-windows.sh's.
  return()
endif()
set(TARNEL_MAINTAINER "tarnel maintainers <maintainers@tarnel.ru>"
    CACHE STRING "The package maintainer, as \"Name <address>\"")

# The changelog and copyright file every Debian package carries in /usr/share/doc.
set(doc_folder ${CMAKE_INSTALL_DATADIR}/doc/tarnel)
configure_file(cmake/debian/changelog.in ${CMAKE_BINARY_DIR}/debian/changelog @ONLY)
configure_file(cmake/debian/copyright.in ${CMAKE_BINARY_DIR}/debian/copyright @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/debian/changelog.gz
                   COMMAND gzip -9 -n -c ${CMAKE_BINARY_DIR}/debian/changelog > ${CMAKE_BINARY_DIR}/debian/changelog.gz
                   DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/debian/changelog.gz ${CMAKE_BINARY_DIR}/debian/copyright DESTINATION ${doc_folder})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarnel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "tarnel")
set(CPACK_PACKAGE_CONTACT "${TARNEL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "corrugated board calculator for boxes under GOST 9142-90")
# One string, below the summary line: a CMake list would put ';' into the control file.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "From a box's inner dimensions, the net mass of its contents, the storage
term, the number of boxes in a stack and the board type, tarnel computes
the compression force, the stack load, the required edge crush, burst and
crease-tear resistance and the board grade to order.
.
tarnel-batch does the same for CSV lists of boxes.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON) # the Qt 6 and C++ runtime libraries, from the binaries
# Loaded at run time rather than linked: the X11 platform plugin and the window's font.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n") # Qt's own texts in the desktop's language
include(CPack)
