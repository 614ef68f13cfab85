// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// command_steps.cc - the steps the commands of pemrick-cli share: reading
// their options, opening the files they name, writing what they print.
#include <cstdio>

#include "query/conditions.h"
#include "tools/pemrick_cli/commands.h"

// Turns a command's arguments into checked values, opens the files they name and writes the
// finished text. Parsing comes first, because the later steps read the Options it fills. Each step
// prints its own error and returns false, so a caller only has to stop.
bool ParseCommandOptions(const std::string& command, const std::vector<std::string>& args,
                         const OptionTable& known, std::initializer_list<const char*> required,
                         Options* options) {
  std::string error;
  if (!ParseOptions(args, known, options, &error)) {
    PrintError(error);
    return false;
  }
  for (const char* name : required) {
    if (!options->Has(name)) {
      PrintError(command + " needs --" + name);
      return false;
    }
  }
  return true;
}

bool ConditionTexts(const Options& options, std::string* freq, std::string* mode) {
  // Only the mode is upper-cased, so "ssb" becomes "SSB"; an option not given arrives as an empty
  // text.
  if (!BoxText(options.Get("freq"), false, freq) || !BoxText(options.Get("mode"), true, mode)) {
    PrintError("--freq and --mode must be UTF-8 text that Shift-JIS can hold");
    return false;
  }
  return true;
}

bool ConfirmationSet(const Options& options, uint16_t* confirmations) {
  *confirmations = 0;
  if (!options.Has("confirmed")) return true;
  std::string unknown;
  uint16_t set = 0;
  if (!ParseConfirmations(options.Get("confirmed"), &set, &unknown)) {
    PrintError("--confirmed: unknown confirmation \"" + unknown + "\" (use card, lotw, eqsl)");
    return false;
  }
  // A list that parses but names nothing would pass as 0, the value for no --confirmed at all, and
  // silently drop the condition.
  if (set == 0) {
    PrintError("--confirmed needs at least one of card, lotw, eqsl");
    return false;
  }
  *confirmations = set;
  return true;
}

bool OpenNamedFiles(const Options& options, OpenFiles* files) {
  std::string error;
  if (!files->Open(options.Get("users"), options.Get("log"), &error)) {
    PrintError(error);
    return false;
  }
  return true;
}

bool WriteText(const std::string& text, const std::string& what) {
  // fwrite may only fill stdio's buffer, so a full disk can first show at fflush.
  if (fwrite(text.data(), 1, text.size(), stdout) != text.size() || fflush(stdout) != 0) {
    PrintError("cannot write the " + what);
    return false;
  }
  return true;
}
