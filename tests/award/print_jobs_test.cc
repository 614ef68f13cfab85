// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// Print jobs one after another on one printer, as the program's current
// printer takes them: every page the same, every line in its own colour,
// every job named; and the count line of each award kind.
#include <gtest/gtest.h>

#include <QImage>
#include <QPrinter>
#include <filesystem>
#include <string>
#include <vector>

#include "award/certificate_text.h"
#include "award/print_certificate.h"
#include "tests/support/printed_page.h"
#include "tests/support/zn_test_support.h"

namespace {

using printtest::CountColour;
using printtest::FindLine;
using printtest::Line;
using printtest::LinesOf;
using printtest::Render;
using printtest::RenderPage;
using printtest::WordsOf;

// Each region of the page at 100 dots per inch (the layout's dots at 600
// divided by 6) and the colour its text is printed in.
struct Region {
  const char* what;
  int x, y, w, h;
  QRgb colour;
};
const Region kRegions[] = {
    {"holder line", 590 / 6, 826 / 6, 300, 60, qRgb(0, 0, 0)},
    {"greeting", 590 / 6, 1357 / 6, 300, 60, qRgb(0, 0, 0)},
    {"count line", 590 / 6, 1888 / 6, 300, 60, qRgb(0, 0, 0)},
    {"date", 992 / 6, 3481 / 6, 200, 35, qRgb(0, 0, 0)},
    {"signature", 2480 / 6, 3835 / 6, 300, 60, qRgb(255, 0, 0)},
    {"footer", 2244 / 6, 5952 / 6, 250, 25, qRgb(0, 128, 0)},
};

// Every region holds text in its own colour and none in another's.
void ExpectColours(const std::string& pdf) {
  for (const Region& r : kRegions) {
    SCOPED_TRACE(r.what);
    QImage image = Render(pdf, 100, r.x, r.y, r.w, r.h);
    EXPECT_GT(CountColour(image, r.colour), 100);
    for (QRgb other : {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 128, 0)}) {
      if (other != r.colour) {
        EXPECT_LT(CountColour(image, other), 5);
      }
    }
  }
}

TEST(PrintJobsTest, ThreeJobsOnOnePrinterGiveThreeEqualPagesInTheirColours) {
  zntest::TempDir dir;
  QPrinter printer(QPrinter::HighResolution);
  std::vector<QImage> pages;
  for (int job = 1; job <= 3; ++job) {
    SCOPED_TRACE(job);
    std::string pdf = dir.File("job" + std::to_string(job) + ".pdf");
    printtest::SetUpPdf(&printer, pdf, 600);
    ASSERT_TRUE(PrintCertificate(printtest::SamplePage(), printer));
    printtest::PdfInfo info = printtest::InfoOf(pdf);
    EXPECT_EQ(info.pages, 1);
    EXPECT_EQ(info.title, "交信証明 JA1ABC");
    ExpectColours(pdf);
    pages.push_back(RenderPage(pdf, 50));
    ASSERT_FALSE(pages.back().isNull());
  }
  EXPECT_TRUE(pages[0] == pages[1]);
  EXPECT_TRUE(pages[0] == pages[2]);
}

TEST(PrintJobsTest, EachAwardKindPrintsTheWindowsCountLine) {
  zntest::TempDir dir;
  QPrinter printer(QPrinter::HighResolution);
  struct {
    AwardKind kind;
    const char* count_line;
    const char* shot;
  } cases[] = {
      {AwardKind::kStation, "ユーザー1,234局と交信", "printed-station-award.png"},
      {AwardKind::kContact, "ユーザーと1,234回交信", "printed-contact-award.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count_line);
    std::string pdf = dir.File(c.shot) + ".pdf";
    printtest::SetUpPdf(&printer, pdf, 600);
    ASSERT_TRUE(PrintCertificate(printtest::SamplePage(c.kind), printer));
    std::vector<Line> lines = LinesOf(WordsOf(pdf, 600));
    const Line* count = FindLine(lines, c.count_line);
    ASSERT_NE(count, nullptr);
    EXPECT_NEAR(count->x_min, 590, 1.0);
    EXPECT_NEAR(count->y_min, 1888, 1.5);
    // The rest of the page is that of the station award.
    for (const char* same : {"貴局はZarnel", "しました。", "ここに証明いたします。", "Zarnelの作者",
                             "並びにスタッフ一同", "Zarnelペムリック"}) {
      EXPECT_NE(FindLine(lines, same), nullptr);
    }
    ExpectColours(pdf);
    std::string shot = printtest::ScreenshotPath(c.shot);
    std::string part = shot + ".part.png";
    ASSERT_TRUE(RenderPage(pdf, 100).save(QString::fromStdString(part)));
    std::filesystem::rename(part, shot);
  }
}

}  // namespace
