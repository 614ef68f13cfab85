// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// The contact list window on Qt's offscreen platform: the real program with
// a user list and logs made by the library's own writer.  Its settings value
// "Ichiran", the list building, the grid's drawing, the wheel, Esc and the
// copy key.
#include "windows/contact_list_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "platform/testing/screenshot.h"
#include "query/conditions.h"
#include "tests/app/app_fixture.h"
#include "tests/support/log_files.h"
#include "windows/certificate_window.h"

namespace {

// One logged contact; texts are CP932.  All but the call sign have a value
// unless given.
struct Qso : testsupport::QsoTexts {
  Qso()
      : testsupport::QsoTexts{.date = "24/03/05",
                              .time = "12:00",
                              .his = "599",
                              .my = "579",
                              .freq = "7.025",
                              .mode = "CW"} {}
};

int readv_calls = 0;

class ListWindowTest : public AppTest {
 protected:
  ListWindowTest() {
    readv_calls = 0;
    Zn().ZNW_readv = [](LogBlock* block, int32_t record, QsoView* view) {
      ++readv_calls;
      return RealZnOps().ZNW_readv(block, record, view);
    };
  }

  std::string WriteQsos(const std::vector<Qso>& qsos, const std::string& name = "list.mst") {
    std::string path = dir.File(name);
    std::vector<testsupport::QsoTexts> texts(qsos.begin(), qsos.end());
    EXPECT_TRUE(testsupport::WriteLog(path, texts, /*replace=*/true).ok());
    return path;
  }

  // A log of `records` contacts in which the records in `listed` (counted
  // from 1) are with listed users and the others are not.
  std::vector<Qso> Log(int records, const std::vector<int>& listed) {
    std::vector<Qso> qsos(records);
    for (int n = 1; n <= records; ++n) qsos[n - 1].call = "JR9ZZZ";
    int user = 0;
    for (int n : listed) qsos[n - 1].call = UserCall(user++ % 12);
    return qsos;
  }

  // The program started on a user list of 12 and these contacts.
  void StartWith(const std::vector<Qso>& qsos, const std::string& extra = "") {
    Settings(MakeUserList(12), WriteQsos(qsos), extra);
    Start();
    ASSERT_FALSE(program->application().Terminated());
    ASSERT_TRUE(seam.shown.empty());
  }

  ContactListWindow& W() { return ContactList(); }
  vcl::DrawGrid& G() { return *ContactList().controls().grid; }

  // Every text a painting of the whole grid drew.
  std::vector<vcl::DrawnText> Paint() {
    std::vector<vcl::DrawnText> trace;
    G().SetTextTrace(&trace);
    G().grab();
    G().SetTextTrace(nullptr);
    return trace;
  }

