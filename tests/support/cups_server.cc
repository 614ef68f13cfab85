// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/cups_server.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "tests/support/zn_test_support.h"

// Runs a private cupsd in a temporary folder, so that printing can be tested against a real
// scheduler and the pages read back as PDF files. Start writes the configuration, spawns the
// daemon and waits for its socket to answer, then points this process's CUPS clients at it; queues
// and job queries come after that. A queue made by AddPdfQueue prints into the file OutputOf
// names, and WaitForJobs polls Jobs until enough of them have ended. The destructor stops the
// daemon.
extern char** environ;

namespace printtest {
namespace {

// cups-filters' PPD of a printer that takes PDF: the pages pass its PDF
// filter (pdftopdf) on the way to the device, as on a real queue.
constexpr char kPdfPpd[] = "/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd";

// True as soon as a connection is accepted; it is closed at once, without sending a request.
bool Answers(const std::string& socket_path) {
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  strncpy(address.sun_path, socket_path.c_str(), sizeof(address.sun_path) - 1);
  bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
  close(fd);
  return ok;
}

// Looks in fixed folders rather than PATH, and returns an empty string when none holds an
// executable of that name.
std::string FindProgram(const char* name) {
  for (const char* dir : {"/usr/sbin", "/usr/bin", "/sbin", "/bin"}) {
    std::string path = std::string(dir) + "/" + name;
    if (access(path.c_str(), X_OK) == 0) return path;
  }
  return std::string();
}

}  // namespace

// The socket path is built from dir_, so dir_ must be declared before socket_ in the class.
CupsServer::CupsServer() : socket_(dir_.File("cups.sock")) {}

// The guard matters: kill with -1 would signal every process it may reach, and with 0 its own
// group. Waiting reaps the daemon before dir_ is destroyed.
CupsServer::~CupsServer() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
}

bool CupsServer::Start(std::string* error) {
  const std::string cupsd = FindProgram("cupsd");
  if (cupsd.empty() || FindProgram("lpadmin").empty()) {
    *error = "cupsd or lpadmin is missing: run scripts/setup.sh (cups)";
    return false;
  }
  if (access(kPdfPpd, R_OK) != 0) {
    *error = std::string(kPdfPpd) + " is missing: run scripts/setup.sh (cups-filters)";
    return false;
  }
  // Run as root, cupsd starts its filters as the user lp, who must reach
  // the spool through this folder.
  chmod(dir_.path().c_str(), 0755);
  for (const char* sub : {"spool", "cache", "state", "log", "ppd", "ssl"}) {
    std::filesystem::create_directories(dir_.File(sub));
  }
  // Mode 01777 lets any user create files here, while the sticky bit keeps users from removing
  // each other's.
  for (const char* open : {"tmp", "out"}) {
    std::filesystem::create_directories(dir_.File(open));
    chmod(dir_.File(open).c_str(), 01777);
  }
  const std::string& d = dir_.path();
  testsupport::TempDir::Write(dir_.File("cupsd.conf"),
                              "Listen " + socket_ +
                                  "\n"
                                  "LogLevel info\n"
                                  "WebInterface No\n"
                                  "Browsing No\n"
                                  "BrowseLocalProtocols none\n"
                                  "DefaultAuthType None\n"
                                  "PreserveJobHistory Yes\n"
                                  "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                  "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                  "  </Limit>\n</Policy>\n");
  testsupport::TempDir::Write(dir_.File("cups-files.conf"),
                              "ServerRoot " + d +
                                  "\n"
                                  "RequestRoot " +
                                  d + "/spool\nTempDir " + d + "/tmp\nCacheDir " + d +
                                  "/cache\nStateDir " + d + "/state\nServerKeychain " + d +
                                  "/ssl\nErrorLog " + d + "/log/error_log\nAccessLog " + d +
                                  "/log/access_log\nPageLog " + d + "/log/page_log\nPrintcap " + d +
                                  "/printcap\nFileDevice Yes\n");
  // With -f cupsd stays in the foreground, so pid_ remains the daemon's own; a cupsd that detached
  // would look below as if it had ended.
  std::vector<std::string> words = {
      cupsd, "-f", "-c", dir_.File("cupsd.conf"), "-s", dir_.File("cups-files.conf")};
  // The pointers lead into the strings of words, which must stay unchanged until the spawn; the
  // null ends the list.
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string out = dir_.File("log/cupsd.out");
  // Standard output is opened first, then copied to standard error, so both reach the same file.
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  int rc = posix_spawn(&pid_, cupsd.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    pid_ = -1;
    *error = "cannot start cupsd: " + std::string(strerror(rc));
    return false;
  }
  // Up to 200 tries 50 ms apart, about 10 seconds. A daemon that exits early is reaped here, and
  // pid_ becomes -1 so that the destructor does not signal a number that may be reused.
  for (int i = 0; i < 200 && !Answers(socket_); ++i) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      *error = "cupsd ended: " + testsupport::TempDir::Read(out) + LogTail();
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // On this failure pid_ stays set, so the destructor still stops the daemon.
  if (!Answers(socket_)) {
    *error = "cupsd does not answer on " + socket_ + "\n" + LogTail();
    return false;
  }
  // This process's clients, Qt's print support among them, ask this server
  // only; the machine's client settings are not read.
  setenv("CUPS_SERVER", socket_.c_str(), 1);
  cupsSetServer(socket_.c_str());
  return true;
}

