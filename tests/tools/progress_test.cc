// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// znlog's progress line on its own: what it draws, how often, and that it
// takes itself off the screen.  It draws into a pipe here, told that it may.
#include "tools/znlog/progress.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace znlog {
namespace {

using importer::ImportProgress;
using std::chrono::milliseconds;

ImportProgress Reading(int64_t records, int64_t done, int64_t total) {
  ImportProgress p;
  p.records = records;
  p.bytes_done = done;
  p.bytes_total = total;
  return p;
}

class ProgressLineTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe(fds_), 0);
    fcntl(fds_[0], F_SETFL, O_NONBLOCK);
  }
  void TearDown() override {
    close(fds_[0]);
    close(fds_[1]);
  }
  // Everything written into the pipe so far.
  std::string Drained() {
    std::string out;
    char buf[4096];
    ssize_t n;
    while ((n = read(fds_[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    return out;
  }
  int fds_[2];
};

TEST_F(ProgressLineTest, DrawsAtMostEveryIntervalAndAtTheWritingPhase) {
  ProgressLine line(fds_[1], true, "/data/log.adi", "/data/log.mst");
  ProgressLine::Clock::time_point t0{};
  line.Update(Reading(4096, 1000, 10000), t0);  // the first report is drawn at once
  EXPECT_EQ(line.drawings(), 1);
  // Reports in quick succession, as from a fast import: not drawn.
  for (int i = 1; i <= 50; ++i)
    line.Update(Reading(4096 * (i + 1), 1000 + i, 10000), t0 + milliseconds(i));
  EXPECT_EQ(line.drawings(), 1);
  line.Update(Reading(300000, 5000, 10000), t0 + ProgressLine::kInterval);
  EXPECT_EQ(line.drawings(), 2);
  // Going on to writing is shown even right after a drawing.
  ImportProgress writing = Reading(300000, 10000, 10000);
  writing.writing = true;
  line.Update(writing, t0 + ProgressLine::kInterval + milliseconds(1));
  EXPECT_EQ(line.drawings(), 3);

  std::string out = Drained();
  EXPECT_EQ(out.rfind("\rznlog: reading log.adi", 0), 0u) << out;
  EXPECT_NE(out.find(" 10%  4,096 records\033[K"), std::string::npos) << out;
  EXPECT_NE(out.find(" 50%  300,000 records\033[K"), std::string::npos) << out;
  EXPECT_NE(out.find("\rznlog: writing log.mst  300,000 records\033[K"), std::string::npos) << out;

  line.Clear();
  EXPECT_EQ(Drained(), "\r\033[K");
  line.Clear();  // nothing on the screen: nothing to take off
  EXPECT_EQ(Drained(), "");
}

TEST_F(ProgressLineTest, ClearsItselfAtTheEnd) {
  {
    ProgressLine line(fds_[1], true, "a.adi", "a.mst");
    line.Update(Reading(1, 10, 100));
    Drained();
  }
  EXPECT_EQ(Drained(), "\r\033[K");
}

TEST_F(ProgressLineTest, DisabledWritesNothing) {
  {
    ProgressLine line(fds_[1], false, "a.adi", "a.mst");
    line.Update(Reading(4096, 10, 100));
    ImportProgress writing = Reading(4096, 100, 100);
    writing.writing = true;
    line.Update(writing);
    line.Clear();
    EXPECT_EQ(line.drawings(), 0);
  }
  EXPECT_EQ(Drained(), "");
}

TEST_F(ProgressLineTest, PipeIsNoTerminal) { EXPECT_FALSE(ProgressLine::WantedOn(fds_[1])); }

// Every character of s is whole: no lead byte without its continuation bytes.
bool WholeUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    }
    i += n;
  }
  return true;
}

// The line fits the terminal whatever the width, the name or the reader.
TEST(ProgressRender, FitsTheWidth) {
  struct Case {
    const char* in;
    int width;
    ImportProgress progress;
    const char* expected;  // nullptr: only the width is checked
  };
  const Case cases[] = {
      {"log.adi", 80, Reading(12345, 250, 1000),
       "znlog: reading log.adi  [#######-----------------------]  25%  12,345 records"},
      {"log.adi", 40, Reading(12345, 250, 1000), "znlog: reading log.adi  25%  12,345 rec"},
      {"log.adx", 80, Reading(1, -1, 1000), "znlog: reading log.adx  1 record"},
      {"log.adi", 80, Reading(7, 2000, 1000),  // never beyond 100%
       "znlog: reading log.adi  [##############################] 100%  7 records"},
      {"/a/very-long-name-of-an-exported-log-from-2024.adi", 80, Reading(5, 0, 1000), nullptr},
      {"/a/交信記録の書き出し_二千二十四年_全バンド全モード.adi", 30, Reading(5, 0, 10), nullptr},
      {"log.adi", 1, Reading(5, 0, 10), nullptr},
  };
  for (const Case& c : cases) {
    ProgressLine line(-1, true, c.in, "out.mst");
    std::string text = line.Render(c.progress, c.width);
    EXPECT_LE(static_cast<int>(text.size()), std::max(c.width - 1, 1)) << text;
    if (c.expected != nullptr) {
      EXPECT_EQ(text, c.expected) << c.in << " " << c.width;
    }
    EXPECT_TRUE(WholeUtf8(text)) << text;  // cut only at a character boundary
  }
}

TEST(ProgressRender, LongNamesKeepTheirEnd) {
  ProgressLine line(-1, true, "/x/a-very-long-name-of-an-exported-log-2024-03.adi", "o.mst");
  std::string text = line.Render(Reading(5, 0, 10), 120);
  EXPECT_EQ(text.rfind("znlog: reading ...", 0), 0u) << text;
  EXPECT_NE(text.find("log-2024-03.adi  ["), std::string::npos) << text;
}

}  // namespace
}  // namespace znlog