  void Wheel(int amount) {
    QPoint at(20, 20);
    QWheelEvent e(at, G().viewport()->mapToGlobal(at), QPoint(), QPoint(0, amount), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(G().viewport(), &e);
  }
  void Enter() {
    QEnterEvent e(QPointF(20, 20), QPointF(20, 20), QPointF(20, 20));
    QApplication::sendEvent(&G(), &e);
  }
  void Leave() {
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(&G(), &e);
  }
};

const vcl::DrawnText* Find(const std::vector<vcl::DrawnText>& trace, int col, int row) {
  for (const auto& t : trace) {
    if (t.col == col && t.row == row) return &t;
  }
  return nullptr;
}

// --- The settings value "Ichiran" ------------------------------------------

struct IchiranCase {
  const char* name;
  std::string value;  // "<none>": no key at all
  int left, top, width, height;
  std::vector<int> widths;  // columns 1 to 15
  const char* written;      // the value written back at the end
};

const std::vector<int> kDefaultWidths = {80, 77, 57, 31,  27,  52,  34, 53,
                                         31, 35, 80, 175, 190, 190, 9};
const std::vector<int> kAll64(15, 64);

std::vector<int> Widths(std::vector<int> first) {
  first.resize(15, 64);
  return first;
}

// 14 widths, blanks up to 255 characters, then a 15th width: it is not read.
std::string LongValue() {
  std::string value = "10,20,300,200,11,12,13,14,15,16,17,18,19,20,21,22,23,24,";
  value.resize(255, ' ');
  return value + "99";
}

class IchiranTest : public ListWindowTest, public testing::WithParamInterface<IchiranCase> {};

TEST_P(IchiranTest, ReadAppliedAndWrittenBack) {
  const IchiranCase& c = GetParam();
  StartWith(Log(3, {1}), c.value == "<none>" ? "" : "Ichiran=" + c.value + "\n");
  EXPECT_EQ(W().Left(), c.left);
  EXPECT_EQ(W().Top(), c.top);
  EXPECT_EQ(W().OuterWidth(), c.width);
  EXPECT_EQ(W().OuterHeight(), c.height);
  std::vector<int> widths;
  for (int col = 1; col < 16; ++col) widths.push_back(G().ColWidth(col));
  EXPECT_EQ(widths, c.widths);
  program.reset();
  EXPECT_EQ(Setting("Ichiran"), c.written);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IchiranTest,
    testing::Values(IchiranCase{"NoKey", "<none>", 0, 0, 999, 420, kDefaultWidths,
                                "0,0,999,420,80,77,57,31,27,52,34,53,31,35,80,175,190,190,9,"},
                    IchiranCase{"EmptyValueKeepsTheLayout", "", 325, 547, 435, 163, kAll64,
                                "325,547,435,163,64,64,64,64,64,64,64,64,64,64,64,64,64,64,64,"},
                    IchiranCase{"LeadingBlankKeepsTheLayout", "\" 10,20,300,200,5\"", 325, 547, 435,
                                163, kAll64,
                                "325,547,435,163,64,64,64,64,64,64,64,64,64,64,64,64,64,64,64,"},
                    IchiranCase{"FourNumbers", "10,20,300,200", 10, 20, 300, 200, kAll64,
                                "10,20,300,200,64,64,64,64,64,64,64,64,64,64,64,64,64,64,64,"},
                    IchiranCase{"Blanks", "10 20 300 200", 10, 20, 300, 200, kAll64,
                                "10,20,300,200,64,64,64,64,64,64,64,64,64,64,64,64,64,64,64,"},
                    IchiranCase{"Semicolons", "10;20;300;200", 10, 20, 300, 200, kAll64,
                                "10,20,300,200,64,64,64,64,64,64,64,64,64,64,64,64,64,64,64,"},
                    IchiranCase{"WidthTwoAndBelow", "10,20,300,200,2,1,0,-5,70", 10, 20, 300, 200,
                                Widths({2, 64, 64, 64, 70}),
                                "10,20,300,200,2,64,64,64,70,64,64,64,64,64,64,64,64,64,64,"},
                    // NextNumber ends at the colon; NextWidth passes it with the 20.
                    IchiranCase{"Colon", "10:20,300,200", 10, 0, 0, 0, Widths({300, 200}),
                                "10,0,0,0,300,200,64,64,64,64,64,64,64,64,64,64,64,64,64,"},
                    IchiranCase{"NegativePosition", "-40,-7,500,250,100", -40, -7, 500, 250,
                                Widths({100}),
                                "-40,-7,500,250,100,64,64,64,64,64,64,64,64,64,64,64,64,64,64,"},
                    // Only the first 255 characters are read: the last width lies beyond.
                    IchiranCase{"CutAt255",
                                LongValue(),
                                10,
                                20,
                                300,
                                200,
                                {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 64},
                                "10,20,300,200,11,12,13,14,15,16,17,18,19,20,21,22,23,24,64,"}),
    [](const testing::TestParamInfo<IchiranCase>& info) { return std::string(info.param.name); });

TEST_F(ListWindowTest, RoundTripWritesTheSameNumbers) {
  const char* value = "12,34,777,333,81,78,58,32,28,53,35,54,32,36,81,176,191,191,10,";
  StartWith(Log(3, {1}), std::string("Ichiran=") + value + "\n");
  W().BuildList(DeriveConditions("", ""));  // shown and hidden again: nothing the operator changed
  W().Close();
  program.reset();
  EXPECT_EQ(Setting("Ichiran"), value);
}

TEST_F(ListWindowTest, ChangedGeometryAndWidthsAreWritten) {
  StartWith(Log(3, {1}));
  W().BuildList(DeriveConditions("", ""));
  W().SetOuterBounds(40, 50, 600, 300);
  G().SetColWidth(12, 222);
  G().SetColWidth(0, 99);  // column 0 is not kept
  program.reset();
  EXPECT_EQ(Setting("Ichiran"), "40,50,600,300,80,77,57,31,27,52,34,53,31,35,80,222,190,190,9,");
}

// --- The window and the grid as laid out -----------------------------------

TEST_F(ListWindowTest, LayoutOfWindowAndGrid) {
  StartWith(Log(3, {1}));
  EXPECT_FALSE(W().Visible());
  EXPECT_EQ(W().Caption(), "");
  EXPECT_EQ(W().font().family(), "IPAGothic");
  EXPECT_EQ(W().font().pixelSize(), 12);
  EXPECT_NE(W().minimumSize(), W().maximumSize());  // sizable
  EXPECT_EQ(G().ColCount(), 16);
  EXPECT_EQ(G().RowCount(), 1);
  EXPECT_EQ(G().font(), W().font());
  EXPECT_EQ(G().selectionMode(), QAbstractItemView::ContiguousSelection);
  EXPECT_EQ(G().editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_EQ(G().horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
  EXPECT_EQ(G().verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
  EXPECT_TRUE(G().verticalScrollBar()->hasTracking());
  EXPECT_EQ(W().Records().capacity(), 3u);  // room for the log's records
  W().BuildList(DeriveConditions("", ""));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&W()));
  EXPECT_EQ(G().geometry(), W().rect());  // the grid fills the window
  EXPECT_TRUE(G().hasFocus());
  EXPECT_EQ(G().rowHeight(0), 25);  // 24 and the line
  W().resize(700, 300);
  EXPECT_EQ(G().geometry(), W().rect());
}

TEST_F(ListWindowTest, ColumnsAreSizedByDraggingTheTitleLines) {
  StartWith(Log(3, {1, 2}));
  W().BuildList(DeriveConditions("", ""));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&W()));
  // The line after "Call".
  QWidget* titles = G().horizontalHeader()->viewport();
  const int line = G().horizontalHeader()->sectionViewportPosition(0) + G().ColWidth(1);
  QTest::mousePress(titles, Qt::LeftButton, {}, QPoint(line, 12));
  QTest::mouseMove(titles, QPoint(line + 40, 12));
  QTest::mouseRelease(titles, Qt::LeftButton, {}, QPoint(line + 40, 12));
  EXPECT_EQ(G().ColWidth(1), 120);
  // The line after "No", at the corner's right edge.
  QWidget* corner = G().findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
  ASSERT_NE(corner, nullptr);
  const int before = G().ColWidth(0);
  QTest::mousePress(corner, Qt::LeftButton, {}, QPoint(corner->width() - 1, 12));
  QTest::mouseMove(corner, QPoint(corner->width() + 29, 12));
  QTest::mouseRelease(corner, Qt::LeftButton, {}, QPoint(corner->width() + 29, 12));
  EXPECT_EQ(G().ColWidth(0), before + 30);
  EXPECT_EQ(G().verticalHeader()->width(), before + 31);
  // A click inside the corner selects nothing.
  QTest::mouseClick(corner, Qt::LeftButton, {}, QPoint(3, 12));
  EXPECT_EQ(G().Selection(), (vcl::GridRect{1, 2, 1, 2}));
  program.reset();
  EXPECT_EQ(Setting("Ichiran"), "0,0,999,420,120,77,57,31,27,52,34,53,31,35,80,175,190,190,9,");
}

// --- Building the list -------------------------------------------------------

TEST_F(ListWindowTest, BuildOf120RecordsWith7Listed) {
  StartWith(Log(120, {3, 17, 50, 51, 99, 100, 120}));
  std::vector<int> positions;
  bool busy_and_shown = true;
  QObject::connect(Main().controls().progressBar, &QProgressBar::valueChanged, [&](int value) {
    if (value <= 0) return;
    positions.push_back(value);
    busy_and_shown = busy_and_shown && Main().controls().progressBar->Visible() &&
                     vcl::ScreenCursor() == vcl::Cursor::kHourGlass;
  });
  W().BuildList(DeriveConditions("", ""));
  EXPECT_EQ(positions, (std::vector<int>{50, 100}));  // not moved to its end
  EXPECT_TRUE(busy_and_shown);
  EXPECT_EQ(Main().controls().progressBar->Min(), 1);
  EXPECT_EQ(Main().controls().progressBar->Max(), 120);
  EXPECT_FALSE(Main().controls().progressBar->Visible());
  EXPECT_EQ(vcl::ScreenCursor(), vcl::Cursor::kDefault);

  EXPECT_TRUE(W().Visible());
  EXPECT_EQ(G().RowCount(), 8);
  EXPECT_EQ(W().Records(), (RecordTable{3, 17, 50, 51, 99, 100, 120}));
  EXPECT_EQ(W().Caption(), S(" ザーネルユーザーとの交信一覧（計7件）"));
  EXPECT_EQ(G().ColWidth(0), QFontMetrics(W().font()).horizontalAdvance("120") + 6);
  EXPECT_EQ(G().Row(), 7);  // the last contact is current
  EXPECT_EQ(G().Selection(), (vcl::GridRect{1, 7, 1, 7}));
  EXPECT_EQ(W().CachedRow(), -1);
  EXPECT_TRUE(seam.shown.empty());
}

TEST_F(ListWindowTest, ListButtonBuildsWithTheBoxesConditions) {
  std::vector<Qso> qsos = Log(6, {1, 2, 3, 4, 5});
  qsos[1].freq = "14.025";
  qsos[2].mode = "SSB";
  qsos[3].mode = "CWR";  // agrees with CW over 2 characters only
  StartWith(qsos);
  Main().controls().callSignBox->SetText("JA1AAA");
  Main().controls().frequencyBox->SetText("7");
  Main().controls().modeBox->SetText("cw");  // taken as capitals
  Main().controls().contactListButton->click();
  EXPECT_EQ(W().Records(), (RecordTable{1, 5}));
  EXPECT_EQ(W().Caption(), S(" ザーネルユーザーとの交信一覧（計2件）"));
  EXPECT_FALSE(Main().controls().progressBar->Visible());
  EXPECT_TRUE(W().Visible());
}

TEST_F(ListWindowTest, NothingFoundClosesTheListAndKeepsTheLastOne) {
  StartWith(Log(20, {2, 4, 6}));
  W().BuildList(DeriveConditions("", ""));
  ASSERT_TRUE(W().Visible());
  Paint();
  const int32_t cached = W().CachedRow();
  EXPECT_NE(cached, -1);
  W().BuildList(DeriveConditions("1200", ""));  // no contact on that band
  auto messages = seam.Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, S("該当データは見つかりません！"));
  EXPECT_EQ(messages[0].caption, S("Zarnel ペムリック"));
  EXPECT_EQ(messages[0].icon, vcl::MsgIcon::kExclamation);
  EXPECT_EQ(messages[0].buttons, vcl::MsgButtons::kOk);
  EXPECT_FALSE(W().Visible());
  EXPECT_EQ(G().RowCount(), 4);
  EXPECT_EQ(W().Records(), (RecordTable{2, 4, 6}));
  EXPECT_EQ(W().Caption(), S(" ザーネルユーザーとの交信一覧（計3件）"));
  EXPECT_EQ(W().CachedRow(), cached);
  EXPECT_FALSE(Main().controls().progressBar->Visible());
  EXPECT_EQ(vcl::ScreenCursor(), vcl::Cursor::kDefault);
  // The next build with matches shows it again, with its new list.
  W().BuildList(DeriveConditions("", "CW"));
  EXPECT_TRUE(W().Visible());
  EXPECT_EQ(G().Row(), 3);
}

