# SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Installing Pemrick: into a folder of its own, or in the system's layout
# for a Debian package (PEMRICK_SYSTEM_INSTALL).
#
# A folder install (the default) puts pemrick, pemrick-cli, znlog, the log
# library, pemrick-cli's PDF module and the help page side by side in the
# program's own folder (the programs find the library and the module through
# their run path $ORIGIN), and the program
# keeps its settings file beside itself.  A folder under the operator's home
# keeps that file writable:
#
#   cmake --install build --prefix ~/.local/opt/pemrick
#
# The desktop entry and the icons go to share/ in that folder (the entry
# names the program and the icon by their full paths; README.md says how to
# put it in the desktop's menu).
#
# The system's layout (-DPEMRICK_SYSTEM_INSTALL=ON, as debian/rules
# configures it, with the prefix /usr) follows GNUInstallDirs, and so
# Debian's policy; <libdir> is CMAKE_INSTALL_LIBDIR (lib/<multiarch> on
# Debian, from the build's architecture):
#
#   bin/pemrick, bin/pemrick-cli, bin/znlog      run path $ORIGIN/../<libdir>/pemrick
#   <libdir>/pemrick/libzarnel50.so              the log library, private to the programs
#   <libdir>/pemrick/libpemrick-cli-pdf.so       pemrick-cli's PDF writer, loaded by award --pdf
#   share/pemrick/pemrick.html                   the help page (HelpPageName looks here)
#   share/applications/pemrick.desktop           Exec=pemrick, Icon=pemrick
#   share/icons/hicolor/*/apps/pemrick.*
#   share/metainfo/org.example.pemrick.metainfo.xml
#   share/man/man1/*.1, share/man/ja/man1/*.1
#
# The help page is looked for in ../share/pemrick beside the program's
# folder, so the data folder stays share/ beside the program folder.  The
# programs there cannot write beside themselves, and keep their settings
# under the operator's configuration folder (app/settings_file.h).
# debian/ makes the packages from this layout (debian/*.install: pemrick
# with the desktop parts, pemrick-tools with the command-line tools and the
# library); tests/install/package_test.sh builds them and checks them.

include(GNUInstallDirs)
option(PEMRICK_SYSTEM_INSTALL
  "Install in the system's layout (GNUInstallDirs) instead of one folder" OFF)

# Without --prefix (or CMAKE_INSTALL_PREFIX), a folder install goes to the
# folder above.
if(NOT PEMRICK_SYSTEM_INSTALL AND CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT
   AND DEFINED ENV{HOME})
  set(CMAKE_INSTALL_PREFIX "$ENV{HOME}/.local/opt/pemrick"
      CACHE PATH "The program's folder (cmake/install.cmake)" FORCE)
endif()

set(PEMRICK_PROGRAMS pemrick pemrick-cli znlog)
set(PEMRICK_PKG ${CMAKE_SOURCE_DIR}/packaging)
# The help page as the build puts it beside the program.
set(PEMRICK_HELP_PAGE "$<TARGET_FILE_DIR:pemrick>/pemrick.html")
# The libraries need no run path.
set_target_properties(zarnel50 pemrick-cli-pdf PROPERTIES INSTALL_RPATH "")

if(NOT PEMRICK_SYSTEM_INSTALL)
  # --- The folder install. -------------------------------------------------
  set_target_properties(${PEMRICK_PROGRAMS} PROPERTIES INSTALL_RPATH "$ORIGIN")
  install(TARGETS ${PEMRICK_PROGRAMS} zarnel50 pemrick-cli-pdf
    RUNTIME DESTINATION .
    LIBRARY DESTINATION .)
  install(FILES ${PEMRICK_HELP_PAGE} DESTINATION .)

  # The desktop entry and the icons are written at install time, when the
  # final folder is known (packaging/install_menu.cmake).
  install(CODE "set(PEMRICK_PACKAGING_DIR \"${PEMRICK_PKG}\")
set(PEMRICK_STAGING_DIR \"${CMAKE_BINARY_DIR}/packaging\")")
  install(SCRIPT ${PEMRICK_PKG}/install_menu.cmake)
else()
  # --- The system's layout. ------------------------------------------------
  set(PEMRICK_PRIVATE_LIBDIR "${CMAKE_INSTALL_LIBDIR}/pemrick")
  # Relative to the programs' folder, so that the programs also run from a
  # scratch root (dpkg --root) and find the library there.
  file(RELATIVE_PATH PEMRICK_BIN_TO_LIB "${CMAKE_INSTALL_FULL_BINDIR}"
       "${CMAKE_INSTALL_FULL_LIBDIR}/pemrick")
  set_target_properties(${PEMRICK_PROGRAMS} PROPERTIES
    INSTALL_RPATH "$ORIGIN/${PEMRICK_BIN_TO_LIB}")

  install(TARGETS ${PEMRICK_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # A shared library is mapped, not run: no executable bit (Debian's policy 8.1).
  install(TARGETS zarnel50 pemrick-cli-pdf LIBRARY DESTINATION ${PEMRICK_PRIVATE_LIBDIR}
    PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  install(FILES ${PEMRICK_HELP_PAGE} DESTINATION ${CMAKE_INSTALL_DATADIR}/pemrick)

  # The desktop entry: the program and its icon by name, from the system's
  # program folder and the icon theme.
  set(PEMRICK_DESKTOP_EXEC pemrick)
  set(PEMRICK_DESKTOP_ICON pemrick)
  configure_file(${PEMRICK_PKG}/pemrick.desktop.in
                 ${CMAKE_BINARY_DIR}/packaging/system/pemrick.desktop @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/system/pemrick.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(DIRECTORY ${PEMRICK_PKG}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
  install(FILES ${PEMRICK_PKG}/org.example.pemrick.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  # Uncompressed: the packaging compresses them (dh_compress).
  foreach(page pemrick.1 pemrick-cli.1 znlog.1)
    install(FILES ${PEMRICK_PKG}/man/${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${PEMRICK_PKG}/man/ja/${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/ja/man1)
  endforeach()
endif()

# Draws the icon again; the images it made are kept in packaging/icons:
#   cmake --build build --target pemrick_make_icon
#   QT_QPA_PLATFORM=offscreen build/bin/pemrick_make_icon packaging/icons
add_executable(pemrick_make_icon EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/packaging/make_icon.cc)
target_link_libraries(pemrick_make_icon PRIVATE Qt6::Gui)
