// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/summary_window.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <algorithm>
#include <cstring>

#include "logaccess/count_text.h"
#include "logaccess/field_text.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "port/files.h"
#include "windows/contact_list_window.h"
#include "windows/stored_geometry.h"

namespace {

// Shows the counts of both awards as a table of bands by modes, with a last row and column for all
// of them, and beside each count the confirmed part when a confirmation set is chosen. Count
// fetches a new summary_ and FitGrid shapes the grid to it; drawing, copying and opening a cell
// all read that summary. Row 0 and column 0 hold names, so grid positions are one ahead of the
// summary's indices. Changed confirmation boxes or open files lead back through Count, while a
// change of award just redraws.
constexpr uint32_t kCentred = vcl::DT_CENTER | vcl::DT_VCENTER | vcl::DT_SINGLELINE;
constexpr uint32_t kRightAligned =
    vcl::DT_RIGHT | vcl::DT_VCENTER | vcl::DT_SINGLELINE | vcl::DT_NOPREFIX;
constexpr int kNumberIndent = 6;  // counts end this far before the cell's right edge
constexpr int kHeaderPadding = 16;
constexpr int kLeastCountWidth = 56;
constexpr int kButtonRow = 41;    // the buttons' strip above the controls_.grid
constexpr int kChooserRow = 26;   // the confirmation boxes' strip below it
constexpr int kLegendLine = 22;   // each of the legend's two lines below the grid
constexpr int kKeyPadding = 4;    // around a legend key's text
constexpr int kCurrentFrame = 2;  // the current cell's dark frame, with a light line inside
// The least stored size (with the frame) the window takes: room for the
// kind buttons and a row or two of the table.
constexpr int kLeastOuterWidth = 150;
constexpr int kLeastOuterHeight = 110;
constexpr char kEsc = 27;
constexpr char kEnter = '\r';

const char kConfig[] = "Config";
const char kShukei[] = "Shukei";

// The window's fixed texts, written here in UTF-8 and held as CP932.
struct SummaryTexts {
  std::string corner, any_mode, any_band;
  std::string station_button, contact_button;
  std::string caption_station, caption_contact;
  std::string kind_station, kind_contact;
  std::string kind_station_confirmed, kind_contact_confirmed;
  std::string confirmation, card, lotw, eqsl;
  std::string not_worked, worked, confirmed, opening_hint;
  std::string open_worked, open_confirmed;
  std::string counts_separator;
};

// Converted at the first call and kept, so the references handed out stay valid while the program
// runs.
const SummaryTexts& Texts() {
  using vcl::Sjis;
  static const SummaryTexts texts = {
      .corner = Sjis("バンド"),
      .any_mode = Sjis("全モード"),
      .any_band = Sjis("全バンド"),
      .station_button = Sjis("アワード １(&1)"),
      .contact_button = Sjis("アワード ２(&2)"),
      .caption_station = Sjis(" バンド・モード別集計　アワード １（交信したユーザー局数）"),
      .caption_contact = Sjis(" バンド・モード別集計　アワード ２（ユーザーとの交信数）"),
      .kind_station = Sjis("交信したユーザーの局数"),
      .kind_contact = Sjis("ユーザーとの交信の数"),
      .kind_station_confirmed = Sjis("交信したユーザーの局数 / うち確認済み"),
      .kind_contact_confirmed = Sjis("ユーザーとの交信の数 / うち確認済み"),
      .confirmation = Sjis("QSL確認："),
      .card = Sjis("紙QSL(&Q)"),
      .lotw = Sjis("LoTW(&L)"),
      .eqsl = Sjis("eQSL(&E)"),
      .not_worked = Sjis("未交信"),
      .worked = Sjis("交信済み・未確認"),
      .confirmed = Sjis("確認済み"),
      .opening_hint = Sjis("Shift+Enter・Shift+ダブルクリック：確認済みの交信の一覧"),
      .open_worked = Sjis("交信の一覧(&W)"),
      .open_confirmed = Sjis("確認済みの交信の一覧(&C)"),
      .counts_separator = " / ",
  };
  return texts;
}

}  // namespace

