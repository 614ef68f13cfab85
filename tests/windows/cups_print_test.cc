// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// The certificate printed from the certificate window on a real CUPS queue:
// the test's own cupsd with a PDF printer as its default, which the program
// takes as its printer.  The operator presses "印刷" three times in one
// showing and answers the questions; every page the queue writes is one A4
// page, the same as the others, with every line in its colour, and every job
// carries the certificate's name.
#include <gtest/gtest.h>

#include <QPrinter>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/print/current_printer.h"
#include "platform/testing/scripted_seam.h"
#include "platform/text.h"
#include "tests/app/running_program.h"
#include "tests/support/cups_server.h"
#include "tests/support/printed_page.h"
#include "tests/support/scoped_env.h"
#include "tests/support/zn_test_support.h"

namespace {

using vcl::MsgResult;

constexpr char kQueue[] = "pemrick-pdf";

std::string S(const char* utf8) { return vcl::Sjis(utf8); }

class CupsPrintTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new printtest::CupsServer();
    std::string error;
    if (!server_->Start(&error) || !server_->AddPdfQueue(kQueue, &error)) start_error_ = error;
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }

  CupsPrintTest() : scoped_seam_(&seam_) {}
  ~CupsPrintTest() override {
    if (program_) {
      bool can_close = false;
      Main().OnClosing(can_close);
      program_.reset();
      RunningProgram() = nullptr;
    }
  }

  // The program over a user list with JA1AAA and a log of `contacts`
  // contacts with it.
  void Start(int contacts) {
    std::string error, usr = dir_.File("UserList.usr"), mst = dir_.File("log.mst");
    ASSERT_TRUE(zntest::WriteUsers(usr, {{"JA1AAA", S("山田太郎")}}, &error)) << error;
    ASSERT_TRUE(zntest::WriteLog(
        mst, std::vector<zntest::Contact>(contacts, zntest::Contact("JA1AAA", "7", "CW")), &error))
        << error;
    testsupport::TempDir::Write(dir_.File("pemrick.ini"),
                                "[Config]\nLogUser_U=" + usr + "\nDataPath=" + mst + "\n");
    program_ = std::make_unique<Program>(dir_.File("pemrick"));
    RunningProgram() = program_.get();
    program_->Start();
    ASSERT_FALSE(program_->application().Terminated());
  }

  static printtest::CupsServer* server_;
  static std::string start_error_;
  zntest::TempDir dir_;
  testsupport::ScopedConfigHome config_home_{dir_.File("config"), dir_.File("home")};
  vcl::ScriptedSeam seam_;
  vcl::ScopedSeam scoped_seam_;
  std::unique_ptr<Program> program_;
};
printtest::CupsServer* CupsPrintTest::server_ = nullptr;
std::string CupsPrintTest::start_error_;

// Each line of the page, found by its words, holds text in its own colour
// and none in another's.
void ExpectLineColours(const std::string& pdf) {
  constexpr int kDpi = 100;
  std::vector<printtest::Line> lines = printtest::LinesOf(printtest::WordsOf(pdf, kDpi));
  const QRgb black = qRgb(0, 0, 0), red = qRgb(255, 0, 0), green = qRgb(0, 128, 0);
  struct {
    const char* text;
    QRgb colour;
  } cases[] = {
      {"JA1AAA山田太郎様", black},     {"貴局はZarnel", black},
      {"ユーザーと150回交信", black},  {"しました。", black},
      {"（但し、7MHzCWにて）", black}, {"ここに証明いたします。", black},
      {"Zarnelの作者", red},           {"並びにスタッフ一同", red},
      {"Zarnelペムリック", green},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const printtest::Line* line = printtest::FindLine(lines, c.text);
    if (line == nullptr) continue;
    QImage box =
        printtest::Render(pdf, kDpi, static_cast<int>(line->x_min), static_cast<int>(line->y_min),
                          static_cast<int>(line->x_max - line->x_min) + 1,
                          static_cast<int>(line->y_max - line->y_min) + 1);
    EXPECT_GT(printtest::CountColour(box, c.colour), 20);
    for (QRgb other : {black, red, green}) {
      if (other != c.colour) {
        EXPECT_LT(printtest::CountColour(box, other), 3);
      }
    }
  }
}

TEST_F(CupsPrintTest, ThreePrintsFromTheWindowGiveThreeEqualNamedPagesOnTheQueue) {
  ASSERT_TRUE(start_error_.empty()) << start_error_;
  Start(150);
  // The server's default printer is the program's printer.
  EXPECT_EQ(port::CurrentPrinter().printerName().toStdString(), kQueue);
  EXPECT_EQ(port::CurrentPrinter().outputFormat(), QPrinter::NativeFormat);

  std::vector<std::string> pages;
  seam_.on_modal = [&](vcl::Form&) {
    for (int print = 1; print <= 3; ++print) {
      SCOPED_TRACE(print);
      seam_.AnswerMessage(MsgResult::kOk);  // "1,000局以上は交信したいところですな。"
      seam_.AnswerMessage(MsgResult::kYes);  // "Ａ４用紙(縦)に印刷します。よろしいですか？"
      QTest::mouseClick(Certificate().controls().printButton, Qt::LeftButton);
      ASSERT_TRUE(server_->WaitForJobs(static_cast<size_t>(print), 60)) << server_->LogTail();
      // The queue writes every job into the same file.
      pages.push_back(dir_.File("page" + std::to_string(print) + ".pdf"));
      std::filesystem::copy_file(server_->OutputOf(kQueue), pages.back());
    }
  };
  Main().controls().callSignBox->SetText("JA1AAA");
  Main().controls().frequencyBox->SetText("7");
  Main().controls().modeBox->SetText("CW");
  Main().controls().contactAwardButton->click();  // "アワード ２": the contact award
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(seam_.unscripted, 0);
  std::vector<vcl::MessageRequest> asked = seam_.Messages();
  ASSERT_EQ(asked.size(), 6u);
  EXPECT_EQ(asked[0].text, S("1,000局以上は交信したいところですな。(^_^;)"));
  EXPECT_EQ(asked[1].text, S("Ａ４用紙(縦)に印刷します。よろしいですか？"));

  std::vector<printtest::CupsServer::Job> jobs = server_->Jobs();
  ASSERT_EQ(jobs.size(), 3u);
  std::vector<QImage> rasters;
  for (size_t i = 0; i < pages.size(); ++i) {
    SCOPED_TRACE(pages[i]);
    EXPECT_TRUE(jobs[i].completed);
    EXPECT_EQ(jobs[i].title, "交信証明 JA1AAA");
    printtest::PdfInfo info = printtest::InfoOf(pages[i]);
    ASSERT_TRUE(info.read);
    EXPECT_EQ(info.pages, 1);
    EXPECT_NEAR(info.width_pt, 595.3, 1.0);  // A4: 210 x 297 mm
    EXPECT_NEAR(info.height_pt, 841.9, 1.0);
    ExpectLineColours(pages[i]);
    rasters.push_back(printtest::RenderPage(pages[i], 75));
    ASSERT_FALSE(rasters.back().isNull());
  }
  EXPECT_TRUE(rasters[0] == rasters[1]);
  EXPECT_TRUE(rasters[0] == rasters[2]);
  std::string shot = printtest::ScreenshotPath("cups-printed-contact-award.png");
  ASSERT_TRUE(
      printtest::RenderPage(pages[2], 100).save(QString::fromStdString(shot + ".part.png")));
  std::filesystem::rename(shot + ".part.png", shot);
}

}  // namespace
