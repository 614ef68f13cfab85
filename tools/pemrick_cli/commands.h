// commands.h - the commands of pemrick-cli.  Each returns the process's
// exit status: 0 done, 1 an error (reported on stderr).
#ifndef PEMRICK_TOOLS_PEMRICK_CLI_COMMANDS_H_
#define PEMRICK_TOOLS_PEMRICK_CLI_COMMANDS_H_

#include <string>
#include <vector>

// award --users USERLIST --log LOG --call CALL [--contacts] [--freq MHZ]
//       [--mode MODE] [--pdf OUT.pdf]
int RunAward(const std::vector<std::string>& args);

// list --users USERLIST --log LOG [--freq MHZ] [--mode MODE] [--csv]
int RunList(const std::vector<std::string>& args);

// missing --users USERLIST --log LOG [--freq MHZ] [--mode MODE]
int RunMissing(const std::vector<std::string>& args);

// summary --users USERLIST --log LOG [--contacts] [--tsv]
int RunSummary(const std::vector<std::string>& args);

// The texts of the command line (UTF-8) as the program's boxes hold them
// (CP932): with `upper`, a to z are upper-cased first, as the call-sign and
// mode boxes do.  False when the text is not UTF-8 or holds a character
// CP932 lacks.
bool BoxText(const std::string& utf8, bool upper, std::string* cp932);

void PrintError(const std::string& message);

#endif  // PEMRICK_TOOLS_PEMRICK_CLI_COMMANDS_H_