// Makes all the controls before SetKindCaption and ShowConfirmations run, since these two reach
// for the labels, the boxes and the grid. Nothing is counted here; that waits for ShowSummary.
SummaryWindow::SummaryWindow(Session& session, ContactListWindow* contact_list)
    : vcl::Form("summaryWindow"), session_(session), contact_list_(contact_list) {
  const SummaryTexts& t = Texts();
  SetBorderStyle(vcl::BorderStyle::kSizeable);
  SetFormFont(vcl::Font{});  // FixedSys, 12 pixels, window-text colour, as the contact list

  auto kind_button = [this](const char* name, int left, const std::string& caption) {
    auto* b = new vcl::SpeedButton(this, name);
    b->SetBounds(left, 6, 121, 29);
    b->SetCaption(caption);
    b->setCheckable(true);
    // Auto-exclusive buttons of one parent uncheck each other, so SetKind needs to check just the
    // one it wants.
    b->setAutoExclusive(true);
    return b;
  };
  controls_.stationAwardButton = kind_button("stationAwardButton", 8, t.station_button);
  controls_.contactAwardButton = kind_button("contactAwardButton", 137, t.contact_button);
  controls_.kindLine = new vcl::Label(this, "kindLine");
  controls_.kindLine->SetPosition(270, 14);
  controls_.stationAwardButton->setChecked(true);
  controls_.stationAwardButton->OnClick = [this](vcl::Control&) { SetKind(AwardKind::kStation); };
  controls_.contactAwardButton->OnClick = [this](vcl::Control&) { SetKind(AwardKind::kContact); };

  // The confirmation set: the boxes take no focus, so the grid keeps its
  // keys; their access keys are none of the buttons' or the grid's.
  controls_.confirmationLabel = new vcl::Label(this, "confirmationLabel");
  controls_.confirmationLabel->SetCaption(t.confirmation);
  controls_.confirmationLabel->SetPosition(8, kButtonRow + 5);
  int left = controls_.confirmationLabel->Left() + controls_.confirmationLabel->Width() + 4;
  // Puts a box to the right of the one before: left is captured by reference and moves on by the
  // box's width and 12 pixels.
  auto box = [this, &left](const char* name, const std::string& caption) {
    auto* b = new vcl::CheckBox(this, name);
    b->SetCaption(caption);
    b->SetPosition(left, kButtonRow + (kChooserRow - b->Height()) / 2);
    left += b->Width() + 12;
    b->OnClick = [this](vcl::Control&) { OnConfirmationBox(); };
    return b;
  };
  controls_.cardBox = box("cardBox", t.card);
  controls_.lotwBox = box("lotwBox", t.lotw);
  controls_.eqslBox = box("eqslBox", t.eqsl);

  // The legend: each key a cell's colours around the state's name.
  auto key = [this](const char* name, CellState state, const std::string& caption) {
    auto* k = new vcl::Label(this, name);
    const StateColours colours = ColoursOf(state);
    QPalette palette = k->palette();
    palette.setColor(QPalette::Window, colours.background);
    palette.setColor(QPalette::WindowText, colours.text);
    k->setPalette(palette);
    k->setAutoFillBackground(true);
    k->setFrameStyle(QFrame::Box | QFrame::Plain);  // the light key stands out of the window too
    // One less than kKeyPadding, which leaves a pixel for the frame.
    k->setMargin(kKeyPadding - 1);
    k->SetCaption(caption);
    return k;
  };
  controls_.notWorkedKey = key("notWorkedKey", CellState::kNotWorked, t.not_worked);
  controls_.workedKey = key("workedKey", CellState::kWorked, t.worked);
  controls_.confirmedKey = key("confirmedKey", CellState::kConfirmed, t.confirmed);
  controls_.openingHint = new vcl::Label(this, "openingHint");
  controls_.openingHint->SetCaption(t.opening_hint);

  controls_.grid = new vcl::DrawGrid(this, "grid", 1);
  controls_.grid->setSelectionMode(
      QAbstractItemView::SingleSelection);  // a cell stands for one list
  controls_.grid->OnDrawCell = [this](vcl::DrawGrid& sender, int32_t col, int32_t row,
                                      const QRect& rect) { OnDrawCell(sender, col, row, rect); };
  controls_.grid->OnKeyPress = [this](vcl::DrawGrid& sender, char& key) { OnGridKey(sender, key); };
  controls_.grid->OnMouseWheel = [this](vcl::DrawGrid&, uint32_t wparam) {
    WheelScroll(controls_.grid, wparam);
  };
  controls_.grid->OnCopy = [this](vcl::DrawGrid&) { CopyCell(); };
  QObject::connect(
      controls_.grid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        // The view's indices leave out the names, hence the added 1: index (0, 0) is the cell in
        // column 1, row 1. The event filter has noted Shift by the time this runs.
        OpenCell(index.column() + 1, index.row() + 1,
                 shift_double_click_ ? CellContacts::kConfirmed : CellContacts::kWorked);
      });
  controls_.cellMenu = new QMenu(this);
  controls_.cellMenu->setObjectName("cellMenu");
  // The menu does not wait for an answer when it is shown, so its actions read the cell that
  // ShowCellMenu stored.
  controls_.cellMenu->addAction(vcl::ToQt(t.open_worked), this,
                                [this] { OpenCell(menu_col_, menu_row_, CellContacts::kWorked); });
  controls_.cellMenu->addAction(vcl::ToQt(t.open_confirmed), this, [this] {
    OpenCell(menu_col_, menu_row_, CellContacts::kConfirmed);
  });
  // Both are filtered because keys go to the grid itself and mouse events to its viewport.
  controls_.grid->installEventFilter(this);
  controls_.grid->viewport()->installEventFilter(this);
  SetActiveControl(controls_.grid);
  SetKindCaption();
  ShowConfirmations(0);
  // A first size, which stored bounds replace in LoadGeometry; without them FitGrid replaces it at
  // the first count.
  resize(480, 320);
  LoadGeometry();
}