TEST_F(ListWindowTest, BuildWhileShowingReplacesTheListInPlace) {
  std::vector<Qso> qsos = Log(30, {1, 5, 9, 13, 17, 21, 25, 29});
  for (int n : {5, 13, 21}) qsos[n - 1].mode = "SSB";
  StartWith(qsos);
  W().BuildList(DeriveConditions("", ""));
  G().SetRow(2);
  Paint();
  W().BuildList(DeriveConditions("", "SSB"));
  EXPECT_EQ(G().RowCount(), 4);
  EXPECT_EQ(G().Row(), 3);
  EXPECT_EQ(W().CachedRow(), -1);  // read afresh
  auto trace = Paint();
  ASSERT_NE(Find(trace, 0, 3), nullptr);
  EXPECT_EQ(Find(trace, 0, 3)->text, "21");
  EXPECT_EQ(Find(trace, 0, 4), nullptr);  // no rows of the old list
}

TEST_F(ListWindowTest, ColumnZeroIsAsWideAsTheRecordCount) {
  StartWith(Log(12345, {12345}));
  W().BuildList(DeriveConditions("", ""));
  EXPECT_EQ(G().RowCount(), 2);
  EXPECT_EQ(G().ColWidth(0), QFontMetrics(W().font()).horizontalAdvance("12345") + 6);
}

