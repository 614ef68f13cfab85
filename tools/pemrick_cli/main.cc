// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// pemrick-cli - the award count, its table by band and mode, the contact
// list and the users still missing, of Pemrick without its windows: for
// scripts, and for checking a log from the shell.
#include <cstdio>
#include <string>
#include <vector>

#include "port/cp932.h"
#include "tools/pemrick_cli/commands.h"

namespace {

const char kUsage[] =
    "usage:\n"
    "  pemrick-cli award --users USERLIST --log LOG --call CALL [--contacts]\n"
    "                    [--freq MHZ] [--mode MODE] [--confirmed LIST] [--pdf OUT.pdf]\n"
    "      prints the station award (or with --contacts the contact award) of CALL;\n"
    "      with --pdf also writes the certificate page to OUT.pdf\n"
    "  pemrick-cli list --users USERLIST --log LOG [--freq MHZ] [--mode MODE]\n"
    "                   [--confirmed LIST] [--csv]\n"
    "      prints every logged contact with a listed user, tab-separated or as CSV\n"
    "  pemrick-cli missing --users USERLIST --log LOG [--freq MHZ] [--mode MODE]\n"
    "                      [--confirmed LIST]\n"
    "      prints every listed user not yet worked on that band and in that mode\n"
    "      (call sign and name, tab-separated), in the user list's order\n"
    "  pemrick-cli summary --users USERLIST --log LOG [--contacts] [--confirmed LIST]\n"
    "                      [--tsv]\n"
    "      prints the station award (or with --contacts the contact award) on every\n"
    "      band and in every mode of the log: bands by modes, the last column any\n"
    "      mode, the last row any band; aligned, or with --tsv tab-separated\n"
    "  --confirmed LIST takes only the contacts confirmed in one of the ways LIST\n"
    "      names, comma-separated: card (a paper QSL card), lotw, eqsl; in any case,\n"
    "      for example --confirmed card,lotw\n"
    "\n"
    "A file found damaged while a command answers is named on stderr: a damaged\n"
    "index (the answer then comes from the data itself, and is exact) and damaged\n"
    "data (what cannot be read is left out, and the exit status is 1).\n";

}  // namespace

void PrintError(const std::string& message) {
  fprintf(stderr, "pemrick-cli: %s\n", message.c_str());
}

bool BoxText(const std::string& utf8, bool upper, std::string* cp932) {
  std::string text = utf8;
  if (upper) {
    // Bytes a to z never occur inside a multi-byte UTF-8 character.
    for (char& c : text) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return port::Utf8ToCp932(text, cp932) && cp932->find('\0') == std::string::npos;
}

int main(int argc, char** argv) {
  if (argc < 2) {
    fputs(kUsage, stderr);
    return 1;
  }
  std::string command = argv[1];
  std::vector<std::string> args(argv + 2, argv + argc);
  // An answer that lacks what a damaged file held is an error, whatever
  // the command printed (the damage is said on stderr).
  auto finish = [](int status) { return OpenFiles::AnswerLackedDamagedData() ? 1 : status; };
  if (command == "award") return finish(RunAward(args));
  if (command == "list") return finish(RunList(args));
  if (command == "missing") return finish(RunMissing(args));
  if (command == "summary") return finish(RunSummary(args));
  if (command == "--help" || command == "-h" || command == "help") {
    return WriteText(kUsage, "usage") ? 0 : 1;
  }
  PrintError("unknown command: " + command);
  fputs(kUsage, stderr);
  return 1;
}