// Writes through session_, so the session must outlive this window.
SummaryWindow::~SummaryWindow() { SaveGeometry(); }

void SummaryWindow::LoadGeometry() {
  std::string value;
  if (session_.HasSettings()) value = session_.ReadSetting(kConfig, kShukei, "");
  StoredGeometry stored(value);
  // A size too small to show anything ("0", a word, a hand-edited value) is
  // no operator's choice: the window fits its table, and that is kept.
  if (!stored.Usable() || stored.width < kLeastOuterWidth || stored.height < kLeastOuterHeight) {
    return;
  }
  SetOuterBounds(stored.left, stored.top, stored.width, stored.height);
  // From here on FitGrid sets the columns but leaves the window's size alone.
  own_size_ = true;
}

void SummaryWindow::SaveGeometry() {
  // A window that had no usable stored bounds and was never counted has no size worth keeping; the
  // stored value stays as it was. A size that FitGrid chose is written like any other.
  if (!own_size_) return;
  session_.WriteSetting(kConfig, kShukei,
                        StoredGeometry::BoundsText(Left(), Top(), OuterWidth(), OuterHeight()));
}

// Makes one text of both paths, record counts and file versions. It is just compared with the text
// of the last count; a difference means that the table is out of date.
std::string SummaryWindow::OpenFiles() const {
  // An export imported again goes to the same copy, often with as many
  // records: the files' versions tell it apart.
  const std::string users = FieldText(session_.UserListBlock.UserListPath);
  const std::string log = FieldText(session_.LogBlock.ReopenPath);
  return users + '\n' + std::to_string(session_.UserListBlock.UserCount) + '\n' +
         port::FileVersion(users) + '\n' + log + '\n' +
         std::to_string(session_.LogBlock.RecordCount) + '\n' + port::FileVersion(log);
}

