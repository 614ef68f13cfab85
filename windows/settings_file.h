// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// settings_file.h - where the program keeps its settings file, and where it
// finds its help page.
//
// Beside the executable, with its name and the extension ".ini".  Where the
// executable's folder cannot be written by the one who runs the program, or
// lies under /usr (a system-wide installation such as the Debian package's
// /usr/bin, which even the superuser must leave to the package manager),
// settings written there would be lost without a word or left behind by its
// removal; there, and only there, the file lies in the operator's
// configuration folder instead:
// $XDG_CONFIG_HOME/NAME/NAME.ini, or ~/.config/NAME/NAME.ini when
// XDG_CONFIG_HOME is unset or not an absolute path (NAME being the
// executable's name, "pemrick").  It has the same name, sections and keys.
// When it does not exist yet and a settings file lies beside the executable
// (one put there for everyone), it starts as a copy of that one.
#ifndef PEMRICK_WINDOWS_SETTINGS_FILE_H_
#define PEMRICK_WINDOWS_SETTINGS_FILE_H_

#include <functional>
#include <string>

struct SettingsPlace {
  std::string xdg_config_home;  // as in the environment (UTF-8); may be empty
  std::string home;             // the operator's home folder (UTF-8); may be empty
  // True when the operator can create files in the folder (a UTF-8 path).
  std::function<bool(const std::string&)> folder_writable;
};

// The place of the running process: XDG_CONFIG_HOME, HOME (or the home
// folder of the user), and FolderWritable.
SettingsPlace ProcessSettingsPlace();

// True when a file can be made in the folder (a UTF-8 path): access() says
// so, and a file really made there (and removed at once) confirms it.  The
// second test catches what access() lets the superuser through.
bool FolderWritable(const std::string& native_dir);

// The full name (CP932) of the settings file for the executable's full name
// exe_name (CP932).  Makes the configuration folder when it is chosen.  When
// no configuration folder can be made or named in CP932, the name beside
// the executable is kept.
std::string SettingsFileName(const std::string& exe_name, const SettingsPlace& place);
std::string SettingsFileName(const std::string& exe_name);  // with ProcessSettingsPlace()

// The full name (CP932) of the help page for the executable's full name
// exe_name (CP932): beside the executable, with its name and the extension
// ".html", where that page exists (the build folder, an installed folder);
// else PREFIX/share/NAME/NAME.html for an executable in a folder of PREFIX
// (/usr/bin/pemrick: the Debian package's /usr/share/pemrick/pemrick.html)
// where that one exists; else the name beside the executable, which the
// failure then names.
std::string HelpPageName(const std::string& exe_name);

#endif  // PEMRICK_WINDOWS_SETTINGS_FILE_H_
