# Installing Pemrick: into a folder of its own, or as the Debian package.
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
# The Debian package (cpack in the build folder) is the install component
# "deb", laid out as Debian's policy wants it, under /usr:
#
#   bin/pemrick, bin/pemrick-cli, bin/znlog      run path $ORIGIN/../lib/<multiarch>/pemrick
#   lib/<multiarch>/pemrick/libzarnel50.so       the log library, private to the programs
#   lib/<multiarch>/pemrick/libpemrick-cli-pdf.so  pemrick-cli's PDF writer, loaded by award --pdf
#   share/pemrick/pemrick.html                   the help page (HelpPageName looks here)
#   share/applications/pemrick.desktop           Exec=pemrick, Icon=pemrick
#   share/icons/hicolor/*/apps/pemrick.*
#   share/metainfo/org.example.pemrick.metainfo.xml
#   share/man/man1/*.1.gz, share/man/ja/man1/*.1.gz
#   share/doc/pemrick/copyright, share/doc/pemrick/changelog.gz
#
# The programs there cannot write beside themselves, and keep their settings
# under the operator's configuration folder (app/settings_file.h).
# tests/install/package_test.sh builds the package and checks it.

# Without --prefix (or CMAKE_INSTALL_PREFIX), that folder is the one above.
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT AND DEFINED ENV{HOME})
  set(CMAKE_INSTALL_PREFIX "$ENV{HOME}/.local/opt/pemrick"
      CACHE PATH "The program's folder (cmake/install.cmake)" FORCE)
endif()

# Debian's multiarch folder name (x86_64-linux-gnu), as the compiler's own
# library folders name it, else as dpkg does.
set(PEMRICK_MULTIARCH "${CMAKE_LIBRARY_ARCHITECTURE}")
if(NOT PEMRICK_MULTIARCH)
  execute_process(COMMAND dpkg-architecture -qDEB_HOST_MULTIARCH
    OUTPUT_VARIABLE PEMRICK_MULTIARCH OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(NOT PEMRICK_MULTIARCH)
  set(PEMRICK_MULTIARCH "${CMAKE_SYSTEM_PROCESSOR}-linux-gnu")
endif()
set(PEMRICK_DEB_LIBDIR "lib/${PEMRICK_MULTIARCH}/pemrick")

# One run path per layout.  Installing rewrites the one the build linked
# in, and can only shorten it; so the targets carry the package's (the
# longer), the build folder's is padded to its length, and the folder
# install shortens it to $ORIGIN.  The library needs none.
set(PEMRICK_DEB_RUNPATH "$ORIGIN/../${PEMRICK_DEB_LIBDIR}")
set(PEMRICK_PROGRAMS pemrick pemrick-cli znlog)
set_target_properties(${PEMRICK_PROGRAMS} PROPERTIES INSTALL_RPATH "${PEMRICK_DEB_RUNPATH}")
set_target_properties(zarnel50 pemrick-cli-pdf PROPERTIES INSTALL_RPATH "")

# The help page as the build puts it beside the program.
set(PEMRICK_HELP_PAGE "$<TARGET_FILE_DIR:pemrick>/pemrick.html")

# --- The folder install. ---------------------------------------------------
install(TARGETS ${PEMRICK_PROGRAMS} zarnel50 pemrick-cli-pdf
  RUNTIME DESTINATION .
  LIBRARY DESTINATION .)
install(FILES ${PEMRICK_HELP_PAGE} DESTINATION .)
foreach(program ${PEMRICK_PROGRAMS})
  install(CODE "file(RPATH_CHANGE FILE \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${program}\"
    OLD_RPATH \"${PEMRICK_DEB_RUNPATH}\" NEW_RPATH \"\$ORIGIN\")")
endforeach()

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

# --- The Debian package: component "deb", only installed when asked for. ---
set(PEMRICK_PKG ${CMAKE_SOURCE_DIR}/packaging)
set(PEMRICK_PKG_OUT ${CMAKE_BINARY_DIR}/packaging/deb)

# Manual pages and the changelog, compressed as Debian wants them: gzip at
# its best, without a name or a time in the header (the same bytes on
# every build).
set(PEMRICK_MAN_PAGES pemrick.1 pemrick-cli.1 znlog.1)
set(PEMRICK_GZ_SOURCES changelog)
foreach(page ${PEMRICK_MAN_PAGES})
  list(APPEND PEMRICK_GZ_SOURCES man/${page} man/ja/${page})
endforeach()
set(PEMRICK_GZ_OUTPUTS)
foreach(source ${PEMRICK_GZ_SOURCES})
  set(out ${PEMRICK_PKG_OUT}/${source}.gz)
  get_filename_component(out_dir ${out} DIRECTORY)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
    COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" sh ${PEMRICK_PKG}/${source} ${out}
    DEPENDS ${PEMRICK_PKG}/${source}
    VERBATIM)
  list(APPEND PEMRICK_GZ_OUTPUTS ${out})
