// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// The summary window (Alt+S in the main window) and the contact list's
// second view (M), on Qt's offscreen platform: the real program with a user
// list and logs made by the library's own writer, and the demo data for the
// screenshots.
#include "windows/summary_window.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "import/demo_data.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/wait.h"
#include "query/questions.h"
#include "tests/app/app_fixture.h"
#include "tests/support/log_files.h"
#include "windows/contact_list_window.h"
#include "windows/stored_geometry.h"

namespace {

using Records = std::vector<int32_t>;

// Passes the progress on to the main window's bar and keeps what it saw.
struct RecordingSink : ProgressSink {
  ProgressSink* bar = nullptr;
  int32_t minimum = 0, maximum = 0, last = 0;
  int shows = 0, hides = 0;
  void Show(int32_t min, int32_t max) override {
    ++shows;
    minimum = min;
    maximum = max;
    bar->Show(min, max);
  }
  void SetPosition(int32_t position) override {
    last = position;
    bar->SetPosition(position);
  }
  void Hide() override {
    ++hides;
    bar->Hide();
  }
};

class SummaryWindowTest : public AppTest {
 protected:
  // Users 1 to 12 are JA1AAA, JA2AAB, JA3AAC, JA4AAD, JA5AAE, ...  Record 3
  // is with a station not listed, record 7's mode is no column (lower
  // case), record 8's frequency names no band, record 9 is a portable call
  // of a listed user.  Records carry confirmations: 1 and 7 a card, 2 and 6
  // LoTW, 4 and 8 eQSL, 3 all three, 5 and 9 none.  `extra` goes into the
  // settings file.
  void StartOnTheLog(const std::string& extra = "") {
    constexpr uint16_t C = kCardConfirmation, L = kLotwConfirmation, E = kEqslConfirmation;
    struct Row {
      const char *call, *freq, *mode;
      uint16_t flags;
    };
    const Row rows[] = {
        {"JA1AAA", "7.025", "CW", C},         {"JA2AAB", "7.030", "SSB", L},
        {"JR9ZZZ", "7.025", "CW", C | L | E}, {"JA1AAA", "14.050", "CW", E},
        {"JA3AAC", "14.200", "FT8", 0},       {"JA1AAA", "7.010", "CW", L},
        {"JA4AAD", "144.10", "cw", C},        {"JA2AAB", "abc", "FT8", E},
        {"JA5AAE/1", "7.020", "CW", 0},
    };
    std::vector<testsupport::QsoTexts> qsos;
    for (const Row& r : rows) {
      qsos.push_back({.call = r.call,
                      .date = "24/03/05",
                      .time = "12:00",
                      .flags = r.flags,
                      .freq = r.freq,
                      .mode = r.mode});
    }
    const std::string log = dir.File("summary.mst");
    ASSERT_TRUE(testsupport::WriteLog(log, qsos, /*replace=*/true).ok());
    Settings(MakeUserList(12), log, extra);
    Start();
    ASSERT_FALSE(program->application().Terminated());
    ShowMain();
  }

  void ShowMain() {
    Main().Show();
    Main().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
  }

  // Alt+S in the main window, the summary window shown.
  void OpenSummary() {
    QTest::keyClick(&Main(), Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(Summary().Visible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Summary()));
  }

  // The texts a painting of the whole grid drew, by cell.
  static std::map<std::pair<int, int>, std::string> Painted(vcl::DrawGrid& grid) {
    std::vector<vcl::DrawnText> trace;
    grid.SetTextTrace(&trace);
    grid.grab();
    grid.SetTextTrace(nullptr);
    std::map<std::pair<int, int>, std::string> cells;
    for (const auto& t : trace) cells[{t.col, t.row}] = t.text;
    return cells;
  }

  static std::string At(const std::map<std::pair<int, int>, std::string>& cells, int col, int row) {
    auto found = cells.find({col, row});
    return found == cells.end() ? "<none>" : found->second;
  }

  // What a painting of the whole grid drew, by cell.
  static std::map<std::pair<int, int>, vcl::DrawnText> Drawn(vcl::DrawGrid& grid) {
    std::vector<vcl::DrawnText> trace;
    grid.SetTextTrace(&trace);
    grid.grab();
    grid.SetTextTrace(nullptr);
    std::map<std::pair<int, int>, vcl::DrawnText> cells;
    for (const auto& t : trace) cells[{t.col, t.row}] = t;
    return cells;
  }

  // The colour of grid cell (col, row), 1 and up, in a picture of the
  // grid: a pixel inside its top left corner, clear of the text and of the
  // current cell's frame.
  static QColor Background(vcl::DrawGrid& grid, const QImage& picture, int col, int row) {
    const QRect cell = grid.visualRect(grid.model()->index(row - 1, col - 1));
    return picture.pixelColor(grid.viewport()->mapTo(&grid, cell.topLeft() + QPoint(5, 4)));
  }

  // Turns the summary window's confirmation boxes with their access keys:
  // "Q" the card, "L" LoTW, "E" eQSL; waits for the count.
  void PressBoxes(const std::string& letters, uint16_t counted) {
    SummaryWindow& w = Summary();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    for (char c : letters) {
      QTest::keyClick(&w, static_cast<Qt::Key>(c), Qt::AltModifier);
      QTest::qWait(150);  // the box's press animation
    }
    ASSERT_TRUE(vcl::WaitUntil([&] { return w.Table().Confirmations == counted; }));
  }