TEST_F(ListWindowTest, LargerLogOpenedLaterIsListedWhole) {
  StartWith(Log(4, {1}));
  EXPECT_EQ(W().Records().capacity(), 4u);
  std::vector<int> listed;
  for (int n = 1; n <= 300; n += 2) listed.push_back(n);
  seam.ChooseFile(WriteQsos(Log(300, listed), "big.mst"));
  Main().controls().openLogButton->click();
  ASSERT_EQ(int32_t{TheSession().LogBlock.RecordCount}, 300);  // a copy: the field is not aligned
  W().BuildList(DeriveConditions("", ""));
  EXPECT_EQ(W().Records().size(), 150u);
  EXPECT_EQ(W().Records().back(), 299);
  EXPECT_EQ(G().RowCount(), 151);
}

// --- Drawing -----------------------------------------------------------------

TEST_F(ListWindowTest, TitleRowTextsAndAlignment) {
  StartWith(Log(3, {1}));
  W().SetOuterBounds(0, 0, 2000, 200);  // every column in view
  W().BuildList(DeriveConditions("", ""));
  auto trace = Paint();
  const char* titles[] = {"No",     "Call",      "Date",      "Time", "His", "My",
                          "Freq",   "Mode",      "Code",      "G･L",  "QSL", "Name",
                          "ＱＴＨ", "Remarks１", "Remarks２", "DC12"};
  for (int col = 0; col < 16; ++col) {
    SCOPED_TRACE(col);
    const vcl::DrawnText* t = Find(trace, col, 0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->text, S(titles[col]));
    // The cell: the section without its line (column 0 is the corner).
    QRect cell = col == 0 ? QRect(0, 0, G().ColWidth(0), 24)
                          : QRect(G().horizontalHeader()->sectionViewportPosition(col - 1), 0,
                                  G().ColWidth(col), 24);
    if (col < 15) {
      EXPECT_EQ(t->format, 37u);
      EXPECT_EQ(t->rect, cell);
    } else {
      EXPECT_EQ(t->format, 2084u);
      EXPECT_EQ(t->rect, cell.adjusted(2, 0, 0, 0));
    }
  }
  EXPECT_EQ(S("G･L"), "G\xA5L");  // the half-width middle dot
}

