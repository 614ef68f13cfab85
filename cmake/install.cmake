# Installing Pemrick, and its Debian package.
#
# The install prefix is the program's own folder: pemrick, pemrick-cli, znlog,
# the log library and the help page lie side by side there (the programs find
# the library through their rpath $ORIGIN), and the program keeps its
# settings file beside itself.  A folder under the operator's home keeps that
# file writable:
#
#   cmake --install build --prefix ~/.local/opt/pemrick
#
# The desktop entry and the icons go to share/ in that folder (the entry
# names the program and the icon by their full paths; README.md says how to
# put it in the desktop's menu).
#
# The Debian package (cpack in the build folder, or scripts/package-test.sh)
# holds the same folder as /opt/pemrick, with the desktop entry and the icons
# under /usr/share and links in /usr/bin.  There the folder is not writable
# by the operator, and the program keeps its settings under the operator's
# configuration folder instead (app/settings_file.h).

# Without --prefix (or CMAKE_INSTALL_PREFIX), that folder is the one above.
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT AND DEFINED ENV{HOME})
  set(CMAKE_INSTALL_PREFIX "$ENV{HOME}/.local/opt/pemrick"
      CACHE PATH "The program's folder (cmake/install.cmake)" FORCE)
endif()

install(TARGETS pemrick pemrick-cli znlog zarnel50
  RUNTIME DESTINATION .
  LIBRARY DESTINATION .)
install(FILES ${CMAKE_SOURCE_DIR}/app/pemrick.html DESTINATION .)

# The desktop entry and the icons are written at install time, when the
# final folder is known (packaging/install_menu.cmake).
install(CODE "set(PEMRICK_PACKAGING_DIR \"${CMAKE_SOURCE_DIR}/packaging\")
set(PEMRICK_STAGING_DIR \"${CMAKE_BINARY_DIR}/packaging\")")
install(SCRIPT ${CMAKE_SOURCE_DIR}/packaging/install_menu.cmake)

# Draws the icon again; the images it made are kept in packaging/icons:
#   cmake --build build --target pemrick_make_icon
#   QT_QPA_PLATFORM=offscreen build/bin/pemrick_make_icon packaging/icons
add_executable(pemrick_make_icon EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/packaging/make_icon.cc)
target_link_libraries(pemrick_make_icon PRIVATE Qt6::Gui)

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pemrick)
set(CPACK_PACKAGE_VENDOR "Pemrick")
set(CPACK_PACKAGE_CONTACT "Pemrick developers <pemrick@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Zarnel award certificates from an amateur-radio log and a user list")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Pemrick counts a Zarnel award for one call sign from an operator's contact\n"
    "log and a club's user list (stations worked, or contacts in all, on all\n"
    "bands and modes or on one), shows it as a certificate, prints it on one A4\n"
    "page and lists the contacts with listed users.  znlog makes the log and the\n"
    "user list from ADIF and CSV exports.")
set(CPACK_PACKAGING_INSTALL_PREFIX /opt/pemrick)
set(CPACK_STRIP_FILES ON)
set(CPACK_CUSTOM_INSTALL_VARIABLES "PEMRICK_SYSTEM_PACKAGE=ON")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link to, from dpkg-shlibdeps; the log library
# comes with the package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/bin)
# The certificate's typefaces, and the help page's opener.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-mincho, fonts-ipafont-gothic, xdg-utils")
# Japanese texts in Qt's standard dialogs (open, printer set-up).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
include(CPack)
