# SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Runs at a folder install's time (cmake/install.cmake): writes the desktop
# entry and installs the icons for the folder the program has just been
# installed to.  A folder install (cmake --install --prefix DIR) gets
# DIR/share/applications and DIR/share/icons, the entry naming the program
# and the icon by their full paths.  (The Debian package has its own entry,
# naming both by name.)

set(prefix "${CMAKE_INSTALL_PREFIX}")
get_filename_component(prefix "${prefix}" ABSOLUTE)

# A desktop entry's Exec value for a program path: quoted when it holds a
# blank or a reserved character, with the escapes of the entry's format.
function(pemrick_exec_value path out)
  if(path MATCHES "[ \t\"'\\\\><~|&;$*?#()`%]")
    string(REPLACE "\\" "\\\\" v "${path}")
    string(REPLACE "\"" "\\\"" v "${v}")
    string(REPLACE "`" "\\`" v "${v}")
    string(REPLACE "$" "\\$" v "${v}")
    # Then once more for the string value that holds the quoted argument.
    string(REPLACE "\\" "\\\\" v "${v}")
    string(REPLACE "%" "%%" v "${v}")
    set(v "\"${v}\"")
  else()
    set(v "${path}")
  endif()
  set(${out} "${v}" PARENT_SCOPE)
endfunction()

set(share "${prefix}/share")
set(PEMRICK_DESKTOP_ICON "${share}/icons/hicolor/256x256/apps/pemrick.png")
pemrick_exec_value("${prefix}/pemrick" PEMRICK_DESKTOP_EXEC)

# file(INSTALL) puts DESTDIR in front of the destination itself.
file(INSTALL "${PEMRICK_PACKAGING_DIR}/icons/hicolor" DESTINATION "${share}/icons")
configure_file("${PEMRICK_PACKAGING_DIR}/pemrick.desktop.in"
               "${PEMRICK_STAGING_DIR}/pemrick.desktop" @ONLY)
file(INSTALL "${PEMRICK_STAGING_DIR}/pemrick.desktop"
     DESTINATION "${share}/applications")
