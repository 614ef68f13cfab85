// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// cups_server.h - a CUPS server of a test's own: cupsd with its
// configuration, spool, logs and socket in a temporary folder, never the
// machine's server or settings, and PDF queues whose pages land in files
// there.  Needs cupsd and lpadmin (scripts/setup.sh installs cups).
#ifndef PEMRICK_TESTS_SUPPORT_CUPS_SERVER_H_
#define PEMRICK_TESTS_SUPPORT_CUPS_SERVER_H_

#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace printtest {

class CupsServer {
 public:
  CupsServer();
  ~CupsServer();  // stops the server
  CupsServer(const CupsServer&) = delete;
  CupsServer& operator=(const CupsServer&) = delete;

  // Starts cupsd and waits until it answers on its socket; on success the
  // process's CUPS clients (Qt's print support too) talk to it alone.
  bool Start(std::string* error);

  // Adds a PDF printer (cups-filters' generic PDF driver) that writes each
  // job's pages into OutputOf(name), A4 by default, and makes it the
  // server's default printer.
  bool AddPdfQueue(const std::string& name, std::string* error);
  std::string OutputOf(const std::string& name) const;

  struct Job {
    int id = 0;
    std::string title;  // UTF-8
    bool completed = false;
    bool failed = false;  // stopped, cancelled or aborted
  };
  // Every job the server has had, in the order submitted.
  std::vector<Job> Jobs() const;
  // Waits up to `seconds` until `count` jobs have ended; false on time-out.
  bool WaitForJobs(size_t count, int seconds) const;

  const std::string& Socket() const { return socket_; }
  // The end of the server's error log, for a failure's message.
  std::string LogTail() const;

 private:
  testsupport::TempDir dir_;
  std::string socket_;
  pid_t pid_ = -1;
};

}  // namespace printtest

#endif  // PEMRICK_TESTS_SUPPORT_CUPS_SERVER_H_