  // The grid cell of a band and a mode by name (empty: any).
  static std::pair<int, int> Cell(const AwardSummary& s, const std::string& band,
                                  const std::string& mode) {
    int col = static_cast<int>(s.AnyMode()), row = static_cast<int>(s.AnyBand());
    for (size_t m = 0; m < s.Modes.size(); ++m) {
      if (s.Modes[m] == mode) col = static_cast<int>(m);
    }
    for (size_t b = 0; b < s.Bands.size(); ++b) {
      if (s.Bands[b].Name == band) row = static_cast<int>(b);
    }
    return {col + 1, row + 1};
  }
};

TEST_F(SummaryWindowTest, CellsAreTheSummaryOfEitherAward) {
  StartOnTheLog();
  RecordingSink sink;
  sink.bar = TheSession().Progress;
  TheSession().Progress = &sink;
  OpenSummary();
  TheSession().Progress = sink.bar;
  EXPECT_EQ(sink.shows, 1);
  EXPECT_EQ(sink.maximum, 12 + 9);
  EXPECT_EQ(sink.last, sink.maximum);
  EXPECT_GE(sink.hides, 1);
  EXPECT_FALSE(Main().controls().progressBar->Visible());

  // The log's counts by hand: rows 7, 14 and 144 MHz and any band; columns
  // CW, FT8, SSB and any mode.  Record 7's "cw" is in no mode's column,
  // record 8 on no band, record 9 counts for JA5AAE.
  const char* const stations[4][4] = {
      {"2", "0", "1", "3"}, {"1", "1", "0", "2"}, {"0", "0", "0", "1"}, {"2", "2", "1", "5"}};
  const char* const contacts[4][4] = {
      {"3", "0", "1", "4"}, {"1", "1", "0", "2"}, {"0", "0", "0", "1"}, {"4", "2", "1", "8"}};
  SummaryWindow& w = Summary();
  ASSERT_EQ(w.Table().Modes, (std::vector<std::string>{"CW", "FT8", "SSB"}));
  ASSERT_EQ(w.Table().Bands.size(), 3u);
  EXPECT_EQ(w.controls().grid->ColCount(), 5);
  EXPECT_EQ(w.controls().grid->RowCount(), 5);
  EXPECT_EQ(w.font().family(), ContactList().font().family());
  EXPECT_EQ(w.font().pixelSize(), ContactList().font().pixelSize());

  for (AwardKind kind : {AwardKind::kStation, AwardKind::kContact, AwardKind::kStation}) {
    if (kind == AwardKind::kContact) {
      QTest::keyClick(w.controls().grid, Qt::Key_2);
    } else if (w.Kind() != kind) {
      w.controls().stationAwardButton->click();
    }
    SCOPED_TRACE(kind == AwardKind::kStation ? "station" : "contact");
    EXPECT_EQ(w.Kind(), kind);
    EXPECT_EQ(w.Caption(), kind == AwardKind::kStation
                               ? S(" バンド・モード別集計　アワード １（交信したユーザー局数）")
                               : S(" バンド・モード別集計　アワード ２（ユーザーとの交信数）"));
    EXPECT_EQ(w.controls().stationAwardButton->isChecked(), kind == AwardKind::kStation);
    EXPECT_EQ(w.controls().contactAwardButton->isChecked(), kind == AwardKind::kContact);
    auto cells = Painted(*w.controls().grid);
    EXPECT_EQ(At(cells, 0, 0), S("バンド"));
    EXPECT_EQ(At(cells, 1, 0), "CW");
    EXPECT_EQ(At(cells, 4, 0), S("全モード"));
    EXPECT_EQ(At(cells, 0, 1), "7 MHz");
    EXPECT_EQ(At(cells, 0, 3), "144 MHz");
    EXPECT_EQ(At(cells, 0, 4), S("全バンド"));
    for (int b = 0; b < 4; ++b) {
      for (int m = 0; m < 4; ++m) {
        EXPECT_EQ(At(cells, m + 1, b + 1),
                  (kind == AwardKind::kStation ? stations : contacts)[b][m])
            << "band " << b << " mode " << m;
      }
    }
  }
  // Two hand-counted cells: 7 MHz CW is JA1AAA twice and JA5AAE/1; the
  // corner every contact with a listed user.
  EXPECT_EQ(w.Table().At(0, 0).Station, 2);
  EXPECT_EQ(w.Table().At(0, 0).Contact, 3);
  EXPECT_EQ(w.Table().At(3, 3).Station, 5);
  EXPECT_EQ(w.Table().At(3, 3).Contact, 8);
  QTest::keyClick(w.controls().grid, Qt::Key_Escape);
  EXPECT_FALSE(w.Visible());
}

struct CellCase {
  const char* name;
  std::string band, mode;  // "" for any
  Records records;         // the list's record numbers
};

class SummaryCellTest : public SummaryWindowTest, public testing::WithParamInterface<CellCase> {};

TEST_P(SummaryCellTest, EnterAndDoubleClickListTheCellsContacts) {
  const CellCase& c = GetParam();
  StartOnTheLog();
  Main().controls().callSignBox->SetText("JA1AAA");
  Main().controls().frequencyBox->SetText("14");
  Main().controls().modeBox->SetText("FT8");
  OpenSummary();
  SummaryWindow& w = Summary();
  const auto [col, row] = Cell(w.Table(), c.band, c.mode);
  const int32_t contacts = w.Table().At(row - 1, col - 1).Contact;
  ASSERT_EQ(contacts, static_cast<int32_t>(c.records.size()));
  const QModelIndex index = w.controls().grid->model()->index(row - 1, col - 1);

  for (bool enter : {false, true}) {
    SCOPED_TRACE(enter ? "Enter" : "double click");
    ContactList().Close();
    if (enter) {
      w.controls().grid->setCurrentIndex(index);
      QTest::keyClick(w.controls().grid, Qt::Key_Return);
    } else {
      const QPoint at = w.controls().grid->visualRect(index).center();
      // What the window system delivers for a double click: a click, then
      // the double click and its release.
      QTest::mouseClick(w.controls().grid->viewport(), Qt::LeftButton, {}, at);
      QMouseEvent dbl(QEvent::MouseButtonDblClick, at,
                      w.controls().grid->viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(w.controls().grid->viewport(), &dbl);
      QTest::mouseRelease(w.controls().grid->viewport(), Qt::LeftButton, {}, at);
    }
    ASSERT_TRUE(ContactList().Visible());
    EXPECT_EQ(ContactList().Records(), c.records);
    EXPECT_EQ(ContactList().Caption(),
              S(" ザーネルユーザーとの交信一覧（計") + std::to_string(contacts) + S("件）"));
    EXPECT_TRUE(seam.shown.empty());
  }
  // The boxes keep what the operator typed.
  EXPECT_EQ(Main().controls().frequencyBox->Text(), "14");
  EXPECT_EQ(Main().controls().modeBox->Text(), "FT8");
}

INSTANTIATE_TEST_SUITE_P(Cells, SummaryCellTest,
                         testing::Values(CellCase{"SevenCw", "7 MHz", "CW", {1, 6, 9}},
                                         CellCase{"FourteenFt8", "14 MHz", "FT8", {5}},
                                         CellCase{"AnyBandFt8", "", "FT8", {5, 8}},
                                         CellCase{"OneFortyFourAnyMode", "144 MHz", "", {7}},
                                         CellCase{"SevenAnyMode", "7 MHz", "", {1, 2, 6, 9}},
                                         CellCase{"Corner", "", "", {1, 2, 4, 5, 6, 7, 8, 9}}),
                         [](const testing::TestParamInfo<CellCase>& info) {
                           return std::string(info.param.name);
                         });

// --- Worked and confirmed -------------------------------------------------

// With no set, as ever: no colour, no legend, the counts alone; a set
// chosen and taken back leaves the very same window.
TEST_F(SummaryWindowTest, WithoutASetTheTableIsAsEver) {
  StartOnTheLog();
  OpenSummary();
  SummaryWindow& w = Summary();
  vcl::DrawGrid& grid = *w.controls().grid;
  EXPECT_EQ(w.Confirmations(), 0);
  EXPECT_EQ(w.Table().Confirmations, 0);
  for (vcl::CheckBox* box : {w.controls().cardBox, w.controls().lotwBox, w.controls().eqslBox}) {
    EXPECT_FALSE(box->Checked());
    EXPECT_EQ(box->focusPolicy(), Qt::NoFocus);
  }
  EXPECT_EQ(w.controls().cardBox->text(), QString::fromUtf8("紙QSL(&Q)"));
  EXPECT_EQ(w.controls().lotwBox->text(), QStringLiteral("LoTW(&L)"));
  EXPECT_EQ(w.controls().eqslBox->text(), QStringLiteral("eQSL(&E)"));
  for (vcl::Label* legend : {w.controls().notWorkedKey, w.controls().workedKey,
                             w.controls().confirmedKey, w.controls().openingHint}) {
    EXPECT_FALSE(legend->isVisible());
  }
  EXPECT_EQ(w.controls().kindLine->Caption(), S("交信したユーザーの局数"));
  EXPECT_EQ(grid.geometry().bottom(), w.height() - 1);  // the table reaches the bottom
  const QColor plain = grid.palette().color(QPalette::Active, QPalette::Text);
  for (const auto& [cell, drawn] : Drawn(grid)) {
    if (cell.first == 0 || cell.second == 0) continue;
    EXPECT_EQ(w.StateAt(cell.first, cell.second), CellState::kPlain);
    EXPECT_EQ(drawn.text.find('/'), std::string::npos) << drawn.text;
    if (cell != std::pair{grid.Col(), grid.Row()}) {
      EXPECT_EQ(drawn.color, plain);
    }
  }
  const QSize size = w.size();
  const QImage before = grid.grab().toImage();

  w.controls().lotwBox->click();
  ASSERT_EQ(w.Table().Confirmations, kLotwConfirmation);
  EXPECT_NE(w.size(), size);  // fitted to the wider cells and the legend
  w.controls().lotwBox->click();
  ASSERT_EQ(w.Table().Confirmations, 0);
  EXPECT_EQ(w.size(), size);
  EXPECT_EQ(grid.grab().toImage(), before);
  EXPECT_EQ(w.controls().kindLine->Caption(), S("交信したユーザーの局数"));
  EXPECT_FALSE(w.controls().workedKey->isVisible());

  // Shift+Enter opens every contact, as Enter does.
  const auto [col, row] = Cell(w.Table(), "7 MHz", "CW");
  grid.setCurrentIndex(grid.model()->index(row - 1, col - 1));
  QTest::keyClick(&grid, Qt::Key_Return, Qt::ShiftModifier);
  ASSERT_TRUE(ContactList().Visible());
  EXPECT_EQ(ContactList().Records(), (Records{1, 6, 9}));
  EXPECT_EQ(ContactList().ListConditions().Confirmations, 0);
}

struct ConfirmedCase {
  const char* name;
  const char* boxes;  // the access keys pressed: "Q" card, "L" LoTW, "E" eQSL
  uint16_t confirmations;
  // "worked / confirmed" by hand, rows 7, 14, 144 MHz and any band, columns
  // CW, FT8, SSB and any mode (UTF-8 = ASCII here).
  const char* stations[4][4];
  const char* contacts[4][4];
};

class ConfirmedCellsTest : public SummaryWindowTest,
                           public testing::WithParamInterface<ConfirmedCase> {};

TEST_P(ConfirmedCellsTest, EachCellShowsWorkedAndConfirmedInItsStatesColours) {
  const ConfirmedCase& c = GetParam();
  StartOnTheLog();
  OpenSummary();
  SummaryWindow& w = Summary();
  vcl::DrawGrid& grid = *w.controls().grid;
  RecordingSink sink;
  sink.bar = TheSession().Progress;
  TheSession().Progress = &sink;
  PressBoxes(c.boxes, c.confirmations);
  TheSession().Progress = sink.bar;
  EXPECT_EQ(w.Confirmations(), c.confirmations);
  EXPECT_EQ(sink.shows, static_cast<int>(std::string(c.boxes).size()));  // a count per box
  EXPECT_EQ(sink.last, 12 + 9);
  EXPECT_FALSE(Main().controls().progressBar->Visible());
  EXPECT_EQ(w.controls().cardBox->Checked(), (c.confirmations & kCardConfirmation) != 0);
  EXPECT_EQ(w.controls().lotwBox->Checked(), (c.confirmations & kLotwConfirmation) != 0);
  EXPECT_EQ(w.controls().eqslBox->Checked(), (c.confirmations & kEqslConfirmation) != 0);
  EXPECT_EQ(TheSession().Confirmations, 0);  // the main window's set stays
  for (vcl::Label* legend : {w.controls().notWorkedKey, w.controls().workedKey,
                             w.controls().confirmedKey, w.controls().openingHint}) {
    EXPECT_TRUE(legend->isVisible());
    EXPECT_LE(legend->geometry().right(), w.width()) << legend->Name();  // fitted: all in view
    EXPECT_GT(legend->geometry().top(), grid.geometry().bottom());
  }
  EXPECT_EQ(w.controls().openingHint->Caption(),
            S("Shift+Enter・Shift+ダブルクリック：確認済みの交信の一覧"));
  EXPECT_FALSE(grid.horizontalScrollBar()->isVisible());
  EXPECT_FALSE(grid.verticalScrollBar()->isVisible());

  for (AwardKind kind : {AwardKind::kStation, AwardKind::kContact}) {
    SCOPED_TRACE(kind == AwardKind::kStation ? "station" : "contact");
    QTest::keyClick(&grid, kind == AwardKind::kStation ? Qt::Key_1 : Qt::Key_2);
    EXPECT_EQ(w.controls().kindLine->Caption(), kind == AwardKind::kStation
                                                    ? S("交信したユーザーの局数 / うち確認済み")
                                                    : S("ユーザーとの交信の数 / うち確認済み"));
    const auto drawn = Drawn(grid);
    const QImage picture = grid.grab().toImage();
    EXPECT_EQ(drawn.at({1, 0}).text, "CW");
    EXPECT_EQ(drawn.at({0, 4}).text, S("全バンド"));
    for (int b = 0; b < 4; ++b) {
      for (int m = 0; m < 4; ++m) {
        SCOPED_TRACE("band " + std::to_string(b) + " mode " + std::to_string(m));
        const std::string text = (kind == AwardKind::kStation ? c.stations : c.contacts)[b][m];
        ASSERT_EQ(drawn.at({m + 1, b + 1}).text, text);
        const CellState state = text.rfind("0 / ", 0) == 0 ? CellState::kNotWorked
                                : text.ends_with(" / 0")   ? CellState::kWorked
                                                           : CellState::kConfirmed;
        EXPECT_EQ(w.StateAt(m + 1, b + 1), state);
        EXPECT_EQ(Background(grid, picture, m + 1, b + 1),
                  SummaryWindow::ColoursOf(state).background);
        EXPECT_EQ(drawn.at({m + 1, b + 1}).color, SummaryWindow::ColoursOf(state).text);
      }
    }
    // The copy is the cell as shown.
    grid.setCurrentIndex(grid.model()->index(0, 0));  // 7 MHz CW
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(
        QGuiApplication::clipboard()->text(),
        QStringLiteral("7 MHz\t") +
            QString::fromLatin1((kind == AwardKind::kStation ? c.stations : c.contacts)[0][0]));
  }
  // The legend's keys are the cells' colours.
  const struct {
    vcl::Label* key;
    CellState state;
    const char* caption;
  } keys[] = {{w.controls().notWorkedKey, CellState::kNotWorked, "未交信"},
              {w.controls().workedKey, CellState::kWorked, "交信済み・未確認"},
              {w.controls().confirmedKey, CellState::kConfirmed, "確認済み"}};
  for (const auto& k : keys) {
    EXPECT_EQ(k.key->Caption(), S(k.caption));
    const QImage key = k.key->grab().toImage();
    EXPECT_EQ(key.pixelColor(3, key.height() / 2), SummaryWindow::ColoursOf(k.state).background);
  }
}

// Hand counts of the fixture's listed contacts.  LoTW: records 2 (7 MHz
// SSB) and 6 (7 MHz CW).  Card or eQSL: records 1 (7 MHz CW), 4 (14 MHz
// CW), 7 (144 MHz, in no column) and 8 (no band, FT8).
INSTANTIATE_TEST_SUITE_P(Sets, ConfirmedCellsTest,
                         testing::Values(ConfirmedCase{"Lotw",
                                                       "L",
                                                       kLotwConfirmation,
                                                       {{"2 / 1", "0 / 0", "1 / 1", "3 / 2"},
                                                        {"1 / 0", "1 / 0", "0 / 0", "2 / 0"},
                                                        {"0 / 0", "0 / 0", "0 / 0", "1 / 0"},
                                                        {"2 / 1", "2 / 0", "1 / 1", "5 / 2"}},
                                                       {{"3 / 1", "0 / 0", "1 / 1", "4 / 2"},
                                                        {"1 / 0", "1 / 0", "0 / 0", "2 / 0"},
                                                        {"0 / 0", "0 / 0", "0 / 0", "1 / 0"},
                                                        {"4 / 1", "2 / 0", "1 / 1", "8 / 2"}}},
                                         ConfirmedCase{"CardOrEqsl",
                                                       "QE",
                                                       kCardConfirmation | kEqslConfirmation,
                                                       {{"2 / 1", "0 / 0", "1 / 0", "3 / 1"},
                                                        {"1 / 1", "1 / 0", "0 / 0", "2 / 1"},
                                                        {"0 / 0", "0 / 0", "0 / 0", "1 / 1"},
                                                        {"2 / 1", "2 / 1", "1 / 0", "5 / 3"}},
                                                       {{"3 / 1", "0 / 0", "1 / 0", "4 / 1"},
                                                        {"1 / 1", "1 / 0", "0 / 0", "2 / 1"},
                                                        {"0 / 0", "0 / 0", "0 / 0", "1 / 1"},
                                                        {"4 / 2", "2 / 1", "1 / 0", "8 / 4"}}}),
                         [](const testing::TestParamInfo<ConfirmedCase>& info) {
                           return std::string(info.param.name);
                         });

struct OpenCase {
  const char* name;
  uint16_t confirmations;
  std::string band, mode;  // "" for any
  Records worked, confirmed;
};

class ConfirmedOpenTest : public SummaryWindowTest, public testing::WithParamInterface<OpenCase> {};

// Enter and a double click list the cell's contacts, with Shift its
// confirmed ones.
TEST_P(ConfirmedOpenTest, ShiftListsTheConfirmedContacts) {
  const OpenCase& c = GetParam();
  StartOnTheLog();
  OpenSummary();
  SummaryWindow& w = Summary();
  vcl::DrawGrid& grid = *w.controls().grid;
  w.SetConfirmations(c.confirmations);
  const auto [col, row] = Cell(w.Table(), c.band, c.mode);
  const QModelIndex index = grid.model()->index(row - 1, col - 1);
  ASSERT_EQ(w.Table().At(row - 1, col - 1).ConfirmedContact,
            static_cast<int32_t>(c.confirmed.size()));

  for (bool enter : {true, false}) {
    for (bool shift : {false, true}) {
      SCOPED_TRACE(std::string(shift ? "Shift+" : "") + (enter ? "Enter" : "double click"));
      ContactList().Close();
      seam.shown.clear();
      const Qt::KeyboardModifiers mods = shift ? Qt::ShiftModifier : Qt::NoModifier;
      if (enter) {
        grid.setCurrentIndex(index);
        QTest::keyClick(&grid, Qt::Key_Return, mods);
      } else {
        const QPoint at = grid.visualRect(index).center();
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, mods, at);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, at, grid.viewport()->mapToGlobal(at),
                        Qt::LeftButton, Qt::LeftButton, mods);
        QApplication::sendEvent(grid.viewport(), &dbl);
        QTest::mouseRelease(grid.viewport(), Qt::LeftButton, mods, at);
      }
      const Records& expected = shift ? c.confirmed : c.worked;
      if (expected.empty()) {
        ASSERT_EQ(seam.Messages().size(), 1u);
        EXPECT_EQ(seam.Messages()[0].text, S("該当データは見つかりません！"));
        EXPECT_FALSE(ContactList().Visible());
        continue;
      }
      ASSERT_TRUE(ContactList().Visible());
      EXPECT_EQ(ContactList().Records(), expected);
      EXPECT_EQ(ContactList().ListConditions().Confirmations, shift ? c.confirmations : 0);
      EXPECT_TRUE(seam.shown.empty());
    }
  }
}