// Replaces summary_ by a new count for confirmations_ and notes the files it was made from, which
// event() compares later. It ends in FitGrid, as the numbers of bands and modes and the text
// widths may all have changed.
void SummaryWindow::Count() {
  vcl::SetScreenCursor(vcl::Cursor::kHourGlass);
  ProgressSink* progress = session_.Progress;
  // Read before summary_ is replaced: the set the table has been showing until now.
  const uint16_t counted = summary_.Confirmations;
  summary_ = session_.Questions().SummarizeAwards(confirmations_, progress);
  counted_files_ = OpenFiles();
  // The cells grow or shrink with a set: a window still of its fitted size
  // fits the new table.
  if (summary_.Confirmations != counted && fitted_size_.isValid() && size() == fitted_size_) {
    own_size_ = false;
  }
  vcl::SetScreenCursor(vcl::Cursor::kDefault);
  if (progress != nullptr) progress->Hide();
  FitGrid();
}

// A hidden window can wait, because ShowSummary counts anew whenever it is called.
void SummaryWindow::FilesChanged() {
  if (isVisible()) Count();
}

// Takes over the main window's confirmation choice each time, in place of a set chosen here
// earlier. Counting before Show lets the window appear with its table ready, and counted_files_ is
// then current when the activation arrives, so event() does not count a second time.
void SummaryWindow::ShowSummary() {
  ShowConfirmations(session_.Confirmations & kAnyConfirmation);
  Count();
  Show();
  controls_.grid->setFocus();
}

// Gives the grid the summary's shape, widens the columns to their texts and, while own_size_ is
// false, sizes the window to the table.
void SummaryWindow::FitGrid() {
  // AnyMode() is the index of the column for all modes and so equals the number of modes. Three
  // modes give 3 + 2 = 5 columns: the band names, the modes and the total. The rows work the same
  // way.
  const auto cols = static_cast<int32_t>(summary_.AnyMode() + 2);
  const auto rows = static_cast<int32_t>(summary_.AnyBand() + 2);
  controls_.grid->SetColCount(cols);
  controls_.grid->SetRowCount(rows);
  const QFontMetrics metrics(controls_.grid->font());
  auto width_of = [&metrics](const std::string& cp932) {
    return metrics.horizontalAdvance(vcl::ToQt(cp932));
  };
  int band_width = width_of(Texts().corner);
  for (int32_t row = 1; row < rows; ++row) {
    const size_t b = static_cast<size_t>(row) - 1;
    band_width = std::max(
        band_width, width_of(b < summary_.AnyBand() ? summary_.Bands[b].Name : Texts().any_band));
  }
  controls_.grid->SetColWidth(0, band_width + kHeaderPadding);
  int total = controls_.grid->ColWidth(0) + vcl::DrawGrid::kGridLineWidth;
  for (int32_t col = 1; col < cols; ++col) {
    const size_t m = static_cast<size_t>(col) - 1;
    int width =
        width_of(m < summary_.AnyMode() ? summary_.ModeName(m) : Texts().any_mode) + kHeaderPadding;
    for (size_t b = 0; b <= summary_.AnyBand(); ++b) {
      // Both awards are measured, the totals included, so that SetKind can switch between them
      // without new widths.
      for (AwardKind kind : {AwardKind::kStation, AwardKind::kContact}) {
        width = std::max(width, width_of(CountsText(summary_.At(b, m), kind)) + 2 * kNumberIndent);
      }
    }
    width = std::max(width, kLeastCountWidth);
    controls_.grid->SetColWidth(col, width);
    total += width + vcl::DrawGrid::kGridLineWidth;
  }
  controls_.grid->SetRow(1);
  controls_.grid->Invalidate();
  if (own_size_) return;
  // The whole table when the screen has room for it; scroll bars otherwise.
  const int frame = 2 * controls_.grid->frameWidth() + 2;
  const QFontMetrics window_metrics(font());
  const bool confirmed = summary_.Confirmations != 0;
  int width = total + frame;
  const SummaryTexts& t = Texts();
  // The line above the grid must fit for either award, as switching does not resize the window.
  for (const std::string& kind : {confirmed ? t.kind_station_confirmed : t.kind_station,
                                  confirmed ? t.kind_contact_confirmed : t.kind_contact}) {
    width = std::max(
        width, controls_.kindLine->Left() + window_metrics.horizontalAdvance(vcl::ToQt(kind)) + 8);
  }
  width = std::max(width, controls_.eqslBox->Left() + controls_.eqslBox->Width() + 8);
  // The legend matters to the width just where it is shown. Its positions come from PlaceControls,
  // which ShowConfirmations runs before the count.
  if (confirmed) {
    width = std::max(width, controls_.confirmedKey->Left() + controls_.confirmedKey->Width() + 8);
    width = std::max(width, controls_.openingHint->Left() + controls_.openingHint->Width() + 8);
  }
  // The strips above the grid take 41 + 26 = 67 pixels, and the legend 2 * 22 + 4 = 48 when a set
  // is chosen. The rows include the one with the mode names.
  int height = kButtonRow + kChooserRow +
               rows * (vcl::DrawGrid::kDefaultRowHeight + vcl::DrawGrid::kGridLineWidth) + frame +
               LegendHeight();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect room = screen->availableGeometry();
    // A free area of 1920 by 1040 allows at most 1728 by 936.
    width = std::min(width, room.width() * 9 / 10);
    height = std::min(height, room.height() * 9 / 10);
  }
  resize(width, height);
  own_size_ = true;
  // Read back from the window, not taken from the numbers asked for, because Count compares it
  // with size() exactly.
  fitted_size_ = size();
}

