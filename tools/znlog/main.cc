// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// znlog - gets an operator's data into the log library's files and looks at
// them: ADIF logs and CSV rosters in, counts and dumps out.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/znlog/commands.h"

namespace {

// Turns the command line into a call of one command function and that function's result into the
// exit status. The first word picks a row of kCommands, and the row decides which options the rest
// of the line may hold and how many operands it needs. Misuse found here ends in Usage before a
// command runs, so the command functions can index their operands without checking the count. Help
// and the commands return through Finished, because stdout is buffered and a failed write may show
// only at the flush.
constexpr char kUsage[] =
    "usage: znlog COMMAND [OPTIONS] ARGS\n"
    "\n"
    "  import-adif [--encoding utf-8|cp932] [--force] [--strict] IN.adi|IN.adx OUT.mst\n"
    "      write a log from an ADIF file (damaged records are skipped, or\n"
    "      with --strict refuse the file)\n"
    "  import-csv [--encoding utf-8|cp932] [--force] IN.csv|IN.tsv OUT.mst\n"
    "      write a log from its own CSV or TSV (the columns of dump)\n"
    "  import-users [--encoding utf-8|cp932] [--force] IN.csv|IN.tsv OUT.usr\n"
    "      write a user list from a CSV or TSV roster (call sign, name)\n"
    "  info FILE      print \"records: N\" for a log, \"users: N\" for a user list\n"
    "  dump FILE      print every record, tab-separated, as UTF-8\n"
    "  reindex FILE   rebuild the index of a log or a user list\n"
    "  check FILE...  read every byte of logs, user lists and their indexes\n"
    "      (.mst, .ndx, .usr, .udx) and name each damaged place; an index is\n"
    "      also compared with the one its data file beside it gives\n"
    "  demo [--force] DIR\n"
    "      write the demo user list DIR/UserList.usr and log DIR/demo.mst\n"
    "\n"
    "  --encoding  the input's encoding (default: UTF-8 if the file is valid\n"
    "              UTF-8, else CP932)\n"
    "  --force     replace existing output files\n"
    "  --strict    stop at the first damaged record of an ADIF file\n"
    "\n"
    "Exit status: 0 done (check: every file sound), 1 failed (check: a file\n"
    "damaged or unreadable), 2 wrong usage.\n";

// The status of a command whose results went to stdout: a result that did
// not reach it (a full disk, a closed stdout) fails the command, which
// would otherwise end in 0 with its output lost.
int Finished(int status) {
  // The flush catches a failure in what is still buffered, ferror one from an earlier write, after
  // which a last flush can still succeed.
  const bool written = std::fflush(stdout) == 0 && !std::ferror(stdout);
  if (!written && status == 0) {
    std::fputs("znlog: cannot write the output\n", stderr);
    return 1;
  }
  return status;
}

// An empty problem prints the usage text alone. The result is for main to return at once.
int Usage(const std::string& problem) {
  if (!problem.empty()) std::fprintf(stderr, "znlog: %s\n\n", problem.c_str());
  std::fputs(kUsage, stderr);
  return 2;
}

struct Command {
  const char* name;
  int (*run)(const znlog::Options&);
  size_t operands;  // 0: one or more
  // Which options the command accepts. One it doesn't take is refused as unknown: "import-csv
  // --strict" ends in status 2.
  bool encoding, force, strict;
};

// The operand counts must cover what each function indexes: the imports read operands[0] and
// operands[1], so a 1 there would let them read past the end.
constexpr Command kCommands[] = {
    {"import-adif", znlog::ImportAdif, 2, true, true, true},
    {"import-users", znlog::ImportUsers, 2, true, true, false},
    {"import-csv", znlog::ImportCsv, 2, true, true, false},
    {"info", znlog::Info, 1, false, false, false},
    {"dump", znlog::Dump, 1, false, false, false},
    {"reindex", znlog::Reindex, 1, false, false, false},
    {"check", znlog::Check, 0, false, false, false},
    {"demo", znlog::Demo, 1, false, true, false},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage("");
  std::string name = argv[1];
  // Help counts only as the first word; "info --help" is an unknown option.
  if (name == "help" || name == "--help" || name == "-h") {
    std::fputs(kUsage, stdout);
    return Finished(0);
  }
  const Command* command = nullptr;
  for (const Command& c : kCommands) {
    if (name == c.name) command = &c;
  }
  if (command == nullptr) return Usage("unknown command \"" + name + "\"");

  znlog::Options options;
  bool options_done = false;
  for (int i = 2; i < argc; ++i) {
    std::string arg = argv[i];
    // Operands and options may be mixed. A lone "-" is an operand, and so is every word after
    // "--", which lets a file be called "-x.mst".
    if (options_done || arg.size() < 2 || arg[0] != '-') {
      options.operands.push_back(arg);
    } else if (arg == "--") {
      options_done = true;
    } else if (command->force && arg == "--force") {
      options.force = true;
    } else if (command->strict && arg == "--strict") {
      options.strict = true;
    } else if (command->encoding && (arg == "--encoding" || arg.rfind("--encoding=", 0) == 0)) {
      std::string value;
      if (arg == "--encoding") {
        if (i + 1 >= argc) return Usage("--encoding needs a value (utf-8 or cp932)");
        // Steps past the value, or the next turn would take "cp932" for an operand. A repeated
        // option overwrites the earlier value.
        value = argv[++i];
      } else {
        value = arg.substr(std::strlen("--encoding="));
      }
      if (!importer::ParseEncodingName(value, &options.encoding)) {
        return Usage("unknown encoding \"" + value + "\" (use utf-8 or cp932)");
      }
    } else {
      return Usage("unknown option \"" + arg + "\" for " + name);
    }
  }
  // Without this check "check" with no files would report success, its loop never having run.
  if (command->operands == 0 && options.operands.empty()) {
    return Usage(name + " takes one or more files");
  }
  if (command->operands != 0 && options.operands.size() != command->operands) {
    return Usage(name + " takes " + std::to_string(command->operands) +
                 (command->operands == 1 ? " argument" : " arguments"));
  }
  return Finished(command->run(options));
}
