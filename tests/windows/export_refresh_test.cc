// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// The exports the open files came from, taken again while the program runs:
// a contact appended (an ADIF log that grows) or the roster written anew
// reaches the status lines, a showing contact list and the summary window,
// while a showing certificate keeps its count; a broken export keeps the
// copy from before and is said once.
#include <sys/resource.h>

#include <QTest>
#include <csignal>
#include <functional>

#include "tests/app/app_fixture.h"
#include "windows/certificate_window.h"
#include "windows/contact_list_window.h"
#include "windows/main_window.h"
#include "windows/summary_window.h"

namespace {

const char kRoster[] = "call,name\nJA1AAA,Taro\nJA2BBB,Jiro\n";

std::string Contact(const char* call, const char* band) {
  return std::string("<call:6>") + call + " <qso_date:8>20240101 <time_on:4>1200 <band:3>" + band +
         " <mode:3>FT8 <eor>\n";
}

const std::string kLog = "logger<eoh>\n" + Contact("JA1AAA", "20m") + Contact("JH1ZZZ", "20m");

class ExportRefreshTest : public AppTest {
 protected:
  void StartOnExports() {
    TempDir::Write(roster, kRoster);
    TempDir::Write(adif, kLog);
    Settings(roster, adif);
    Start();
    ASSERT_FALSE(program->application().Terminated());
    Main().Show();
  }
  // Runs the event loop until `done` holds, for at most 15 s.
  static bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 150 && !done(); ++i) QTest::qWait(100);
    return done();
  }
  std::string LogLine(int count) const { return adif + S("･･･") + std::to_string(count) + S("局"); }
  std::string SummaryText() const {
    std::string all;
    for (int row = 0; row < Summary().controls().grid->RowCount(); ++row) {
      for (int col = 0; col < Summary().controls().grid->ColCount(); ++col) {
        all += Summary().CellText(col, row) + "\t";
      }
    }
    return all;
  }

  testsupport::ScopedEnv data_home{"XDG_DATA_HOME", dir.File("data")};
  const std::string roster = dir.File("roster.csv");
  const std::string adif = dir.File("wsjtx_log.adi");
};

TEST_F(ExportRefreshTest, AnAppendedContactReachesTheStatusLineListAndSummary) {
  StartOnExports();
  EXPECT_EQ(Main().controls().logStatusLine->Caption(), LogLine(2));
  Main().controls().callSignBox->SetText("JA1AAA");
  Main().OnContactList();
  ASSERT_TRUE(ContactList().Visible());
  EXPECT_EQ(ContactList().Records().size(), 1u);
  Main().OnSummary();
  const std::string counted = SummaryText();

  TempDir::Write(adif, kLog + Contact("JA2BBB", "40m"));
  ASSERT_TRUE(WaitFor([&] { return Main().controls().logStatusLine->Caption() == LogLine(3); }))
      << vcl::ToQt(Main().controls().logStatusLine->Caption()).toStdString();
  EXPECT_EQ(ContactList().Records().size(), 2u);
  EXPECT_EQ(ContactList().Records().back(), 3);
  EXPECT_NE(SummaryText(), counted);
  EXPECT_FALSE(Main().controls().progressBar->Visible());
  EXPECT_TRUE(seam.Messages().empty());

  // The roster written anew: the user list's status line and the list.
  TempDir::Write(roster, std::string(kRoster) + "JH1ZZZ,Saburo\n");
  ASSERT_TRUE(WaitFor([&] { return TheSession().UserListBlock.UserCount == 3; }));
  EXPECT_EQ(Main().controls().userListStatusLine->Caption(), roster + S("･･･") + "3" + S("局"));
  EXPECT_EQ(ContactList().Records().size(), 3u);
}

TEST_F(ExportRefreshTest, AShowingCertificateKeepsItsCount) {
  StartOnExports();
  Main().controls().callSignBox->SetText("JA1AAA");
  int32_t shown_count = -1, count_after = -1;
  std::string line_after;
  seam.on_modal = [&](vcl::Form&) {
    shown_count = Certificate().Shown().AwardCount;
    TempDir::Write(adif, kLog + Contact("JA2BBB", "40m"));
    WaitFor([&] { return Main().controls().logStatusLine->Caption() == LogLine(3); });
    line_after = Main().controls().logStatusLine->Caption();
    count_after = Certificate().Shown().AwardCount;
  };
  Main().OnStationAward();
  EXPECT_EQ(shown_count, 1);
  EXPECT_EQ(line_after, LogLine(3));  // taken while the certificate showed
  EXPECT_EQ(count_after, 1);
  seam.on_modal = nullptr;
  Main().OnStationAward();  // shown again: counted again
  EXPECT_EQ(Certificate().Shown().AwardCount, 2);
}

TEST_F(ExportRefreshTest, ABrokenExportKeepsTheCopyAndIsSaidOnce) {
  StartOnExports();
  const std::string broken = "logger<eoh>\n<qso_date:8>20240101 <eor>\n";
  TempDir::Write(adif, broken);
  ASSERT_TRUE(WaitFor([&] { return seam.Messages().size() == 1; }));
  const vcl::MessageRequest said = seam.Messages()[0];
  EXPECT_NE(said.text.find(S("前に取り込んだデータをそのまま使っています。")), std::string::npos)
      << vcl::ToQt(said.text).toStdString();
  EXPECT_EQ(said.icon, vcl::MsgIcon::kExclamation);
  EXPECT_EQ(Main().controls().logStatusLine->Caption(), LogLine(2));
  EXPECT_EQ(int32_t{TheSession().LogBlock.RecordCount}, 2);  // a copy: the field is not aligned
  // Broken again: not said again.
  TempDir::Write(adif, broken + broken);
  QTest::qWait(2500);
  EXPECT_EQ(seam.Messages().size(), 1u);
  // Mended, then broken once more: said again.
  TempDir::Write(adif, kLog + Contact("JA2BBB", "40m"));
  ASSERT_TRUE(WaitFor([&] { return Main().controls().logStatusLine->Caption() == LogLine(3); }));
  TempDir::Write(adif, broken);
  EXPECT_TRUE(WaitFor([&] { return seam.Messages().size() == 2; }));
  EXPECT_EQ(Main().controls().logStatusLine->Caption(), LogLine(3));
}

// A changed export whose copy cannot be written (a full disk: here a
// limit on the size of the files the process writes, which binds root
// too): the copy from before stays open, and that is said once.
TEST_F(ExportRefreshTest, AnExportThatCannotBeWrittenKeepsTheCopyAndIsSaid) {
  StartOnExports();
  TempDir::Write(adif, kLog + Contact("JA2BBB", "40m"));
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  const auto old_handler = signal(SIGXFSZ, SIG_IGN);
  rlimit limit{256, before.rlim_max};
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  const bool said = WaitFor([&] { return seam.Messages().size() == 1; });
  setrlimit(RLIMIT_FSIZE, &before);
  signal(SIGXFSZ, old_handler);
  ASSERT_TRUE(said);
  const vcl::MessageRequest message = seam.Messages()[0];
  EXPECT_NE(message.text.find(S("前に取り込んだ QSO データを使います。")), std::string::npos)
      << vcl::ToQt(message.text).toStdString();
  EXPECT_EQ(message.icon, vcl::MsgIcon::kExclamation);
  EXPECT_EQ(Main().controls().logStatusLine->Caption(), LogLine(2));
  EXPECT_EQ(int32_t{TheSession().LogBlock.RecordCount}, 2);
}

}  // namespace