// Needs no new count: a summary cell holds the numbers of both awards, so a new caption and a
// redraw are enough.
void SummaryWindow::SetKind(AwardKind kind) {
  kind_ = kind;
  (kind == AwardKind::kStation ? controls_.stationAwardButton : controls_.contactAwardButton)
      ->setChecked(true);
  SetKindCaption();
  controls_.grid->Invalidate();
}

void SummaryWindow::SetKindCaption() {
  const bool station = kind_ == AwardKind::kStation;
  SetCaption(station ? Texts().caption_station : Texts().caption_contact);
  if (confirmations_ == 0) {
    controls_.kindLine->SetCaption(station ? Texts().kind_station : Texts().kind_contact);
  } else {
    controls_.kindLine->SetCaption(station ? Texts().kind_station_confirmed
                                           : Texts().kind_contact_confirmed);
  }
}

// Unknown bits are dropped before the comparison. Both tests are needed: confirmations_ is what
// the boxes show, summary_.Confirmations what the table was counted with, and the two differ after
// ShowConfirmations until the next Count.
void SummaryWindow::SetConfirmations(uint16_t confirmations) {
  confirmations &= kAnyConfirmation;
  if (confirmations == confirmations_ && confirmations == summary_.Confirmations) return;
  ShowConfirmations(confirmations);
  Count();
}

void SummaryWindow::OnConfirmationBox() {
  // With no box checked this stays 0, which takes the confirmed counts, the cell colours and the
  // legend away.
  uint16_t chosen = 0;
  if (controls_.cardBox->Checked()) chosen |= kCardConfirmation;
  if (controls_.lotwBox->Checked()) chosen |= kLotwConfirmation;
  if (controls_.eqslBox->Checked()) chosen |= kEqslConfirmation;
  SetConfirmations(chosen);
}