TEST_F(ListWindowTest, ContactRowCellsComeFromTheLog) {
  std::vector<Qso> qsos = Log(5, {2, 4});
  Qso& q = qsos[3];
  q.date = "23/12/31", q.time = "23:59", q.his = "59", q.my = "55", q.freq = "1295.0";
  q.mode = "FM", q.code = "1001", q.grid_loc = "PM95", q.qsl = "J", q.name = S("佐藤 & 鈴木");
  q.qth = S("東京都"), q.remarks1 = S("移動"), q.remarks2 = "R2", q.flags = (1 << 3) | (1 << 5);
  StartWith(qsos);
  W().SetOuterBounds(0, 0, 2000, 200);
  W().BuildList(DeriveConditions("", ""));
  auto trace = Paint();
  const std::vector<std::string> fields = {
      UserCall(1), "23/12/31", "23:59",          "59",        "55",      "1295.0", "FM",  "1001",
      "PM95",      "J",        S("佐藤 & 鈴木"), S("東京都"), S("移動"), "R2",     "D 1 "};
  const int row = 2;
  const int y = G().rowViewportPosition(row - 1);
  const vcl::DrawnText* number = Find(trace, 0, row);
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->text, "4");
  EXPECT_EQ(number->format, 37u);
  EXPECT_EQ(number->rect, QRect(0, y, G().ColWidth(0), 24));
  for (int col = 1; col < 16; ++col) {
    SCOPED_TRACE(col);
    const vcl::DrawnText* t = Find(trace, col, row);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->text, fields[col - 1]);
    EXPECT_EQ(t->format, 2084u);  // an ampersand is a character
    const int x = G().columnViewportPosition(col - 1);
    EXPECT_EQ(t->rect, QRect(x + 2, y, G().ColWidth(col) - 2, 24));
  }
  // Row 2 is current: drawn in the selection's text colour.
  EXPECT_EQ(Find(trace, 1, 2)->color, G().palette().color(QPalette::HighlightedText));
  EXPECT_EQ(Find(trace, 2, 2)->color, G().palette().color(QPalette::Text));
  EXPECT_EQ(Find(trace, 2, 1)->text, "24/03/05");
}

TEST_F(ListWindowTest, OneReadPerVisibleRowAndNoneForTheCachedRow) {
  std::vector<int> listed;
  for (int n = 1; n <= 400; ++n) listed.push_back(n);
  StartWith(Log(400, listed));
  W().BuildList(DeriveConditions("", ""));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&W()));
  QWidget* cells = G().viewport();
  const int first = G().rowAt(0);
  const int last = G().rowAt(cells->height() - 1);
  ASSERT_GE(first, 0);
  ASSERT_GT(last, first);
  const int visible = last - first + 1;

  readv_calls = 0;
  cells->grab();
  EXPECT_EQ(readv_calls, visible);
  // One cell of the row drawn last, repainted on its own: no read.
  readv_calls = 0;
  cells->grab(G().visualRect(G().model()->index(last, 3)));
  EXPECT_EQ(readv_calls, 0);
  // The fixed column and row cost no read.
  readv_calls = 0;
  G().verticalHeader()->grab();
  G().horizontalHeader()->grab();
  EXPECT_EQ(readv_calls, 0);
  // Scrolling by the thumb to the middle reads the rows now in view only.
  readv_calls = 0;
  G().verticalScrollBar()->setValue(200);
  cells->grab();
  EXPECT_EQ(readv_calls, visible);
  EXPECT_EQ(G().rowAt(0), 200);
}

