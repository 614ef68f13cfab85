// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/document.h"

#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <chrono>

#include "port/files.h"

// Starts the handler program with the document's path as its last argument, then polls the child
// until it exits or the wait runs out. A child that outlasts the wait is put on a list of process
// ids, and each later call to open a document first goes through that list, so that ended children
// do not stay behind as zombies.
extern char** environ;

namespace vcl {
namespace {

// How long a handler that is still running is waited for.
constexpr auto kHandlerWait = std::chrono::seconds(3);

std::vector<std::string>& Handler() {
  static std::vector<std::string> argv = {"xdg-open"};
  return argv;
}

// Handlers still running when their wait ended; reaped later.
std::vector<pid_t>& Pending() {
  static std::vector<pid_t> pids;
  return pids;
}

void ReapPending() {
  std::vector<pid_t>& pids = Pending();
  for (size_t i = 0; i < pids.size();) {
    int status;
    // Zero means the child still runs. An ended child or an error drops the entry, and i stays, as
    // the next pid moves into its place.
    if (waitpid(pids[i], &status, WNOHANG) != 0) {
      pids.erase(pids.begin() + i);
    } else {
      ++i;
    }
  }
}

}  // namespace

void SetDocumentHandler(std::vector<std::string> argv) { Handler() = std::move(argv); }

const std::vector<std::string>& DocumentHandler() { return Handler(); }

bool OpenDocumentWithHandler(std::string_view cp932_path) {
  ReapPending();
  if (Handler().empty() || !port::FileExists(cp932_path)) return false;
  std::vector<std::string> args = Handler();
  args.push_back(port::ExistingNativePath(cp932_path));
  std::vector<char*> argv;
  // These pointers lead into the strings of args, which must stay unchanged until the spawn.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  auto deadline = std::chrono::steady_clock::now() + kHandlerWait;
  for (;;) {
    int status;
    pid_t done = waitpid(pid, &status, WNOHANG);
    // A handler ended by a signal counts as failed too.
    if (done == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (done < 0) return false;
    if (std::chrono::steady_clock::now() >= deadline) {
      Pending().push_back(pid);
      return true;
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    struct timespec pause = {0, 10 * 1000 * 1000};
    nanosleep(&pause, nullptr);
  }
}

}  // namespace vcl