// Brings boxes, legend and captions in line with the set but does not count; both callers outside
// the constructor call Count next. confirmations_ is set first because SetKindCaption and
// LegendHeight read it.
void SummaryWindow::ShowConfirmations(uint16_t confirmations) {
  confirmations_ = confirmations;
  controls_.cardBox->SetChecked(confirmations & kCardConfirmation);
  controls_.lotwBox->SetChecked(confirmations & kLotwConfirmation);
  controls_.eqslBox->SetChecked(confirmations & kEqslConfirmation);
  for (vcl::Label* legend : {controls_.notWorkedKey, controls_.workedKey, controls_.confirmedKey,
                             controls_.openingHint}) {
    legend->SetVisible(confirmations != 0);
  }
  SetKindCaption();
  PlaceControls();
}

// Goes by the set the summary was counted with, not by the boxes, so that the text always suits
// the numbers. A count of 12 with 5 confirmed reads "12 / 5".
std::string SummaryWindow::CountsText(const SummaryCell& cell, AwardKind kind) const {
  if (summary_.Confirmations == 0) return CountText(cell.Of(kind));
  return CountText(cell.Of(kind)) + Texts().counts_separator + CountText(cell.ConfirmedOf(kind));
}

// A single confirmed contact is enough: 10 contacts with 1 confirmed give kConfirmed, 10 with none
// kWorked, and no contact kNotWorked. Names, positions outside the table and a summary without a
// set are kPlain.
CellState SummaryWindow::StateAt(int32_t col, int32_t row) const {
  if (summary_.Confirmations == 0 || col < 1 || row < 1) return CellState::kPlain;
  const size_t b = static_cast<size_t>(row) - 1;
  const size_t m = static_cast<size_t>(col) - 1;
  // An index equal to AnyBand() or AnyMode() is still valid: it is the total.
  if (b > summary_.AnyBand() || m > summary_.AnyMode()) return CellState::kPlain;
  // Either award gives the same state: a user counts where a contact does.
  const SummaryCell& cell = summary_.At(b, m);
  if (cell.ConfirmedContact > 0) return CellState::kConfirmed;
  return cell.Contact > 0 ? CellState::kWorked : CellState::kNotWorked;
}

SummaryWindow::StateColours SummaryWindow::ColoursOf(CellState state) {
  // Okabe and Ito's colours for every eye; the light grey for nothing is
  // no colour at all.  Black on the grey and the orange, white on the blue:
  // each pair above a contrast of 4.5 to 1.
  switch (state) {
    case CellState::kNotWorked:
      return {QColor(0xEB, 0xEB, 0xEB), QColor(Qt::black)};
    case CellState::kWorked:
      return {QColor(0xE6, 0x9F, 0x00), QColor(Qt::black)};  // orange
    case CellState::kConfirmed:
      return {QColor(0x00, 0x72, 0xB2), QColor(Qt::white)};  // blue
    case CellState::kPlain:
      break;
  }
  // kPlain has no colours of its own; OnDrawCell does not ask for them.
  return {};
}

// Shared by PlaceControls and FitGrid, so that the room reserved for the legend and the room it
// takes agree.
int SummaryWindow::LegendHeight() const { return confirmations_ != 0 ? 2 * kLegendLine + 4 : 0; }

// Gives the grid what the strips and the legend leave: in a height of 320 with the legend, 320 -
// 67 - 48 = 205. A window lower than that sum gets a grid of height 0, not a negative one.
void SummaryWindow::PlaceControls() {
  const int grid_top = kButtonRow + kChooserRow;
  const int legend = LegendHeight();
  controls_.grid->setGeometry(0, grid_top, width(), std::max(height() - grid_top - legend, 0));
  if (legend == 0) return;
  // Half of the legend's 4 spare pixels go above its first line, the other half below its second.
  const int first = height() - legend + 2;
  int left = 8;
  for (vcl::Label* k : {controls_.notWorkedKey, controls_.workedKey, controls_.confirmedKey}) {
    k->SetPosition(left, first + (kLegendLine - k->Height()) / 2);
    left += k->Width() + 8;
  }
  controls_.openingHint->SetPosition(
      8, first + kLegendLine + (kLegendLine - controls_.openingHint->Height()) / 2);
}

