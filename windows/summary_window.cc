#include "windows/summary_window.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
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

constexpr uint32_t kCentred = vcl::DT_CENTER | vcl::DT_VCENTER | vcl::DT_SINGLELINE;
constexpr uint32_t kRightAligned =
    vcl::DT_RIGHT | vcl::DT_VCENTER | vcl::DT_SINGLELINE | vcl::DT_NOPREFIX;
constexpr int kNumberIndent = 6;  // counts end this far before the cell's right edge
constexpr int kHeaderPadding = 16;
constexpr int kLeastCountWidth = 56;
constexpr int kButtonRow = 41;  // the buttons' strip above the controls_.grid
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
};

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
  };
  return texts;
}

}  // namespace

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
      controls_.grid, &QAbstractItemView::doubleClicked, this,
      [this](const QModelIndex& index) { OpenCell(index.column() + 1, index.row() + 1); });
  SetActiveControl(controls_.grid);
  SetKindCaption();
  resize(480, 320);
  LoadGeometry();
}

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
  own_size_ = true;
}

void SummaryWindow::SaveGeometry() {
  if (!own_size_) return;
  session_.WriteSetting(kConfig, kShukei,
                        StoredGeometry::BoundsText(Left(), Top(), OuterWidth(), OuterHeight()));
}

std::string SummaryWindow::OpenFiles() const {
  // An export imported again goes to the same copy, often with as many
  // records: the files' versions tell it apart.
  const std::string users = FieldText(session_.UserListBlock.UserListPath);
  const std::string log = FieldText(session_.LogBlock.ReopenPath);
  return users + '\n' + std::to_string(session_.UserListBlock.UserCount) + '\n' +
         port::FileVersion(users) + '\n' + log + '\n' +
         std::to_string(session_.LogBlock.RecordCount) + '\n' + port::FileVersion(log);
}

void SummaryWindow::Count() {
  vcl::SetScreenCursor(vcl::Cursor::kHourGlass);
  ProgressSink* progress = session_.Progress;
  summary_ = session_.Questions().SummarizeAwards(0, progress);
  counted_files_ = OpenFiles();
  vcl::SetScreenCursor(vcl::Cursor::kDefault);
  if (progress != nullptr) progress->Hide();
  FitGrid();
}

void SummaryWindow::FilesChanged() {
  if (isVisible()) Count();
}

void SummaryWindow::ShowSummary() {
  Count();
  Show();
  controls_.grid->setFocus();
}

void SummaryWindow::FitGrid() {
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
        width_of(m < summary_.AnyMode() ? summary_.Modes[m] : Texts().any_mode) + kHeaderPadding;
    for (size_t b = 0; b <= summary_.AnyBand(); ++b) {
      for (AwardKind kind : {AwardKind::kStation, AwardKind::kContact}) {
        width =
            std::max(width, width_of(CountText(summary_.At(b, m).Of(kind))) + 2 * kNumberIndent);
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
  const QString widest_kind = vcl::ToQt(std::max(
      Texts().kind_station, Texts().kind_contact,
      [&](const std::string& a, const std::string& b) { return width_of(a) < width_of(b); }));
  int width = std::max(total + frame, controls_.kindLine->Left() +
                                          QFontMetrics(font()).horizontalAdvance(widest_kind) + 8);
  int height = kButtonRow +
               rows * (vcl::DrawGrid::kDefaultRowHeight + vcl::DrawGrid::kGridLineWidth) + frame;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect room = screen->availableGeometry();
    width = std::min(width, room.width() * 9 / 10);
    height = std::min(height, room.height() * 9 / 10);
  }
  resize(width, height);
  own_size_ = true;
}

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
  controls_.kindLine->SetCaption(station ? Texts().kind_station : Texts().kind_contact);
}

std::string SummaryWindow::CellText(int32_t col, int32_t row) const {
  const size_t b = row > 0 ? static_cast<size_t>(row) - 1 : 0;
  const size_t m = col > 0 ? static_cast<size_t>(col) - 1 : 0;
  if (b > summary_.AnyBand() || m > summary_.AnyMode()) return "";
  if (row == 0 && col == 0) return Texts().corner;
  if (row == 0) return m < summary_.AnyMode() ? summary_.Modes[m] : Texts().any_mode;
  if (col == 0) return b < summary_.AnyBand() ? summary_.Bands[b].Name : Texts().any_band;
  return CountText(summary_.At(b, m).Of(kind_));
}

void SummaryWindow::OnDrawCell(vcl::DrawGrid& sender, int32_t col, int32_t row, const QRect& cell) {
  QRect rect = cell;
  uint32_t format = kCentred;
  if (row == 0 && col > 0) {
    format |= vcl::DT_NOPREFIX;  // a mode key is no caption
  } else if (row > 0 && col > 0) {
    rect.setRight(rect.right() - kNumberIndent);
    format = kRightAligned;
  }
  vcl::DrawTextA(sender.Canvas(), CellText(col, row).c_str(), -1, &rect, format);
}

void SummaryWindow::CopyCell() {
  const int32_t col = controls_.grid->Col(), row = controls_.grid->Row();
  if (col < 1 || row < 1 || CellText(col, row).empty()) return;
  // As the contact list copies a row: what names the row, then the cell.
  QGuiApplication::clipboard()->setText(vcl::ToQt(CellText(0, row) + '\t' + CellText(col, row)));
}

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

void SummaryWindow::OpenCell(int32_t col, int32_t row) {
  if (col < 1 || row < 1) return;
  const size_t b = static_cast<size_t>(row) - 1;
  const size_t m = static_cast<size_t>(col) - 1;
  if (b > summary_.AnyBand() || m > summary_.AnyMode() || contact_list_ == nullptr) return;
  // The cell's own conditions go straight to the list: the boxes keep what
  // the operator typed, for the certificate and for the next start.
  contact_list_->BuildList(summary_.ConditionsAt(b, m));
}

bool SummaryWindow::event(QEvent* event) {
  // Back from the main window with other files open: the table follows them.
  if (event->type() == QEvent::WindowActivate && isVisible() && !counted_files_.empty() &&
      OpenFiles() != counted_files_) {
    Count();
  }
  return vcl::Form::event(event);
}

void SummaryWindow::resizeEvent(QResizeEvent* event) {
  vcl::Form::resizeEvent(event);
  controls_.grid->setGeometry(0, kButtonRow, width(), std::max(height() - kButtonRow, 0));
}
