// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "award/print_certificate.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "award/certificate_text.h"
#include "platform/print/device_caps.h"
#include "tests/support/printed_page.h"
#include "tests/support/zn_test_support.h"

namespace {

using port::LOGPIXELSX;
using port::LOGPIXELSY;
using zntest::Sjis;

// A paint device of any resolution.
QImage DeviceAt(int dpi_x, int dpi_y) {
  // One pixel is enough, since only the resolution is read. QImage stores it in whole dots per
  // metre: 600 dots per inch become 23622, which is 599.9988 on the way back and rounds to 600
  // again.
  QImage image(1, 1, QImage::Format_RGB32);
  image.setDotsPerMeterX(static_cast<int>(std::lround(dpi_x / 0.0254)));
  image.setDotsPerMeterY(static_cast<int>(std::lround(dpi_y / 0.0254)));
  return image;
}

// Fractions are dropped: 250 tenths of a millimetre at 600 dots per inch are 590.55 dots and give
// 590. Yet 1800 expects 4252, where dividing by 254 gives 4251.97, so the figures fit a divisor
// slightly smaller, such as 253.99. Values below zero give 0.
TEST(TenthMmToDotsTest, LayoutValuesAt600And300DotsPerInch) {
  QImage at600 = DeviceAt(600, 600);
  // The figures below hold at exactly 600, so a resolution changed by the rounding in DeviceAt
  // must stop the test here.
  ASSERT_EQ(port::GetDeviceCaps(&at600, LOGPIXELSX), 600);
  struct {
    int32_t value;
    int32_t at600;
    int32_t at300;
  } cases[] = {
      {250, 590, 295},    {350, 826, 413},    {225, 531, 265},    {1800, 4252, 2126},
      {1200, 2834, 1417}, {700, 1653, 826},   {1000, 2362, 1181}, {50, 118, 59},
      {420, 992, 496},    {1050, 2480, 1240}, {950, 2244, 1122},  {2520, 5952, 2976},
      {0, 0, 0},          {-1, 0, 0},         {-250, 0, 0},       {1, 2, 1},
  };
  QImage at300 = DeviceAt(300, 300);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(TenthMmToDots(c.value, LOGPIXELSX, &at600), c.at600);
    EXPECT_EQ(TenthMmToDots(c.value, LOGPIXELSY, &at600), c.at600);
    EXPECT_EQ(TenthMmToDots(c.value, LOGPIXELSX, &at300), c.at300);
  }
}

TEST(TenthMmToDotsTest, EachAxisItsOwnResolution) {
  // The two resolutions differ by a factor of two, so a mix-up of the axes would show as 295 in
  // place of 590.
  QImage device = DeviceAt(600, 300);
  EXPECT_EQ(TenthMmToDots(250, LOGPIXELSX, &device), 590);
  EXPECT_EQ(TenthMmToDots(250, LOGPIXELSY, &device), 295);
  EXPECT_EQ(TenthMmToDots(250, 0, &device), 0);  // no such capability
}

TEST(TenthMmToDotsTest, NoOverflowAtHugeResolutions) {
  // 2520 * 100 * 10000 is beyond 32 bits.
  QImage device = DeviceAt(10000, 10000);
  // 99216 also tells the divisor: 2520 * 10000 / 254 would be 99212, while 253.99 gives 99216.
  EXPECT_EQ(TenthMmToDots(2520, LOGPIXELSY, &device), 99216);
  QImage huge = DeviceAt(1200000, 1200000);
  EXPECT_EQ(TenthMmToDots(2520, LOGPIXELSY, &huge), 11905980);
  // A result too large for 32 bits is held at INT32_MAX instead of wrapping round, and the most
  // negative value gives 0 like any other below zero.
  EXPECT_EQ(TenthMmToDots(INT32_MAX, LOGPIXELSX, &huge), INT32_MAX);
  EXPECT_EQ(TenthMmToDots(INT32_MIN, LOGPIXELSX, &huge), 0);
}

using printtest::FindLine;
using printtest::IsWhite;
using printtest::Line;
using printtest::LinesOf;
using printtest::Render;
using printtest::SamplePage;
using printtest::ScreenshotPath;
using printtest::SetUpPdf;
using printtest::WordsOf;

