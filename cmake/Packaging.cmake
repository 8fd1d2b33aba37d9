# Installation (packaging/) and the Debian package: "cpack -G DEB" in the build folder makes
# norvane-rt-c350_<version>_<arch>.deb for /usr. dpkg-shlibdeps finds the libraries' packages;
# the Qt platform plugins are loaded at run time, so they are named by hand.
add_subdirectory(${PROJECT_SOURCE_DIR}/packaging ${PROJECT_BINARY_DIR}/packaging)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME norvane-rt-c350)
set(CPACK_PACKAGE_VENDOR Norvane)
set(CPACK_PACKAGE_CONTACT "Norvane RT-C350 developers <rt-c350@norvane.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configuration program of the Norvane RT-C350 keyboard")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Sets the keys, lighting and macros of the Norvane RT-C350 gaming keyboard, by cable or\n"
  "through its wireless receiver, and keeps its profiles. Includes norvane-ctl, a command-line\n"
  "tool that shows what the keyboard holds, and the udev rule that lets the user at the seat\n"
  "open the keyboard.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${PROJECT_SOURCE_DIR}/packaging/debian/postinst ${PROJECT_SOURCE_DIR}/packaging/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
