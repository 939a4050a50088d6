# A Debian package of everything `cmake --install` places: cpack -G DEB in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarnel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "tarnel")
set(CPACK_PACKAGE_CONTACT "tarnel maintainers <tarnel@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Corrugated board calculator for boxes under GOST 9142-90")
set(CPACK_PACKAGE_DESCRIPTION
    "From a box's inner dimensions, the net mass of its contents, the storage term, the number of boxes in a\n"
    "stack and the board type, computes the compression force, the stack load, the required edge crush,\n"
    "burst and crease-tear resistance and the board grade. Includes tarnel-batch for CSV lists of boxes.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON) # the Qt 6 and C++ runtime libraries, from the binaries
# Loaded at run time rather than linked: the X11 platform plugin and the window's font.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n") # Qt's own texts in the desktop's language
include(CPack)
