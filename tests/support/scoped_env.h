// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// scoped_env.h - environment variables set for a while: one variable, and
// the operator's configuration folder and home pointed at a test's own
// folders, so that no settings a test makes land in the real ~/.config.
#ifndef PEMRICK_TESTS_SUPPORT_SCOPED_ENV_H_
#define PEMRICK_TESTS_SUPPORT_SCOPED_ENV_H_

#include <optional>
#include <string>

namespace testsupport {

// Sets the variable while it lives; puts back its old value (or its
// absence) at the end.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, const std::string& value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> saved_;
};

// XDG_CONFIG_HOME and HOME (the settings file's fallback, and that of Qt's
// own settings) at the given folders, which need not exist yet.
class ScopedConfigHome {
 public:
  ScopedConfigHome(const std::string& config_dir, const std::string& home_dir)
      : config_("XDG_CONFIG_HOME", config_dir), home_("HOME", home_dir) {}

 private:
  ScopedEnv config_, home_;
};

}  // namespace testsupport

#endif  // PEMRICK_TESTS_SUPPORT_SCOPED_ENV_H_
