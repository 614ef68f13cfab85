// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// commands.h - the commands of pemrick-cli.  Each returns the process's
// exit status: 0 done, 1 an error (reported on stderr).
#ifndef PEMRICK_TOOLS_PEMRICK_CLI_COMMANDS_H_
#define PEMRICK_TOOLS_PEMRICK_CLI_COMMANDS_H_

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "tools/pemrick_cli/open_files.h"
#include "tools/pemrick_cli/options.h"

// award --users USERLIST --log LOG --call CALL [--contacts] [--freq MHZ]
//       [--mode MODE] [--confirmed LIST] [--pdf OUT.pdf]
int RunAward(const std::vector<std::string>& args);

// list --users USERLIST --log LOG [--freq MHZ] [--mode MODE]
//      [--confirmed LIST] [--csv]
int RunList(const std::vector<std::string>& args);

// missing --users USERLIST --log LOG [--freq MHZ] [--mode MODE]
//         [--confirmed LIST]
int RunMissing(const std::vector<std::string>& args);

// summary --users USERLIST --log LOG [--contacts] [--confirmed LIST] [--tsv]
int RunSummary(const std::vector<std::string>& args);

// The texts of the command line (UTF-8) as the program's boxes hold them
// (CP932): with `upper`, a to z are upper-cased first, as the call-sign and
// mode boxes do.  False when the text is not UTF-8 or holds a character
// CP932 lacks.
bool BoxText(const std::string& utf8, bool upper, std::string* cp932);

void PrintError(const std::string& message);

// The steps the commands share; each returns false after reporting what
// went wrong on stderr.
//
// Parses the options of `command` and checks that each of `required` is
// given.
bool ParseCommandOptions(const std::string& command, const std::vector<std::string>& args,
                         const OptionTable& known, std::initializer_list<const char*> required,
                         Options* options);
// --freq and --mode as the program's boxes hold them (see BoxText).
bool ConditionTexts(const Options& options, std::string* freq, std::string* mode);
// The set --confirmed names (bits of kAnyConfirmation): card, lotw and eqsl,
// comma-separated, in any case and order; 0 when the option is not given.
// An unknown name, or a list that names none, is refused.
bool ConfirmationSet(const Options& options, uint16_t* confirmations);
// Opens --users and --log (see OpenFiles::Open).
bool OpenNamedFiles(const Options& options, OpenFiles* files);
// Writes text to stdout and flushes it; the error says "cannot write the
// <what>".
bool WriteText(const std::string& text, const std::string& what);

#endif  // PEMRICK_TOOLS_PEMRICK_CLI_COMMANDS_H_