// Opening a log while the list shows: the rows keep their record numbers
// and are read from the log now open, the row read last too, however the
// grid repaints (all of it, or one cell of that row).
TEST_F(ListWindowTest, RowsAreReadFromTheLogOpenedMeanwhile) {
  StartWith(Log(6, {2, 4, 6}));
  W().BuildList(DeriveConditions("", ""));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&W()));
  Paint();
  const int cached = W().CachedRow();
  ASSERT_GT(cached, 0);
  std::vector<Qso> other = Log(6, {2, 4, 6});
  for (Qso& q : other) q.date = "99/12/31";
  seam.ChooseFile(WriteQsos(other, "other.mst"));
  Main().controls().openLogButton->click();

  std::vector<vcl::DrawnText> trace;
  G().SetTextTrace(&trace);
  // Grid row and column n are the model's n - 1 (the fixed ones are headers).
  G().viewport()->grab(G().visualRect(G().model()->index(cached - 1, 1)));
  G().SetTextTrace(nullptr);
  const vcl::DrawnText* date = Find(trace, 2, cached);
  ASSERT_NE(date, nullptr);
  EXPECT_EQ(date->text, "99/12/31");
  auto whole = Paint();
  for (int row = 1; row <= 3; ++row) {
    ASSERT_NE(Find(whole, 2, row), nullptr);
    EXPECT_EQ(Find(whole, 2, row)->text, "99/12/31") << row;
  }
}

// The users not yet worked are those of the user list open: another list
// opened meanwhile is the one the view shows, at once when it is showing and
// at the next switch otherwise.
TEST_F(ListWindowTest, MissingViewFollowsTheUserListOpenedMeanwhile) {
  StartWith(Log(6, {2, 4, 6}));  // users 0, 1 and 2 of 12 worked
  W().BuildList(DeriveConditions("", ""));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&W()));
  QTest::keyClick(W().controls().grid, Qt::Key_M);
  ASSERT_TRUE(W().ShowingMissing());
  ASSERT_EQ(W().controls().missingGrid->RowCount(), 12 - 3 + 1);
  QTest::keyClick(W().controls().missingGrid, Qt::Key_M);
  ASSERT_FALSE(W().ShowingMissing());

  seam.ChooseFile(MakeUserList(5, "five"));
  Main().controls().openUserListButton->click();
  ASSERT_EQ(TheSession().UserListBlock.UserCount, 5);
  QTest::keyClick(W().controls().grid, Qt::Key_M);
  ASSERT_TRUE(W().ShowingMissing());
  EXPECT_EQ(W().controls().missingGrid->RowCount(), 5 - 3 + 1);
  EXPECT_EQ(W().Caption(), S(" 未交信のザーネルユーザー一覧（計") + "2" + S("局）"));

  seam.ChooseFile(MakeUserList(8, "eight"));
  Main().controls().openUserListButton->click();
  ASSERT_EQ(TheSession().UserListBlock.UserCount, 8);
  EXPECT_TRUE(W().ShowingMissing());
  EXPECT_EQ(W().controls().missingGrid->RowCount(), 8 - 3 + 1);
  EXPECT_EQ(W().Caption(), S(" 未交信のザーネルユーザー一覧（計") + "5" + S("局）"));
}