endforeach()
add_custom_target(pemrick_package_files ALL DEPENDS ${PEMRICK_GZ_OUTPUTS})

# The desktop entry: the program and its icon by name, from /usr/bin and
# the icon theme.
set(PEMRICK_DESKTOP_EXEC pemrick)
set(PEMRICK_DESKTOP_ICON pemrick)
configure_file(${PEMRICK_PKG}/pemrick.desktop.in ${PEMRICK_PKG_OUT}/pemrick.desktop @ONLY)

install(TARGETS ${PEMRICK_PROGRAMS} RUNTIME DESTINATION bin COMPONENT deb EXCLUDE_FROM_ALL)
# A shared library is mapped, not run: no executable bit (Debian's policy 8.1).
install(TARGETS zarnel50 pemrick-cli-pdf LIBRARY DESTINATION ${PEMRICK_DEB_LIBDIR}
  PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
  COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${PEMRICK_HELP_PAGE} DESTINATION share/pemrick COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${PEMRICK_PKG_OUT}/pemrick.desktop DESTINATION share/applications
  COMPONENT deb EXCLUDE_FROM_ALL)
install(DIRECTORY ${PEMRICK_PKG}/icons/hicolor DESTINATION share/icons
  COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${PEMRICK_PKG}/org.example.pemrick.metainfo.xml DESTINATION share/metainfo
  COMPONENT deb EXCLUDE_FROM_ALL)
foreach(page ${PEMRICK_MAN_PAGES})
  install(FILES ${PEMRICK_PKG_OUT}/man/${page}.gz DESTINATION share/man/man1
    COMPONENT deb EXCLUDE_FROM_ALL)
  install(FILES ${PEMRICK_PKG_OUT}/man/ja/${page}.gz DESTINATION share/man/ja/man1
    COMPONENT deb EXCLUDE_FROM_ALL)
endforeach()
install(FILES ${PEMRICK_PKG}/copyright ${PEMRICK_PKG_OUT}/changelog.gz
  DESTINATION share/doc/pemrick COMPONENT deb EXCLUDE_FROM_ALL)
# Stripped as dh_strip does: without the compiler's .comment and .note
# sections either.
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  foreach(f bin/pemrick bin/pemrick-cli bin/znlog ${PEMRICK_DEB_LIBDIR}/libzarnel50.so
            ${PEMRICK_DEB_LIBDIR}/libpemrick-cli-pdf.so)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${f}\" COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
endif()" COMPONENT deb EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};deb;/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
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
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link to, from dpkg-shlibdeps; the log library
# comes with the package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(CMAKE_LIBRARY_OUTPUT_DIRECTORY)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_LIBRARY_OUTPUT_DIRECTORY})
endif()
# The certificate's typefaces, and the help page's opener.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-mincho, fonts-ipafont-gothic, xdg-utils")
# Japanese texts in Qt's standard dialogs (open, printer set-up).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
include(CPack)