std::string SummaryWindow::CellText(int32_t col, int32_t row) const {
  // Position 0 is mapped to index 0 just to pass the range test; the branches for names return
  // before such an index could reach At().
  const size_t b = row > 0 ? static_cast<size_t>(row) - 1 : 0;
  const size_t m = col > 0 ? static_cast<size_t>(col) - 1 : 0;
  if (b > summary_.AnyBand() || m > summary_.AnyMode()) return "";
  if (row == 0 && col == 0) return Texts().corner;
  if (row == 0) return m < summary_.AnyMode() ? summary_.ModeName(m) : Texts().any_mode;
  if (col == 0) return b < summary_.AnyBand() ? summary_.Bands[b].Name : Texts().any_band;
  return CountsText(summary_.At(b, m), kind_);
}

void SummaryWindow::OnDrawCell(vcl::DrawGrid& sender, int32_t col, int32_t row, const QRect& cell) {
  // The text's rectangle, which is narrowed below; cell stays whole for the background and the
  // frame.
  QRect rect = cell;
  uint32_t format = kCentred;
  if (row == 0 && col > 0) {
    format |= vcl::DT_NOPREFIX;  // a mode key is no caption
  } else if (row > 0 && col > 0) {
    rect.setRight(rect.right() - kNumberIndent);
    format = kRightAligned;
    const CellState state = StateAt(col, row);
    if (state != CellState::kPlain) {
      // The state's colours over the standard background; the current cell
      // keeps them and is framed, dark outside and light inside, which
      // stands out on every state's colour.
      const StateColours colours = ColoursOf(state);
      QPainter& painter = *sender.Canvas().painter;
      painter.fillRect(cell, colours.background);
      const QModelIndex current = sender.currentIndex();
      // Model indices start at the first count cell, so they are one less than col and row.
      if (current.isValid() && current.column() == col - 1 && current.row() == row - 1) {
        painter.save();
        painter.setBrush(Qt::NoBrush);
        // With kCurrentFrame at 2, steps 0 and 1 draw black and step 2 white, each a pixel further
        // in. drawRect's outline reaches one pixel past the given width and height, hence the
        // extra -1.
        for (int i = 0; i <= kCurrentFrame; ++i) {
          painter.setPen(QPen(i < kCurrentFrame ? Qt::black : Qt::white, 1));
          painter.drawRect(cell.adjusted(i, i, -1 - i, -1 - i));
        }
        painter.restore();
      }
      sender.Canvas().text_color = colours.text;
    }
  }
  vcl::DrawTextA(sender.Canvas(), CellText(col, row).c_str(), -1, &rect, format);
}

void SummaryWindow::CopyCell() {
  const int32_t col = controls_.grid->Col(), row = controls_.grid->Row();
  // An empty text means a position outside the table. Name cells are not copied by themselves.
  if (col < 1 || row < 1 || CellText(col, row).empty()) return;
  // As the contact list copies a row: what names the row, then the cell.
  QGuiApplication::clipboard()->setText(vcl::ToQt(CellText(0, row) + '\t' + CellText(col, row)));
}

// Follows the VCL rule that a key set to 0 has been dealt with and goes no further.
void SummaryWindow::OnGridKey(vcl::DrawGrid& sender, char& key) {
  switch (key) {
    case kEsc:
      Close();
      break;
    case kEnter:
      key = 0;
      OpenCell(sender.Col(), sender.Row());
      break;
    case '1':
      key = 0;
      SetKind(AwardKind::kStation);
      break;
    case '2':
      key = 0;
      SetKind(AwardKind::kContact);
      break;
    default:
      break;
  }
}