// The cell's menu (the right button, the menu key) offers both lists; it
// is there only with a set.
TEST_F(SummaryWindowTest, CellMenuOpensEitherList) {
  StartOnTheLog();
  OpenSummary();
  SummaryWindow& w = Summary();
  vcl::DrawGrid& grid = *w.controls().grid;
  QMenu& menu = *w.controls().cellMenu;
  ASSERT_EQ(menu.actions().size(), 2);
  EXPECT_EQ(menu.actions()[0]->text(), QString::fromUtf8("交信の一覧(&W)"));
  EXPECT_EQ(menu.actions()[1]->text(), QString::fromUtf8("確認済みの交信の一覧(&C)"));
  const auto [col, row] = Cell(w.Table(), "7 MHz", "CW");
  const QPoint at = grid.visualRect(grid.model()->index(row - 1, col - 1)).center();
  auto right_click = [&] {
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid.viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid.viewport(), &event);
  };
  right_click();
  EXPECT_FALSE(menu.isVisible());  // no set: no menu
  EXPECT_EQ(grid.Row(), 1);

  w.SetConfirmations(kLotwConfirmation);
  grid.setCurrentIndex(grid.model()->index(1, 1));  // elsewhere: the click names the cell
  for (const auto& [key, records] :
       {std::pair{Qt::Key_C, Records{6}}, std::pair{Qt::Key_W, Records{1, 6, 9}}}) {
    ContactList().Close();
    right_click();
    ASSERT_TRUE(vcl::WaitUntil([&] { return menu.isVisible(); }));
    EXPECT_EQ(grid.Col(), col);
    EXPECT_EQ(grid.Row(), row);
    QTest::keyClick(&menu, key);
    ASSERT_TRUE(vcl::WaitUntil([&] { return ContactList().Visible(); }));
    EXPECT_EQ(ContactList().Records(), records);
  }
  // The menu key: the current cell's menu.
  ContactList().Close();
  grid.setCurrentIndex(grid.model()->index(3, 3));  // the corner
  QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(0, 0), grid.mapToGlobal(QPoint(0, 0)));
  QApplication::sendEvent(&grid, &key);
  ASSERT_TRUE(vcl::WaitUntil([&] { return menu.isVisible(); }));
  QTest::keyClick(&menu, Qt::Key_C);
  ASSERT_TRUE(vcl::WaitUntil([&] { return ContactList().Visible(); }));
  EXPECT_EQ(ContactList().Records(), (Records{2, 6}));
}

