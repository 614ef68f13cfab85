// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tools/pemrick_cli/options.h"

// Reads a command's words into Options, checked against the names its OptionTable knows.
// ParseOptions goes through them once and stops at the first it cannot accept, leaving the options
// before it stored. Get gives an empty text for an option not given, so Has must tell that from an
// empty value.
const std::string& Options::Get(const std::string& name) const {
  static const std::string kEmpty;
  auto it = values.find(name);
  return it == values.end() ? kEmpty : it->second;
}

bool ParseOptions(const std::vector<std::string>& args, const OptionTable& known, Options* options,
                  std::string* error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (word.size() < 3 || word.compare(0, 2, "--") != 0) {
      *error = "unexpected argument: " + word;
      return false;
    }
    std::string name = word.substr(2);
    std::string value;
    bool inline_value = false;
    // Only the first '=' splits: "--pdf=a=b.pdf" gives the name "pdf" and the value "a=b.pdf".
    size_t eq = name.find('=');
    if (eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
      inline_value = true;
    }
    if (known.flags.count(name)) {
      if (inline_value) {
        *error = "option --" + name + " takes no value";
        return false;
      }
      options->flags.insert(name);
      continue;
    }
    if (!known.with_value.count(name)) {
      *error = "unknown option: --" + name;
      return false;
    }
    if (!inline_value) {
      if (i + 1 >= args.size()) {
        *error = "option --" + name + " needs a value";
        return false;
      }
      // The next word is taken whatever it looks like: "--log --csv" makes "--csv" the log's name.
      value = args[++i];
    }
    if (options->values.count(name)) {
      *error = "option --" + name + " given twice";
      return false;
    }
    options->values[name] = value;
  }
  return true;
}