// After -p, -E enables the queue and makes it accept jobs. The second call, run only if the first
// succeeds, makes it the default.
bool CupsServer::AddPdfQueue(const std::string& name, std::string* error) {
  std::string out, err;
  if (zntest::RunProgram({FindProgram("lpadmin"), "-h", socket_, "-p", name, "-E", "-v",
                          "file://" + OutputOf(name), "-P", kPdfPpd, "-o", "PageSize=A4"},
                         &out, &err) != 0 ||
      zntest::RunProgram({FindProgram("lpadmin"), "-h", socket_, "-d", name}, &out, &err) != 0) {
    *error = "lpadmin: " + err;
    return false;
  }
  return true;
}

std::string CupsServer::OutputOf(const std::string& name) const {
  return dir_.File("out/" + name + ".pdf");
}

// Asks for all users' jobs on all queues, ended ones included, sorted by id. A failed query gives
// -1, hence an empty list, just as when there are no jobs.
std::vector<CupsServer::Job> CupsServer::Jobs() const {
  cups_job_t* jobs = nullptr;
  int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
  std::vector<Job> out;
  for (int i = 0; i < n; ++i) {
    Job job;
    job.id = jobs[i].id;
    job.title = jobs[i].title != nullptr ? jobs[i].title : "";
    job.completed = jobs[i].state == IPP_JSTATE_COMPLETED;
    job.failed = jobs[i].state == IPP_JSTATE_STOPPED || jobs[i].state == IPP_JSTATE_CANCELED ||
                 jobs[i].state == IPP_JSTATE_ABORTED;
    out.push_back(job);
  }
  cupsFreeJobs(n, jobs);
  std::sort(out.begin(), out.end(), [](const Job& a, const Job& b) { return a.id < b.id; });
  return out;
}

// The count covers all jobs the server lists, not just new ones: after two ended jobs, waiting for
// a third takes 3. Failed jobs count as ended, so success must be checked through Jobs. Each
// second allows 20 polls.
bool CupsServer::WaitForJobs(size_t count, int seconds) const {
  for (int i = 0; i < seconds * 20; ++i) {
    std::vector<Job> jobs = Jobs();
    size_t ended = 0;
    for (const Job& j : jobs) ended += j.completed || j.failed;
    if (ended >= count) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

std::string CupsServer::LogTail() const {
  std::string log = testsupport::TempDir::Read(dir_.File("log/error_log"));
  return log.size() > 4000 ? log.substr(log.size() - 4000) : log;
}

}  // namespace printtest