// Asked for confirmations, the list holds only the contacts that carry one
// of them, the users view those without such a contact, and both captions
// name what was asked.
TEST_F(ListWindowTest, ConfirmedContactsAndTheUsersWithoutOne) {
  std::vector<Qso> qsos = Log(6, {2, 4, 6});  // users 0, 1 and 2 of 12
  qsos[1].flags = ZN_FLAG_LOTW;
  qsos[3].flags = ZN_FLAG_CARD | ZN_FLAG_DIRECT;
  qsos[5].flags = ZN_FLAG_EQSL;
  StartWith(qsos);
  W().BuildList(DeriveConditions("", "", kLotwConfirmation | kEqslConfirmation));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&W()));
  EXPECT_EQ(W().Records(), (RecordTable{2, 6}));
  EXPECT_EQ(W().Caption(), S(" ザーネルユーザーとの交信一覧（計2件・LoTW/eQSL確認済み）"));
  QTest::keyClick(W().controls().grid, Qt::Key_M);
  ASSERT_TRUE(W().ShowingMissing());
  EXPECT_EQ(W().controls().missingGrid->RowCount(), 12 - 2 + 1);
  EXPECT_EQ(W().Caption(), S(" 未交信のザーネルユーザー一覧（計10局・LoTW/eQSL未確認）"));
  vcl::SaveScreenshot(W(), "contact_list_missing_confirmed");
  QTest::keyClick(W().controls().missingGrid, Qt::Key_M);
  W().BuildList(DeriveConditions("", ""));
  EXPECT_EQ(W().Caption(), S(" ザーネルユーザーとの交信一覧（計3件）"));
}

TEST_F(ListWindowTest, UnreadableRecordShowsItsNumberAndEmptyFields) {
  std::vector<int> listed;
  for (int n = 1; n <= 10; ++n) listed.push_back(n);
  StartWith(Log(10, listed));
  W().BuildList(DeriveConditions("", ""));
  // A shorter log opened under the list: rows 5 on name records it does
  // not have.
  seam.ChooseFile(WriteQsos(Log(4, {1, 2, 3, 4}), "short.mst"));
  Main().controls().openLogButton->click();
  auto trace = Paint();
  EXPECT_EQ(Find(trace, 0, 5)->text, "5");
  EXPECT_EQ(Find(trace, 1, 5)->text, "");
  EXPECT_EQ(Find(trace, 2, 5)->text, "");
  EXPECT_EQ(Find(trace, 1, 4)->text, UserCall(3));
}

TEST_F(ListWindowTest, LongTextsAreCutAtTheCellEdge) {
  std::vector<Qso> qsos = Log(2, {1, 2});
  qsos[0].his = "599599599599599599";  // far wider than the 31 pixels of "His"
  qsos[0].my = "";
  StartWith(qsos);
  W().BuildList(DeriveConditions("", ""));
  G().SetRow(2);  // row 1 in the window colour
  QImage image = G().viewport()->grab().toImage();
  const int y = G().rowViewportPosition(0);
  const int his_right = G().columnViewportPosition(3) + G().ColWidth(4);
  const int my_left = G().columnViewportPosition(4);
  auto ink = [&](int x0, int x1) {
    int dark = 0;
    for (int x = x0; x < x1; ++x) {
      for (int yy = y; yy < y + 24; ++yy) {
        if (qGray(image.pixel(x, yy)) < 128) ++dark;
      }
    }
    return dark;
  };
  EXPECT_GT(ink(G().columnViewportPosition(3) + 2, his_right), 20);
  EXPECT_EQ(ink(my_left, my_left + G().ColWidth(5)), 0);  // nothing spills into "My"
}

// --- Keys and wheel ----------------------------------------------------------

TEST_F(ListWindowTest, WheelMovesOneRowWhileThePointerIsOverTheGrid) {
  StartWith(Log(10, {1, 2, 3, 4, 5}));
  W().BuildList(DeriveConditions("", ""));
  ASSERT_EQ(G().Row(), 5);
  Wheel(-120);  // pointer outside the grid: nothing
  EXPECT_EQ(G().Row(), 5);
  Enter();
  EXPECT_TRUE(W().PointerOverGrid());
  Wheel(-120);  // backward on the last row: it stays
  EXPECT_EQ(G().Row(), 5);
  Wheel(120);
  EXPECT_EQ(G().Row(), 4);
  Wheel(960);  // any amount moves one row
  EXPECT_EQ(G().Row(), 3);
  Wheel(120);
  Wheel(120);
  Wheel(120);  // forward on row 1: it stays
  EXPECT_EQ(G().Row(), 1);
  G().setCurrentIndex(G().model()->index(0, 6));
  Wheel(-1);
  EXPECT_EQ(G().Row(), 2);
  EXPECT_EQ(G().Col(), 7);  // in the present column
  EXPECT_EQ(G().Selection(), (vcl::GridRect{7, 2, 7, 2}));
  Leave();
  EXPECT_FALSE(W().PointerOverGrid());
  Wheel(-120);
  EXPECT_EQ(G().Row(), 2);
  // Over the title row or the scroll bar the wheel is the grid's too.
  Enter();
  QPoint at(30, 5);
  QWheelEvent e(at, at, QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                false);
  QApplication::sendEvent(G().horizontalHeader()->viewport(), &e);
  EXPECT_EQ(G().Row(), 3);
  QApplication::sendEvent(G().verticalScrollBar(), &e);
  EXPECT_EQ(G().Row(), 4);
}

