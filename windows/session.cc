// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/session.h"

#include "port/profile.h"

// Reads and writes single values of the settings file through the profile functions; both methods
// leave the file alone until it has been named.
std::string Session::ReadSetting(const std::string& section, const std::string& key,
                                 const std::string& default_value) const {
  if (settings_file_name_.empty()) return default_value;
  char buffer[1024];
  port::GetPrivateProfileStringA(section.c_str(), key.c_str(), default_value.c_str(), buffer,
                                 sizeof buffer, settings_file_name_.c_str());
  // Copies the text up to its first zero byte into the returned string, before the local buffer
  // goes out of scope.
  return buffer;
}

void Session::WriteSetting(const std::string& section, const std::string& key,
                           const std::string& value) const {
  if (settings_file_name_.empty()) return;
  port::WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(),
                                   settings_file_name_.c_str());
}