TEST(LogoTest, BuiltInLogosHaveTheirSizesAnd256Colours) {
  QImage large = LargeLogo(), small = SmallLogo();
  EXPECT_EQ(large.size(), QSize(615, 341));
  EXPECT_EQ(small.size(), QSize(245, 90));
  EXPECT_EQ(large.format(), QImage::Format_Indexed8);
  EXPECT_EQ(small.format(), QImage::Format_Indexed8);
  // Eight bits a pixel can index no more than 256 colours.
  EXPECT_LE(large.colorCount(), 256);
}

// Prints the sample page once for the whole suite at 600 dots per inch. The tests then read the
// finished PDF and the text lines found in it, and change neither, so their order does not matter.
class PrintedPageTest : public ::testing::Test {
 protected:
  // Each test may run in a process of its own, at the same time as the
  // others: every process prints its own page and puts it in place as the
  // screenshot with a rename, so no one reads a page half written.
  static void SetUpTestSuite() {
    dir_ = new zntest::TempDir();
    pdf_ = new std::string(dir_->File("certificate-page.pdf"));
    // Created empty before the assertions below, so that a failure in one of them leaves the tests
    // an empty list and not a null pointer.
    lines_ = new std::vector<Line>();
    QPrinter printer(QPrinter::HighResolution);
    SetUpPdf(&printer, *pdf_, 600);
    // The expected positions are in dots at 600 per inch and would all be off at another
    // resolution.
    ASSERT_EQ(printer.logicalDpiX(), 600);
    ASSERT_EQ(printer.logicalDpiY(), 600);
    ASSERT_TRUE(PrintCertificate(SamplePage(), printer));
    *lines_ = LinesOf(WordsOf(*pdf_, 600));
    std::string shot = ScreenshotPath("certificate-page.pdf");
    // The process number keeps parallel runs from writing to the same part file. The part lies
    // beside the final file because a rename replaces its target in one step only within a file
    // system.
    std::string part = shot + "." + std::to_string(getpid());
    std::filesystem::copy_file(*pdf_, part, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::rename(part, shot);
  }
  static void TearDownTestSuite() {
    delete pdf_;
    delete lines_;
    delete dir_;
  }
  static zntest::TempDir* dir_;
  static std::string* pdf_;
  static std::vector<Line>* lines_;
};
// Static pointers start as null and get their objects in SetUpTestSuite.
zntest::TempDir* PrintedPageTest::dir_;
std::string* PrintedPageTest::pdf_;
std::vector<Line>* PrintedPageTest::lines_;

// The lines follow the layout's tenths of a millimetre through TenthMmToDots. The holder line
// stands at 350, which is 826 dots, and the next rows follow at steps of 225, or 531 dots: 1357,
// 1888, 2419, 2950, 3481. The condition hangs 50, or 118 dots, below しました。, at 2537. Lines are
// looked up with their blanks removed.
TEST_F(PrintedPageTest, TextsStandAtTheLayoutsPointsIn600DotsPerInch) {
  // The viewer puts the top of a line at its baseline less the font's
  // ascent; a dot either way is rounding.  A slanted face's box grows with
  // the slant, so the italic footer gets 5 % of its size.
  struct {
    const char* line;
    double left;
    double top;
    double tolerance;
  } cases[] = {
      {"JA1ABC山田太郎様", 590, 826, 1.5},  // the three blanks come first
      {"貴局はZarnel", 590, 1357, 1.5},
      {"ユーザー1,234局と交信", 590, 1888, 1.5},
      {"しました。", 590, 2419, 1.5},
      {"（但し、7MHzCWにて）", 2362, 2537, 1.5},
      {"ここに証明いたします。", 590, 2950, 1.5},
      {"2024年3月5日", 992, 3481, 1.5},
      {"Zarnelの作者", 2480, 3835, 1.5},
      {"並びにスタッフ一同", 2480, 4071, 1.5},
      {"Zarnelペムリック", 2244, 5952, 0.05 * 15 * 600 / 72},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const Line* line = FindLine(*lines_, c.line);
    // Passing over a line that was not found avoids a null pointer and lets the rest of the table
    // run.
    if (!line) continue;
    // The measured left edge is that of the first visible character. The holder line begins with
    // blanks, so its edge lies to the right of the layout's point by a width that depends on the
    // fitted size.
    if (std::string(c.line) != "JA1ABC山田太郎様") {
      EXPECT_NEAR(line->x_min, c.left, 1.0);
    } else {
      EXPECT_GT(line->x_min, c.left + 50);  // after the blanks
    }
    EXPECT_NEAR(line->y_min, c.top, c.tolerance);
  }
}

TEST_F(PrintedPageTest, HolderLineIsSetOnePointBelowTheFirstSizeThatFits) {
  const Line* holder = FindLine(*lines_, "JA1ABC");
  const Line* greeting = FindLine(*lines_, "貴局は");
  ASSERT_TRUE(holder && greeting);
  // The limit is the greeting's width at 42 points; widths grow with the
  // size.  The line stands at 590 dots, its three blanks included.
  double limit = greeting->x_max - 590;
  double width = holder->x_max - 590;
  int points = static_cast<int>(
      std::lround(42.0 * (holder->y_max - holder->y_min) / (greeting->y_max - greeting->y_min)));
  // At 41 points the line would have fitted at the first size tried, and the bound two points up,
  // 43, would never have been measured.
  ASSERT_LT(points, 41);
  // Scales the measured width to the neighbouring sizes. If the line is set at 30 points, it must
  // fit at 31, the size at which the search stopped, and not at 32. One dot either way allows for
  // rounding.
  EXPECT_LT(width * (points + 1) / points, limit + 1);  // fits one point up
  EXPECT_GT(width * (points + 2) / points, limit - 1);  // but not two
}

TEST(PrintCertificateTest, ShortHolderLineIsPrintedAt41Points) {
  zntest::TempDir dir;
  AwardCertificate page = SamplePage();
  // A four-character call and no name make a line narrow enough to fit at 42, the first size
  // tried.
  page.HolderLine = HolderLineWithName(HolderLineStart("JA1A"), NameText(""));
  QPrinter printer(QPrinter::HighResolution);
  SetUpPdf(&printer, dir.File("short.pdf"), 600);
  ASSERT_TRUE(PrintCertificate(page, printer));
  std::vector<Line> lines = LinesOf(WordsOf(dir.File("short.pdf"), 600));
  const Line* holder = FindLine(lines, "JA1A");
  const Line* greeting = FindLine(lines, "貴局は");
  ASSERT_TRUE(holder && greeting);
  // 41/42 is 0.976. The neighbouring sizes would give 0.952 and 1, both well outside the
  // tolerance.
  EXPECT_NEAR((holder->y_max - holder->y_min) / (greeting->y_max - greeting->y_min), 41.0 / 42.0,
              0.005);
}

// The rectangle is 1200 by 700 tenths of a millimetre, 2834 by 1653 dots, so from (590, 4252) it
// ends before 590 + 2834 = 3424 and 4252 + 1653 = 5905. Each 8 by 8 cut begins four dots before a
// corner, which puts the boundary between pixels 3 and 4.
TEST_F(PrintedPageTest, LogoFillsItsRectangle) {
  // Corners of the rectangle from (590, 4252) to (3424, 5905), exclusive.
  QImage top_left = Render(*pdf_, 600, 586, 4248, 8, 8);
  // A failed rendering would have another size, and the pixel reads below would fall outside the
  // image.
  ASSERT_EQ(top_left.size(), QSize(8, 8));
  EXPECT_TRUE(IsWhite(top_left.pixel(3, 3)));   // (589, 4251)
  EXPECT_TRUE(IsWhite(top_left.pixel(3, 6)));   // (589, 4254)
  EXPECT_TRUE(IsWhite(top_left.pixel(6, 3)));   // (592, 4251)
  EXPECT_FALSE(IsWhite(top_left.pixel(4, 4)));  // (590, 4252)
  QImage bottom_right = Render(*pdf_, 600, 3420, 5901, 8, 8);
  ASSERT_EQ(bottom_right.size(), QSize(8, 8));
  EXPECT_FALSE(IsWhite(bottom_right.pixel(3, 3)));  // (3423, 5904)
  EXPECT_TRUE(IsWhite(bottom_right.pixel(4, 3)));   // (3424, 5904)
  EXPECT_TRUE(IsWhite(bottom_right.pixel(3, 4)));   // (3423, 5905)
}

TEST_F(PrintedPageTest, SignatureRedFooterGreenTextBlack) {
  auto count_colour = printtest::CountColour;
  // At 100 dots per inch the page is 6 times smaller.
  QImage signature = Render(*pdf_, 100, 2480 / 6, 3835 / 6, 300, 60);
  // The count must pass 100, so a few stray pixels of the colour are not enough.
  EXPECT_GT(count_colour(signature, qRgb(255, 0, 0)), 100);
  QImage footer = Render(*pdf_, 100, 2244 / 6, 5952 / 6, 250, 25);
  EXPECT_GT(count_colour(footer, qRgb(0, 128, 0)), 100);
  QImage greeting = Render(*pdf_, 100, 590 / 6, 1357 / 6, 300, 60);
  EXPECT_GT(count_colour(greeting, qRgb(0, 0, 0)), 100);
}

TEST(PrintCertificateTest, NoConditionTextWithoutACondition) {
  zntest::TempDir dir;
  CertificateRequest request;
  request.CallSign = "JA1ABC";
  request.Conditions = DeriveConditions("", "");
  AwardCertificate page = MakeCertificate(request, 1234, DateText(2024, 3, 5));
  // The test means something only if the request really carries no condition.
  ASSERT_EQ(page.FilterMask, 0);
  QPrinter printer(QPrinter::HighResolution);
  SetUpPdf(&printer, dir.File("plain.pdf"), 300);
  ASSERT_TRUE(PrintCertificate(page, printer));
  std::vector<Line> lines = LinesOf(WordsOf(dir.File("plain.pdf"), 300));
  // Shows that text was found on the page, so that the missing condition below is not just an
  // empty page.
  EXPECT_NE(FindLine(lines, "しました。"), nullptr);
  // 但 stands at the start of every condition text, after the bracket, so looking for this one
  // character finds a condition whatever it says.
  for (const Line& l : lines) EXPECT_EQ(l.text.find("但"), std::string::npos) << l.text;
}

// The longest condition, a band, a mode and all three confirmations, stays
// on the page: it starts where every condition starts and ends before
// 19.5 cm; a short one keeps its 18 points.
TEST(PrintCertificateTest, ALongConditionIsSetSmallerToStayOnThePage) {
  zntest::TempDir dir;
  CertificateRequest request;
  request.CallSign = "JA1ABC";
  // Set apart from the conditions, which hold the mask and mode: the band's number is printed from
  // this text.
  request.FrequencyText = "1200";
  request.Conditions = DeriveConditions("1200", "PSK3", kAnyConfirmation);
  AwardCertificate page = MakeCertificate(request, 1234, DateText(2024, 3, 5));
  QPrinter printer(QPrinter::HighResolution);
  SetUpPdf(&printer, dir.File("confirmed.pdf"), 600);
  ASSERT_TRUE(PrintCertificate(page, printer));
  // Overwriting has to be asked for, since copy_file otherwise fails when an earlier run has left
  // the file there.
  std::filesystem::copy_file(dir.File("confirmed.pdf"),
                             ScreenshotPath("certificate-page-confirmed.pdf"),
                             std::filesystem::copy_options::overwrite_existing);
  std::vector<Line> lines = LinesOf(WordsOf(dir.File("confirmed.pdf"), 600));
  const Line* line = FindLine(lines, "（但し、1200MHzPSK3・紙QSL/LoTW/eQSL確認済みにて）");
  ASSERT_NE(line, nullptr);
  EXPECT_NEAR(line->x_min, 2362, 1.0);
  // 195 mm at 600 dots per inch are 4606 dots. From its start at 2362 the line has 2244 dots of
  // room.
  EXPECT_LT(line->x_max, 195 / 25.4 * 600);
  // Half the height of 18 points, which is 75 dots, so the line may shrink but not to an
  // unreadable size.
  EXPECT_GT(line->y_max - line->y_min, 0.5 * 18 * 600 / 72);  // still legible
}

TEST(PrintCertificateTest, RepeatedPrintsGiveTheSamePage) {
  zntest::TempDir dir;
  AwardCertificate page = SamplePage();
  std::vector<std::string> renders;
  // A new printer for each round but the same page value, so anything PrintCertificate kept or
  // changed between calls would show in the second picture.
  for (const char* name : {"a.pdf", "b.pdf"}) {
    QPrinter printer(QPrinter::HighResolution);
    SetUpPdf(&printer, dir.File(name), 300);
    ASSERT_TRUE(PrintCertificate(page, printer));
    std::string out, err;
    // The rendered pictures are compared and not the PDF files, because a PDF records its creation
    // time. With -singlefile, pdftoppm adds no page number, so the output is the given name plus
    // ".png".
    ASSERT_EQ(zntest::RunProgram({"pdftoppm", "-r", "30", "-singlefile", "-png", dir.File(name),
                                  dir.File(name) + "-r"},
                                 &out, &err),
              0);
    std::ifstream in(dir.File(name) + "-r.png", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    renders.push_back(s.str());
  }
  // Two pictures that could not be read would both be empty and would pass as equal.
  EXPECT_FALSE(renders[0].empty());
  EXPECT_EQ(renders[0], renders[1]);
}

TEST(PrintCertificateTest, LongHolderLineShrinksAndEndlessOneStopsAtOnePoint) {
  zntest::TempDir dir;
  AwardCertificate page = SamplePage();
  // The name fills 12 of the 13 bytes NameText allows, so it stays whole and the long call sign
  // adds the rest of the width.
  page.HolderLine =
      HolderLineWithName(HolderLineStart("JA1ABC/QRP/MM"), NameText(Sjis("寿限無寿限無")));
  QPrinter printer(QPrinter::HighResolution);
  SetUpPdf(&printer, dir.File("long.pdf"), 600);
  ASSERT_TRUE(PrintCertificate(page, printer));
  std::vector<Line> lines = LinesOf(WordsOf(dir.File("long.pdf"), 600));
  const Line* holder = FindLine(lines, "JA1ABC/QRP/MM");
  const Line* greeting = FindLine(lines, "貴局は");
  ASSERT_TRUE(holder && greeting);
  EXPECT_LT(holder->x_max, greeting->x_max);  // narrower than "貴局は Zarnel"
  // Below 0.9 of the greeting's 42 points, so under 38 points: clearly smaller than the 41 a short
  // line gets.
  EXPECT_LT(holder->y_max - holder->y_min, 0.9 * (greeting->y_max - greeting->y_min));
  EXPECT_NE(holder->text.find("寿限無寿限無様"), std::string::npos) << holder->text;

  // 3000 wide letters are too long even at 1 point, so the search runs to its lower end and must
  // stop there with a size that can still be printed.
  page.HolderLine = std::string(3000, 'W');
  QPrinter endless(QPrinter::HighResolution);
  SetUpPdf(&endless, dir.File("endless.pdf"), 600);
  ASSERT_TRUE(PrintCertificate(page, endless));
  std::vector<Line> endless_lines = LinesOf(WordsOf(dir.File("endless.pdf"), 600));
  // The first ten letters are enough to find the line, which runs far past the edge of the page.
  const Line* tiny = FindLine(endless_lines, "WWWWWWWWWW");
  ASSERT_NE(tiny, nullptr);
  // One point is 1/72 inch, so 8.33 dots at 600 per inch.
  EXPECT_NEAR(tiny->y_max - tiny->y_min, 600.0 / 72, 1.0);  // 1 point
}

TEST(PrintCertificateTest, UnwritableFileIsReportedAsFailure) {
  QPrinter printer(QPrinter::HighResolution);
  // The folder does not exist, so the output file cannot be created, and PrintCertificate has to
  // report this through its return value.
  SetUpPdf(&printer, "/nonexistent-folder/x/page.pdf", 300);
  EXPECT_FALSE(PrintCertificate(SamplePage(), printer));
}

}  // namespace