INSTANTIATE_TEST_SUITE_P(
    Cells, ConfirmedOpenTest,
    testing::Values(
        OpenCase{"LotwSevenCw", kLotwConfirmation, "7 MHz", "CW", {1, 6, 9}, {6}},
        OpenCase{"LotwCorner", kLotwConfirmation, "", "", {1, 2, 4, 5, 6, 7, 8, 9}, {2, 6}},
        OpenCase{"LotwNoneConfirmed", kLotwConfirmation, "14 MHz", "FT8", {5}, {}},
        OpenCase{
            "CardOrEqslAnyBandFt8", kCardConfirmation | kEqslConfirmation, "", "FT8", {5, 8}, {8}},
        OpenCase{"AnyOneFortyFourAnyMode", kAnyConfirmation, "144 MHz", "", {7}, {7}}),
    [](const testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

// Each showing starts from the main window's set; the window's own choice
// is its own.
TEST_F(SummaryWindowTest, StartsFromTheMainWindowsSet) {
  StartOnTheLog();
  TheSession().Confirmations = kEqslConfirmation;
  OpenSummary();
  SummaryWindow& w = Summary();
  EXPECT_TRUE(w.controls().eqslBox->Checked());
  EXPECT_FALSE(w.controls().cardBox->Checked());
  EXPECT_EQ(w.Table().Confirmations, kEqslConfirmation);
  EXPECT_EQ(w.CellText(4, 4), "5 / 2");  // JA1AAA (record 4), JA2AAB (record 8)
  PressBoxes("Q", kEqslConfirmation | kCardConfirmation);
  EXPECT_EQ(w.CellText(4, 4), "5 / 3");  // and JA4AAD (record 7)
  EXPECT_EQ(TheSession().Confirmations, kEqslConfirmation);
  PressBoxes("QE", 0);
  EXPECT_EQ(w.CellText(4, 4), "5");
  w.Close();
  ShowMain();
  OpenSummary();
  EXPECT_EQ(w.Table().Confirmations, kEqslConfirmation);
  EXPECT_TRUE(w.controls().eqslBox->Checked());
}

// Each state's text stands out of its background, and the three
// backgrounds differ in lightness, which every kind of colour blindness
// keeps.
TEST(SummaryColoursTest, LegibleAndApartInLightness) {
  auto luminance = [](const QColor& c) {
    auto linear = [](double v) {
      return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
  };
  auto contrast = [&](const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
  };
  const CellState states[] = {CellState::kNotWorked, CellState::kWorked, CellState::kConfirmed};
  for (CellState s : states) {
    const SummaryWindow::StateColours c = SummaryWindow::ColoursOf(s);
    EXPECT_GE(contrast(c.text, c.background), 4.5) << static_cast<int>(s);
  }
  for (size_t i = 0; i < std::size(states); ++i) {
    for (size_t j = i + 1; j < std::size(states); ++j) {
      EXPECT_GE(contrast(SummaryWindow::ColoursOf(states[i]).background,
                         SummaryWindow::ColoursOf(states[j]).background),
                1.5)
          << i << " " << j;
    }
  }
  EXPECT_FALSE(SummaryWindow::ColoursOf(CellState::kPlain).background.isValid());
}

// A logger's export imported again goes to the same copy, often with as
// many records: opened again, the summary counts afresh when it is next
// shown, though the name and the count are those it counted.
TEST_F(SummaryWindowTest, CountsAgainWhenTheLogOpenedIsTheSameNameWrittenAgain) {
  StartOnTheLog();
  OpenSummary();
  ASSERT_GT(Summary().Table().Cells.back().Station, 0);
  const std::string log = dir.File("summary.mst");
  std::vector<testsupport::QsoTexts> unlisted(
      9, {.call = "JR9ZZZ", .date = "24/03/05", .time = "12:00", .freq = "7.025", .mode = "CW"});
  ASSERT_TRUE(testsupport::WriteLog(log, unlisted, /*replace=*/true).ok());
  ShowMain();
  seam.ChooseFile(log);
  Main().controls().openLogButton->click();
  ASSERT_EQ(int32_t{TheSession().LogBlock.RecordCount}, 9);
  Summary().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Summary()));
  EXPECT_EQ(Summary().Table().Cells.back().Station, 0);
  EXPECT_EQ(Summary().Table().Cells.back().Contact, 0);
}

TEST_F(SummaryWindowTest, EmptyCellSaysNothingIsFound) {
  StartOnTheLog();
  OpenSummary();
  SummaryWindow& w = Summary();
  w.controls().grid->setCurrentIndex(w.controls().grid->model()->index(2, 0));  // 144 MHz, CW
  ASSERT_EQ(w.Table().At(2, 0).Contact, 0);
  QTest::keyClick(w.controls().grid, Qt::Key_Enter);
  ASSERT_EQ(seam.Messages().size(), 1u);
  EXPECT_EQ(seam.Messages()[0].text, S("該当データは見つかりません！"));
  EXPECT_FALSE(ContactList().Visible());
}

TEST_F(SummaryWindowTest, MissingViewListsTheUsersNotWorked) {
  StartOnTheLog();
  const std::string ichiran = "10,20,700,300,81,78,58,32,28,53,35,54,32,36,81,176,191,191,10,";
  TheSession().WriteSetting("Config", "Ichiran", ichiran);
  ContactList().LoadGeometry();
  Main().controls().callSignBox->SetText("JA1AAA");
  Main().controls().frequencyBox->SetText("7");
  Main().controls().contactListButton->click();
  ContactListWindow& w = ContactList();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  ASSERT_EQ(w.Records(), (Records{1, 2, 6, 9}));
  const std::string contacts_caption = w.Caption();

  QTest::keyClick(w.controls().grid, Qt::Key_M);
  ASSERT_TRUE(w.ShowingMissing());
  EXPECT_FALSE(Main().controls().progressBar->Visible());
  const int32_t worked = ChooseQuestions(&TheSession().UserListBlock, &TheSession().LogBlock)
                             ->CountAward(AwardKind::kStation, w.ListConditions(), nullptr);
  ASSERT_EQ(worked, 3);  // JA1AAA, JA2AAB, JA5AAE
  EXPECT_EQ(w.Caption(), S(" 未交信のザーネルユーザー一覧（計9局）"));
  EXPECT_TRUE(w.controls().missingGrid->isVisible());
  EXPECT_FALSE(w.controls().grid->isVisible());
  EXPECT_EQ(w.controls().missingGrid->RowCount(), 12 - worked + 1);
  auto cells = Painted(*w.controls().missingGrid);
  EXPECT_EQ(At(cells, 1, 0), "Call");
  EXPECT_EQ(At(cells, 2, 0), "Name");
  std::vector<std::string> calls;
  for (int row = 1; row < w.controls().missingGrid->RowCount(); ++row)
    calls.push_back(At(cells, 1, row));
  std::vector<std::string> expected;
  for (int i : {2, 3, 5, 6, 7, 8, 9, 10, 11}) expected.push_back(UserCall(i));
  EXPECT_EQ(calls, expected);
  EXPECT_EQ(At(cells, 0, 1), "3");  // the user's number
  EXPECT_EQ(At(cells, 2, 1), S("山田"));

  // Back to the contacts, as they were; a new build shows the contacts.
  QTest::keyClick(w.controls().missingGrid, Qt::Key_M);
  EXPECT_FALSE(w.ShowingMissing());
  EXPECT_TRUE(w.controls().grid->isVisible());
  EXPECT_EQ(w.Caption(), contacts_caption);
  QTest::keyClick(w.controls().grid, Qt::Key_M);
  Main().controls().frequencyBox->SetText("");
  Main().controls().contactListButton->click();
  EXPECT_FALSE(w.ShowingMissing());
  EXPECT_EQ(w.Records(), (Records{1, 2, 4, 5, 6, 7, 8, 9}));
  QTest::keyClick(w.controls().grid, Qt::Key_M);
  EXPECT_EQ(w.controls().missingGrid->RowCount(), 12 - 5 + 1);  // the list's new conditions
  program.reset();
  EXPECT_EQ(Setting("Ichiran"), ichiran);
}

TEST_F(SummaryWindowTest, CopyKeyCopiesTheBandAndTheCurrentCount) {
  StartOnTheLog();
  OpenSummary();
  SummaryWindow& w = Summary();
  const struct {
    const char *band, *mode;  // "" for any
    AwardKind kind;
    const char* copied;  // UTF-8
  } cases[] = {
      {"7 MHz", "CW", AwardKind::kStation, "7 MHz\t2"},
      {"7 MHz", "CW", AwardKind::kContact, "7 MHz\t3"},
      {"144 MHz", "FT8", AwardKind::kContact, "144 MHz\t0"},
      {"", "FT8", AwardKind::kContact, "全バンド\t2"},
      {"", "", AwardKind::kStation, "全バンド\t5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.band) + "/" + c.mode);
    QTest::keyClick(w.controls().grid, c.kind == AwardKind::kStation ? Qt::Key_1 : Qt::Key_2);
    const auto [col, row] = Cell(w.Table(), c.band, c.mode);
    w.controls().grid->setCurrentIndex(w.controls().grid->model()->index(row - 1, col - 1));
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(w.controls().grid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8(c.copied));
  }
  EXPECT_TRUE(w.Visible());
  EXPECT_FALSE(ContactList().Visible());  // copying opens no list
}

// --- The settings value "Shukei" --------------------------------------------

struct ShukeiCase {
  const char* name;
  std::string value;  // "<none>": no key at all
  bool applied;       // the value's bounds, else the window fits the table
  int left, top, width, height;
};

class ShukeiTest : public SummaryWindowTest, public testing::WithParamInterface<ShukeiCase> {};

TEST_P(ShukeiTest, ReadAppliedAndKeptForTheNextRun) {
  const ShukeiCase& c = GetParam();
  StartOnTheLog(c.value == "<none>" ? "" : "Shukei=" + c.value + "\n");
  SummaryWindow& w = Summary();
  if (c.applied) {
    EXPECT_EQ(w.Left(), c.left);
    EXPECT_EQ(w.Top(), c.top);
  }
  OpenSummary();
  if (c.applied) {
    // The count keeps the stored size; a table larger than that scrolls.
    EXPECT_EQ(w.OuterWidth(), c.width);
    EXPECT_EQ(w.OuterHeight(), c.height);
    const bool whole_table = c.width >= 400 && c.height >= 250;
    EXPECT_EQ(w.controls().grid->horizontalScrollBar()->isVisible(), !whole_table);
  } else {
    EXPECT_FALSE(w.controls().grid->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(w.controls().grid->verticalScrollBar()->isVisible());
  }
  const int left = w.Left(), top = w.Top(), width = w.OuterWidth(), height = w.OuterHeight();
  program.reset();
  EXPECT_EQ(Setting("Shukei"), StoredGeometry::BoundsText(left, top, width, height));

  // The next run opens the window where and as large as this one left it.
  Start();
  EXPECT_EQ(Summary().Left(), left);
  EXPECT_EQ(Summary().Top(), top);
  EXPECT_EQ(Summary().OuterWidth(), width);
  EXPECT_EQ(Summary().OuterHeight(), height);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShukeiTest,
    testing::Values(
        ShukeiCase{"NoKeyFitsTheTable", "<none>", false, 0, 0, 0, 0},
        ShukeiCase{"EmptyValueFitsTheTable", "", false, 0, 0, 0, 0},
        ShukeiCase{"LeadingBlankFitsTheTable", "\" 10,20,500,300,\"", false, 0, 0, 0, 0},
        // Too small to show anything: not kept for good.
        ShukeiCase{"ZeroFitsTheTable", "0", false, 0, 0, 0, 0},
        ShukeiCase{"WordFitsTheTable", "x", false, 0, 0, 0, 0},
        ShukeiCase{"TinySizeFitsTheTable", "10,10,5,5,", false, 0, 0, 0, 0},
        ShukeiCase{"LeastSize", "10,10,150,110,", true, 10, 10, 150, 110},
        ShukeiCase{"Stored", "10,20,500,300,", true, 10, 20, 500, 300},
        ShukeiCase{"StoredWithoutTheLastComma", "-5,40,450,260", true, -5, 40, 450, 260},
        ShukeiCase{"SmallerThanTheTable", "30,40,200,120,", true, 30, 40, 200, 120}),
    [](const testing::TestParamInfo<ShukeiCase>& info) { return std::string(info.param.name); });

TEST_F(SummaryWindowTest, OperatorsSizeOutlastsTheNextCount) {
  StartOnTheLog();
  OpenSummary();
  Summary().SetOuterBounds(30, 40, 260, 150);
  Summary().Close();
  ShowMain();
  OpenSummary();  // counts again
  EXPECT_EQ(Summary().OuterWidth(), 260);
  EXPECT_EQ(Summary().OuterHeight(), 150);
  program.reset();
  EXPECT_EQ(Setting("Shukei"), "30,40,260,150,");
}

TEST_F(SummaryWindowTest, NeverShownWritesNoGeometry) {
  StartOnTheLog();
  program.reset();
  EXPECT_EQ(Setting("Shukei"), "<absent>");
  EXPECT_NE(Setting("Ichiran"), "<absent>");  // the contact list's, as always
}

// The screenshots, on the demo data.
TEST_F(SummaryWindowTest, ScreenshotsOnTheDemo) {
  importer::DemoFiles files;
  ASSERT_TRUE(importer::WriteDemo(dir.File("demo"), true, &files).ok());
  Settings(files.user_list, files.log, "Call=JA1ZRL\n");
  Start();
  ASSERT_FALSE(program->application().Terminated());
  ShowMain();
  OpenSummary();
  EXPECT_FALSE(vcl::SaveScreenshot(Summary(), "summary-window").empty());
  QTest::keyClick(Summary().controls().grid, Qt::Key_2);
  EXPECT_FALSE(vcl::SaveScreenshot(Summary(), "summary-window-contacts").empty());
  // Worked and confirmed by LoTW, the station award; then the contact
  // award confirmed by any of the three.
  QTest::keyClick(Summary().controls().grid, Qt::Key_1);
  Summary().controls().lotwBox->click();
  ASSERT_EQ(Summary().Table().Confirmations, kLotwConfirmation);
  EXPECT_FALSE(vcl::SaveScreenshot(Summary(), "summary-window-confirmed").empty());
  QTest::keyClick(Summary().controls().grid, Qt::Key_2);
  Summary().controls().cardBox->click();
  Summary().controls().eqslBox->click();
  ASSERT_EQ(Summary().Table().Confirmations, kAnyConfirmation);
  EXPECT_FALSE(vcl::SaveScreenshot(Summary(), "summary-window-confirmed-contacts").empty());
  for (vcl::CheckBox* box :
       {Summary().controls().cardBox, Summary().controls().lotwBox, Summary().controls().eqslBox}) {
    box->click();
  }
  ASSERT_EQ(Summary().Table().Confirmations, 0);
  // 7 MHz CW, then the users not yet worked there.
  const auto [col, row] = Cell(Summary().Table(), "7 MHz", "CW");
  Summary().OpenCell(col, row);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&ContactList()));
  QTest::keyClick(ContactList().controls().grid, Qt::Key_M);
  ASSERT_TRUE(ContactList().ShowingMissing());
  EXPECT_FALSE(vcl::SaveScreenshot(ContactList(), "contact-list-missing").empty());
}

}  // namespace