// Hands the cell's band, mode and confirmations to the contact list. Name cells, positions outside
// the table and a window without a contact list do nothing.
void SummaryWindow::OpenCell(int32_t col, int32_t row, CellContacts which) {
  if (col < 1 || row < 1) return;
  const size_t b = static_cast<size_t>(row) - 1;
  const size_t m = static_cast<size_t>(col) - 1;
  if (b > summary_.AnyBand() || m > summary_.AnyMode() || contact_list_ == nullptr) return;
  // The cell's own conditions go straight to the list: the boxes keep what
  // the operator typed, for the certificate and for the next start.
  const uint16_t confirmations = which == CellContacts::kConfirmed ? summary_.Confirmations : 0;
  contact_list_->BuildList(summary_.ConditionsAt(b, m, confirmations));
}

bool SummaryWindow::event(QEvent* event) {
  // Back from the main window with other files open: the table follows them.
  if (event->type() == QEvent::WindowActivate && isVisible() && !counted_files_.empty() &&
      OpenFiles() != counted_files_) {
    Count();
  }
  return vcl::Form::event(event);
}

bool SummaryWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == controls_.grid && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Enter on the keypad carries a flag of its own; without it, Shift with either Enter key
    // matches, while Ctrl+Shift+Enter does not.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        mods == Qt::ShiftModifier) {
      OpenCell(controls_.grid->Col(), controls_.grid->Row(), CellContacts::kConfirmed);
      // Taken here, so the grid does not get the key and OnGridKey does not open a second list.
      return true;
    }
  } else if (watched == controls_.grid->viewport() &&
             event->type() == QEvent::MouseButtonDblClick) {
    // The view sends doubleClicked from this event's handling.
    shift_double_click_ = static_cast<QMouseEvent*>(event)->modifiers() & Qt::ShiftModifier;
  } else if (watched == controls_.grid->viewport() && event->type() == QEvent::MouseButtonPress) {
    // A double click begins with a plain press, which clears the note of the previous one.
    shift_double_click_ = false;
  }
  if ((watched == controls_.grid || watched == controls_.grid->viewport()) &&
      event->type() == QEvent::ContextMenu) {
    const auto* menu = static_cast<QContextMenuEvent*>(event);
    vcl::DrawGrid& grid = *controls_.grid;
    // The right button names the cell under it; the menu key the current one.
    QModelIndex index = grid.currentIndex();
    // The place for the menu key, the middle of the current cell; a mouse click replaces it with
    // the pointer's position.
    QPoint at = grid.viewport()->mapToGlobal(grid.visualRect(index).center());
    if (menu->reason() == QContextMenuEvent::Mouse && watched == grid.viewport()) {
      index = grid.indexAt(menu->pos());
      at = menu->globalPos();
      // The current cell moves along only when a set was counted. Without one ShowCellMenu
      // refuses, and a right click should not shift the selection for nothing.
      if (index.isValid() && summary_.Confirmations != 0) grid.setCurrentIndex(index);
    }
    if (index.isValid() && ShowCellMenu(index.column() + 1, index.row() + 1, at)) return true;
  }
  return vcl::Form::eventFilter(watched, event);
}

// Returns false for a plain cell, and the event then goes on to the form. The cell is stored
// before the menu opens, because the actions run after this method has returned.
bool SummaryWindow::ShowCellMenu(int32_t col, int32_t row, const QPoint& global) {
  if (StateAt(col, row) == CellState::kPlain) return false;
  menu_col_ = col;
  menu_row_ = row;
  controls_.cellMenu->popup(global);
  return true;
}

void SummaryWindow::resizeEvent(QResizeEvent* event) {
  // The form handles its new size first; the grid and the legend are then placed by width() and
  // height().
  vcl::Form::resizeEvent(event);
  PlaceControls();
}