TEST_F(ListWindowTest, WheelScrollsTheCurrentRowIntoView) {
  std::vector<int> listed;
  for (int n = 1; n <= 200; ++n) listed.push_back(n);
  StartWith(Log(200, listed));
  W().BuildList(DeriveConditions("", ""));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&W()));
  EXPECT_GT(G().rowAt(0), 0);  // the last row was scrolled into view
  const int top = G().rowAt(0);
  Enter();
  for (int i = 0; i < 200; ++i) Wheel(120);
  EXPECT_EQ(G().Row(), 1);
  EXPECT_EQ(G().rowAt(0), 0);
  EXPECT_LT(G().rowAt(0), top);
}

TEST_F(ListWindowTest, EscHidesTheWindowAndTheListButtonBringsItBack) {
  StartWith(Log(10, {1, 2, 3}));
  W().BuildList(DeriveConditions("", ""));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&W()));
  QTest::keyClick(&G(), Qt::Key_A);  // other keys are the grid's
  EXPECT_TRUE(W().Visible());
  QTest::keyClick(&G(), Qt::Key_Down);
  QTest::keyClick(&G(), Qt::Key_Escape);
  EXPECT_FALSE(W().Visible());
  Main().controls().callSignBox->SetText("JA1AAA");
  Main().controls().contactListButton->click();
  EXPECT_TRUE(W().Visible());
  EXPECT_EQ(G().Row(), 3);
}

TEST_F(ListWindowTest, CopyKeyCopiesTheSelectedRangeAsTabbedText) {
  std::vector<Qso> qsos = Log(6, {2, 3, 5});
  qsos[2].name = S("山田\t太郎");
  qsos[4].name = S("ｶﾀｶﾅ");
  StartWith(qsos);
  W().BuildList(DeriveConditions("", ""));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&W()));
  QAbstractItemModel* m = G().model();
  G().selectionModel()->setCurrentIndex(m->index(1, 9), QItemSelectionModel::NoUpdate);
  G().selectionModel()->select(QItemSelection(m->index(1, 9), m->index(2, 11)),
                               QItemSelectionModel::ClearAndSelect);
  EXPECT_EQ(G().Selection(), (vcl::GridRect{10, 2, 12, 3}));
  const int32_t cached = W().CachedRow();
  readv_calls = 0;
  QTest::keyClick(&G(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(readv_calls, 2);
  EXPECT_EQ(W().CachedRow(), cached);
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            QString::fromUtf8("3\t\t山田 太郎\t\n5\t\tｶﾀｶﾅ\t"));
  EXPECT_TRUE(W().Visible());
  // Only the current cell selected: its row's number and that field.
  G().SetRow(1);
  QTest::keyClick(&G(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("2\t"));
}

TEST_F(ListWindowTest, Screenshot) {
  const char* names[] = {"山田 太郎", "佐藤", "ｽｽﾞｷ", "田中 & Co", "伊藤"};
  const char* qths[] = {"東京都港区", "大阪府", "北海道札幌市中央区", "", "沖縄県"};
  std::vector<Qso> qsos = Log(40, {2, 5, 8, 11, 14, 17, 20, 23, 26, 29, 32});
  for (size_t i = 0; i < qsos.size(); ++i) {
    qsos[i].name = S(names[i % 5]);
    qsos[i].qth = S(qths[i % 5]);
    qsos[i].remarks1 = S(i % 2 ? "移動運用" : "QSLカード発行済み、ありがとうございました");
    qsos[i].remarks2 = "eQSL";
    qsos[i].code = "100110";
    qsos[i].grid_loc = "PM95";
    qsos[i].qsl = "J";
    qsos[i].flags = static_cast<uint16_t>((i % 16) << 3);
    qsos[i].freq = i % 2 ? "7.025" : "1295.0";
    qsos[i].mode = i % 2 ? "CW" : "PSK31";
  }
  StartWith(qsos);  // the default geometry and widths
  W().BuildList(DeriveConditions("", ""));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&W()));
  G().selectionModel()->select(QItemSelection(G().model()->index(7, 1), G().model()->index(8, 3)),
                               QItemSelectionModel::Select);
  EXPECT_FALSE(vcl::SaveScreenshot(W(), "contact-list").empty());
}

}  // namespace
