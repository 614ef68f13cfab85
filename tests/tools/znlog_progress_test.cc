// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// znlog's progress on a long import, run as an operator runs it: once with
// stderr on a pseudo-terminal (progress is drawn and taken off again), once
// with stderr in a file (not a byte of it).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

constexpr int kRecords = 20000;
constexpr int kNoCallAt = 6000;  // after the first drawing (at 4096 records)

class ZnlogProgressTest : public testing::Test {
 protected:
  void SetUp() override {
    // A log long enough to be reported on several times; one record
    // without a call sign gives a warning in the middle of it.
    std::ofstream adi(dir_.File("big.adi"), std::ios::binary);
    adi << "<ADIF_VER:5>3.1.4<EOH>\n";
    for (int i = 1; i <= kRecords; ++i) {
      std::string call = i == kNoCallAt ? ""
                                        : "JA" + std::to_string(i % 10) + "AB" +
                                              std::string(1, static_cast<char>('A' + i % 26));
      adi << "<CALL:" << call.size() << ">" << call << " <QSO_DATE:8>20240315 <TIME_ON:4>0930"
          << " <FREQ:2>14 <MODE:2>CW <NAME:4>Taro <EOR>\n";
    }
  }

  std::vector<const char*> Args(const std::string& out) {
    in_ = dir_.File("big.adi");
    out_ = dir_.File(out);
    return {ZNLOG_PATH, "import-adif", in_.c_str(), out_.c_str(), nullptr};
  }

  testsupport::TempDir dir_;
  std::string in_, out_;
};

// The summary line every run ends with.
std::string Summary(const std::string& in) {
  return "znlog: " + in + " (UTF-8): " + std::to_string(kRecords) + " records read, " +
         std::to_string(kRecords - 1) + " imported, 1 skipped (1 without a call sign)";
}

TEST_F(ZnlogProgressTest, OnATerminalProgressIsDrawnAndTakenOff) {
  std::vector<const char*> argv = Args("tty.mst");
  int master;
  struct winsize ws = {};
  ws.ws_row = 24;
  ws.ws_col = 80;
  int slave;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &ws), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    int devnull = open("/dev/null", O_RDWR);
    dup2(devnull, 0);
    dup2(devnull, 1);
    dup2(slave, 2);
    setenv("TERM", "xterm", 1);
    execv(argv[0], const_cast<char* const*>(argv.data()));
    _exit(127);
  }
  close(slave);
  std::string out;
  char buf[4096];
  for (;;) {
    ssize_t n = read(master, buf, sizeof buf);
    if (n > 0) {
      out.append(buf, static_cast<size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;  // EIO once the child has closed its side
    }
  }
  close(master);
  int status;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << out;

  // The terminal turns "\n" into "\r\n".
  EXPECT_EQ(out.rfind("\rznlog: reading big.adi  [", 0), 0u) << out;
  EXPECT_NE(out.find("%  4,096 records\033[K"), std::string::npos) << out;
  EXPECT_NE(out.find("\rznlog: writing tty.mst  20,000 records\033[K"), std::string::npos) << out;
  // The warning stands on a line of its own: the progress is taken off first.
  std::string warning = "znlog: warning: " + in_ + ":" + std::to_string(kNoCallAt + 1) +
                        ": record " + std::to_string(kNoCallAt) + ": without a call sign; skipped";
  EXPECT_NE(out.find("\r\033[K" + warning + "\r\n"), std::string::npos) << out;
  // It ends with the line taken off and the summary.
  std::string end = "\r\033[K" + Summary(in_) + "\r\n";
  ASSERT_GE(out.size(), end.size());
  EXPECT_EQ(out.substr(out.size() - end.size()), end) << out;
}

TEST_F(ZnlogProgressTest, PipedThereIsNoProgress) {
  std::vector<const char*> argv = Args("piped.mst");
  std::string err = dir_.File("err.txt");
  // stderr into a pipe (stdout goes away).
  std::string cmd = std::string("'") + argv[0] + "' import-adif '" + in_ + "' '" + out_ +
                    "' 2>&1 >/dev/null | cat >'" + err + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::string warning = "znlog: warning: " + in_ + ":" + std::to_string(kNoCallAt + 1) +
                        ": record " + std::to_string(kNoCallAt) + ": without a call sign; skipped";
  EXPECT_EQ(testsupport::TempDir::Read(err), warning + "\n" + Summary(in_) + "\n");
}

}  // namespace
