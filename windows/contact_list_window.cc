// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/contact_list_window.h"

#include <QClipboard>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

#include "award/certificate_text.h"
#include "logaccess/count_text.h"
#include "logaccess/qso_field_text.h"
#include "logaccess/zn_ops.h"
#include "platform/dialog_seam.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "windows/stored_geometry.h"

namespace {

// Lists log contacts in one grid and, in a second, the listed users not yet worked under the same
// conditions. BuildList and Rebuild have ScanLog fill record_table_ with record numbers; the
// contacts themselves are read row by row as OnDrawCell paints, the latest being kept in qso_view_
// under cached_row_. ShowView searches for the missing users when they are first wanted and reuses
// them until missing_found_ is cleared. Code that replaces the table or the open log therefore has
// to reset cached_row_, and SetViewCaption has to run after the counts and showing_missing_ are up
// to date.
const char kConfig[] = "Config";
const char kIchiran[] = "Ichiran";
// The geometry and column widths when the settings hold none (the 20th
// number is never read).
const char kDefaultIchiran[] = "0,0,999,420,80,77,57,31,27,52,34,53,31,35,80,175,190,190,9,9";

constexpr uint32_t kCentred = vcl::DT_CENTER | vcl::DT_VCENTER | vcl::DT_SINGLELINE;  // 37
constexpr uint32_t kLeftAligned =
    vcl::DT_LEFT | vcl::DT_VCENTER | vcl::DT_SINGLELINE | vcl::DT_NOPREFIX;  // 2084
constexpr int kTextIndent = 2;  // left-aligned texts start this far into the cell

constexpr int32_t kFlagColumn = 15;  // "DC12": its title is drawn like its flags
constexpr char kEsc = 27;

// The second view's columns and their widths.
constexpr int32_t kMissingColumns = 3;
constexpr int32_t kMissingCallWidth = 80;
constexpr int32_t kMissingNameWidth = 120;

// The window's fixed texts, written here in UTF-8 and held as CP932 (the
// forms' texts are CP932), converted once at first use.
struct ListTexts {
  std::string nothing_found;
  std::string message_caption;
  std::string caption_before, caption_after;
  std::string missing_titles[kMissingColumns];
  std::string missing_before, missing_after;
  // After the count when the list asked for confirmations: the names, then
  // these.
  std::string between, confirmed, unconfirmed;
  std::string closing;  // behind all of it
};

const ListTexts& Texts() {
  using vcl::Sjis;
  static const ListTexts texts = {
      .nothing_found = Sjis("該当データは見つかりません！"),
      .message_caption = Sjis("Zarnel ペムリック"),
      .caption_before = Sjis(" ザーネルユーザーとの交信一覧（計"),
      .caption_after = Sjis("件"),
      .missing_titles = {"No", "Call", "Name"},
      .missing_before = Sjis(" 未交信のザーネルユーザー一覧（計"),
      .missing_after = Sjis("局"),
      .between = Sjis("・"),
      .confirmed = Sjis("確認済み"),
      .unconfirmed = Sjis("未確認"),
      .closing = Sjis("）"),
  };
  return texts;
}

// A field's text in a copied line: tabs and line breaks would split the
// line, so they become blanks (CP932 trail bytes are never control bytes).
void AppendField(std::string& out, const std::string& text) {
  for (char c : text) out += (c == '\t' || c == '\n' || c == '\r') ? ' ' : c;
}

}  // namespace

ContactListWindow::ContactListWindow(Session& session)
    : vcl::Form("contactListWindow"), session_(session) {
  SetBorderStyle(vcl::BorderStyle::kSizeable);
  SetFormFont(vcl::Font{});  // FixedSys, 12 pixels, window-text colour

  controls_.grid = new vcl::DrawGrid(this, "grid", kColumns);
  controls_.grid->OnDrawCell = [this](vcl::DrawGrid& sender, int32_t col, int32_t row,
                                      const QRect& rect) { OnDrawCell(sender, col, row, rect); };
  controls_.grid->OnKeyPress = [this](vcl::DrawGrid& sender, char& key) { OnGridKey(sender, key); };
  controls_.grid->OnMouseWheel = [this](vcl::DrawGrid&, uint32_t wparam) { OnWheel(wparam); };
  controls_.grid->OnCopy = [this](vcl::DrawGrid&) { CopySelection(); };
  // The filter sees the pointer enter and leave the grid, which sets the flag that OnWheel tests.
  controls_.grid->installEventFilter(this);

  controls_.missingGrid = new vcl::DrawGrid(this, "missingGrid", kMissingColumns);
  controls_.missingGrid->OnDrawCell = [this](vcl::DrawGrid& sender, int32_t col, int32_t row,
                                             const QRect& rect) {
    OnDrawMissingCell(sender, col, row, rect);
  };
  controls_.missingGrid->OnKeyPress = [this](vcl::DrawGrid& sender, char& key) {
    OnGridKey(sender, key);
  };
  controls_.missingGrid->OnMouseWheel = [this](vcl::DrawGrid&, uint32_t wparam) {
    OnWheel(wparam);
  };
  controls_.missingGrid->OnCopy = [this](vcl::DrawGrid&) { CopySelection(); };
  controls_.missingGrid->installEventFilter(this);
  controls_.missingGrid->SetColWidth(1, kMissingCallWidth);
  controls_.missingGrid->SetColWidth(2, kMissingNameWidth);
  controls_.missingGrid->SetVisible(false);

  SetOuterBounds(325, 547, 435, 163);
  SetActiveControl(controls_.grid);
  // Comes last because it sets column widths, so the grid must exist, and because usable stored
  // bounds replace the ones set above.
  LoadGeometry();
}

// The grids are child widgets, deleted by the base class after this body, so their column widths
// can still be read here.
ContactListWindow::~ContactListWindow() { SaveGeometry(); }

void ContactListWindow::LoadGeometry() {
  // Without a settings file (the start-up has refused the library) nothing
  // is read, and the layout's geometry stays.
  std::string value;
  if (session_.HasSettings()) value = session_.ReadSetting(kConfig, kIchiran, kDefaultIchiran);
  StoredGeometry stored(value);
  if (stored.Usable()) {
    SetOuterBounds(stored.left, stored.top, stored.width, stored.height);
    // Column 0 is left out here and in SaveGeometry, since BuildList and Rebuild work out its
    // width from the log's record count. The widths follow the four bounds: with the default
    // string column 1 gets 80 and column 2 gets 77.
    for (int32_t col = 1; col < kColumns; ++col)
      controls_.grid->SetColWidth(col, stored.NextWidth());
  }

  const int32_t records = session_.LogBlock.RecordCount;
  // The test also keeps a negative count from turning into a huge size_t in the reserve below.
  if (records > 0) {
    // Room for every record; should that much memory not be there, the
    // table grows as a build needs.
    try {
      record_table_.reserve(static_cast<size_t>(records));
    } catch (const std::bad_alloc&) {
    }
  }
}

// Writes the numbers in the order LoadGeometry takes them. It also empties record_table_, swapping
// it with a temporary so that the memory is released as well; called earlier than the window's
// end, it would leave the rows showing record number 0.
void ContactListWindow::SaveGeometry() {
  std::string value = StoredGeometry::BoundsText(Left(), Top(), OuterWidth(), OuterHeight());
  for (int32_t col = 1; col < kColumns; ++col)
    value += std::to_string(controls_.grid->ColWidth(col)) + ',';
  session_.WriteSetting(kConfig, kIchiran, value);
  ::RecordTable().swap(record_table_);
}

int32_t ContactListWindow::RecordAt(int32_t row) const {
  // Row 0 is the title. With a table of 12, 40 and 57, row 2 gives 40 and row 4 gives 0. Testing
  // for row < 1 first keeps negative rows away from the cast.
  if (row < 1 || static_cast<size_t>(row) > record_table_.size()) return 0;
  return record_table_[static_cast<size_t>(row) - 1];
}

void ContactListWindow::OnDrawCell(vcl::DrawGrid& sender, int32_t Col, int32_t Row,
                                   const QRect& Rect) {
  QRect rect = Rect;
  std::string text;
  uint32_t format = kCentred;
  if (Row == 0) {
    if (Col >= 0 && Col < kColumns) text = column_titles_[Col];
    if (Col == kFlagColumn) {
      rect.setLeft(rect.left() + kTextIndent);
      format = kLeftAligned;
    }
  } else if (Col == 0) {
    // The record number comes from the table alone, so this column needs no reading of the log.
    text = std::to_string(RecordAt(Row));
  } else {
    // The cells of a row are usually painted one after another, so one read serves them all. The
    // cache is keyed by grid row, not by record number, and is stale as soon as the row stands for
    // another record.
    if (Row != cached_row_) {
      // A record that cannot be read shows empty fields rather than those
      // of the row read before it.
      if (Zn().ZNW_readv(&session_.LogBlock, RecordAt(Row), &qso_view_) != 0) {
        qso_view_ = ::QsoView{};
        // Said once the drawing is over, never from within it.
        if (OnRowUnreadable) {
          // Giving the window as context drops the call if the window is destroyed first. The
          // callback is tested again inside because it may have been cleared before the event loop
          // gets there.
          QTimer::singleShot(0, this, [this] {
            if (OnRowUnreadable) OnRowUnreadable();
          });
        }
      }
      // Set after a failed read too; otherwise each further cell of the row would read the record
      // again and queue another notice.
      cached_row_ = Row;
    }
    text = QsoFieldText(qso_view_, Col);
    rect.setLeft(rect.left() + kTextIndent);
    format = kLeftAligned;
  }
  vcl::DrawTextA(sender.Canvas(), text.c_str(), -1, &rect, format);
}

void ContactListWindow::OnDrawMissingCell(vcl::DrawGrid& sender, int32_t col, int32_t row,
                                          const QRect& cell) {
  QRect rect = cell;
  std::string text;
  uint32_t format = kCentred;
  // Rows beyond the list give a null pointer and are drawn blank.
  const MissingUser* user = row >= 1 && static_cast<size_t>(row) <= missing_users_.size()
                                ? &missing_users_[static_cast<size_t>(row) - 1]
                                : nullptr;
  if (row == 0) {
    if (col >= 0 && col < kMissingColumns) text = Texts().missing_titles[col];
  } else if (user != nullptr) {
    if (col == 0) {
      text = std::to_string(user->Number);
    } else {
      text = col == 1 ? user->Call : user->Name;
      rect.setLeft(rect.left() + kTextIndent);
      format = kLeftAligned;
    }
  }
  vcl::DrawTextA(sender.Canvas(), text.c_str(), -1, &rect, format);
}

void ContactListWindow::OnGridKey(vcl::DrawGrid&, char& Key) {
  if (Key == kEsc) {
    Close();
  } else if (Key == 'M' || Key == 'm') {
    // A zero key tells DrawGrid::keyPressEvent that the key is used up; left as it is, the letter
    // would go on to QTableView, which takes typed characters as a keyboard search. Esc is left
    // unchanged and does go on.
    Key = 0;
    ToggleView();
  }
}

void ContactListWindow::ToggleView() { ShowView(!showing_missing_); }

void ContactListWindow::ShowView(bool missing) {
  if (missing && !missing_found_) {
    vcl::SetScreenCursor(vcl::Cursor::kHourGlass);
    ProgressSink* progress = session_.Progress;
    missing_users_ = session_.Questions().FindMissingUsers(conditions_, progress);
    vcl::SetScreenCursor(vcl::Cursor::kDefault);
    if (progress != nullptr) progress->Hide();
    missing_found_ = true;
    // The cap leaves room for the title row, so that rows + 1 cannot overflow.
    const auto rows = static_cast<int32_t>(std::min<size_t>(missing_users_.size(), INT32_MAX - 1));
    controls_.missingGrid->SetRowCount(rows + 1);
    // Measured from the size of the whole user list, since the column shows user numbers, which
    // can be larger than the number of rows found.
    const QString widest = QString::number(session_.UserListBlock.UserCount);
    controls_.missingGrid->SetColWidth(0, QFontMetrics(font()).horizontalAdvance(widest) + 6);
    // With nobody found the grid has its title row alone, and SetRow ignores the call.
    controls_.missingGrid->SetRow(1);
    controls_.missingGrid->Invalidate();
  }
  // Set before ShownGrid and SetViewCaption, which both choose by it. The focus has to move along
  // with the view, or M, Esc and the copy key would not reach the grid now showing.
  showing_missing_ = missing;
  controls_.missingGrid->SetVisible(missing);
  controls_.grid->SetVisible(!missing);
  ShownGrid()->setFocus();
  SetViewCaption();
}

void ContactListWindow::SetViewCaption() {
  const ListTexts& t = Texts();
  // "・LoTW確認済み" behind the count of a list that asked for confirmations,
  // "・LoTW未確認" behind that of its users without such a contact.
  std::string asked;
  // Without confirmations in the conditions this part stays empty, and the closing bracket follows
  // the unit directly.
  if (conditions_.Confirmations != 0) {
    asked = t.between + ConfirmationNames(conditions_.Confirmations) +
            (showing_missing_ ? t.unconfirmed : t.confirmed);
  }
  if (showing_missing_) {
    SetCaption(t.missing_before +
               CountText(static_cast<int32_t>(std::min<size_t>(missing_users_.size(), INT32_MAX))) +
               t.missing_after + asked + t.closing);
  } else {
    SetCaption(t.caption_before + CountText(static_cast<int32_t>(record_table_.size())) +
               t.caption_after + asked + t.closing);
  }
}

void WheelScroll(vcl::DrawGrid* grid, uint32_t wparam) {
  // The upper half is a signed amount: 0x00780000 gives 120 and moves up, 0xFF880000 gives -120
  // and moves down. Its size does not matter, one message being one row. In a grid with the title
  // row alone, moving down yields row 0, which SetRow ignores.
  const auto amount = static_cast<int16_t>(wparam >> 16);
  const int32_t row = grid->Row();
  const int32_t next = amount > 0 ? std::max(row - 1, 1) : std::min(row + 1, grid->RowCount() - 1);
  grid->SetRow(next);
}

void ContactListWindow::OnWheel(uint32_t wparam) {
  if (pointer_over_grid_) WheelScroll(ShownGrid(), wparam);
}

void ContactListWindow::wheelEvent(QWheelEvent* event) {
  event->accept();
  const int amount = event->angleDelta().y();
  if (amount == 0) return;
  // Packs the amount as DrawGrid::PassWheel does, without the key bits. The clamp keeps the
  // direction: 40000 cut to 16 bits would become -25536 and scroll the other way.
  OnWheel(static_cast<uint32_t>(
              static_cast<uint16_t>(static_cast<int16_t>(std::clamp(amount, -32768, 32767))))
          << 16);
}

bool ContactListWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == controls_.grid || watched == controls_.missingGrid) {
    if (event->type() == QEvent::Enter) pointer_over_grid_ = true;
    if (event->type() == QEvent::Leave) pointer_over_grid_ = false;
  }
  return vcl::Form::eventFilter(watched, event);
}

void ContactListWindow::ForgetMissingUsers() {
  // Clearing the flag is what makes ShowView search again; the old entries stay in missing_users_
  // until it does.
  missing_found_ = false;
  if (showing_missing_ && Visible()) ShowView(true);
}

void ContactListWindow::LogChanged() {
  // No grid row is -1, so the next field drawn reads its record afresh. The record numbers in
  // record_table_ are kept until the next BuildList or Rebuild.
  cached_row_ = -1;
  ForgetMissingUsers();
  if (Visible()) controls_.grid->Invalidate();
}

void ContactListWindow::UserListChanged() { ForgetMissingUsers(); }

void ContactListWindow::BuildList(const Conditions& conditions) {
  conditions_ = conditions;
  missing_found_ = false;
  missing_users_.clear();
  // Goes back to the contacts without a search, as ShowView searches only when asked for the
  // missing users. The caption it sets still counts the old table and is replaced below.
  if (showing_missing_) ShowView(false);
  vcl::SetScreenCursor(vcl::Cursor::kHourGlass);
  for (int32_t col = 0; col < kColumns; ++col)
    column_titles_[col] = vcl::Sjis(kQsoColumnTitles[col]);
  ProgressSink* progress = session_.Progress;
  const int32_t matches = session_.Questions().ScanLog(conditions, progress, &record_table_);
  vcl::SetScreenCursor(vcl::Cursor::kDefault);
  if (progress != nullptr) progress->Hide();

  if (matches == 0) {
    vcl::MessageBox(Texts().nothing_found, Texts().message_caption, vcl::MsgIcon::kExclamation,
                    vcl::MsgButtons::kOk);
    // A list still open from an earlier build would no longer match the conditions; a hidden
    // window simply stays hidden.
    if (Visible()) Close();
    return;
  }

  controls_.grid->SetRowCount(matches + 1);
  // Sized for the highest record number in the log, not for the number of matches: three matches
  // may include record 10000, which needs five digits.
  const QString widest = QString::number(session_.LogBlock.RecordCount);
  controls_.grid->SetColWidth(0, QFontMetrics(font()).horizontalAdvance(widest) + 6);
  SetViewCaption();
  cached_row_ = -1;
  if (Visible()) controls_.grid->Invalidate();
  Show();
  // Chooses the last match. SetRow ignores rows outside the grid, so the row count has to be set
  // before this.
  controls_.grid->SetRow(matches);
}

void ContactListWindow::Rebuild() {
  if (!Visible()) return;
  vcl::DrawGrid* grid = controls_.grid;
  // The operator's place: the row chosen, or the end when it was there (a
  // running log's newest contact stays in view).
  const int32_t row = grid->Row();
  // Taken before the row count changes. With 50 contacts RowCount is 51, so row 50 is the end and
  // moves to 53 when 53 now match; row 20 stays at 20, or becomes 12 if only 12 are left.
  const bool at_end = row >= grid->RowCount() - 1;
  ProgressSink* progress = session_.Progress;
  const int32_t matches = session_.Questions().ScanLog(conditions_, progress, &record_table_);
  if (progress != nullptr) progress->Hide();
  // No match left shows the title row alone: the window stays where the
  // operator put it, without a message.
  grid->SetRowCount(matches + 1);
  const QString widest = QString::number(session_.LogBlock.RecordCount);
  grid->SetColWidth(0, QFontMetrics(font()).horizontalAdvance(widest) + 6);
  cached_row_ = -1;
  // The test is needed because std::clamp is undefined when its upper bound, here 0, lies below
  // the lower one.
  if (matches > 0) grid->SetRow(at_end ? matches : std::clamp(row, 1, matches));
  SetViewCaption();
  grid->Invalidate();
}

void ContactListWindow::CopySelection() {
  if (showing_missing_) {
    CopyMissingSelection();
    return;
  }
  vcl::GridRect r = controls_.grid->Selection();
  // Cuts the title row and the number column off the selection; the record number is written for
  // each line regardless. An empty list gives Bottom 0 below Top 1, and the clipboard keeps its
  // contents.
  r.Top = std::max(r.Top, 1);
  r.Bottom = std::min(r.Bottom, controls_.grid->RowCount() - 1);
  r.Left = std::max(r.Left, 1);
  r.Right = std::min(r.Right, kColumns - 1);
  if (r.Top > r.Bottom) return;

  vcl::SetScreenCursor(vcl::Cursor::kHourGlass);
  // A view of its own, so the controls_.grid's one-row cache stays as it is.
  auto view = std::make_unique<::QsoView>();
  std::string lines;  // CP932
  for (int32_t row = r.Top; row <= r.Bottom; ++row) {
    if (row > r.Top) lines += '\n';
    const int32_t record = RecordAt(row);
    lines += std::to_string(record);
    const bool read = Zn().ZNW_readv(&session_.LogBlock, record, view.get()) == 0;
    for (int32_t col = r.Left; col <= r.Right; ++col) {
      // The tab is written even for an unreadable record, so its line keeps the number and empty
      // fields, and the columns below still line up.
      lines += '\t';
      if (read) AppendField(lines, QsoFieldText(*view, col));
    }
  }
  QGuiApplication::clipboard()->setText(vcl::ToQt(lines));
  vcl::SetScreenCursor(vcl::Cursor::kDefault);
}

void ContactListWindow::CopyMissingSelection() {
  vcl::GridRect r = controls_.missingGrid->Selection();
  r.Top = std::max(r.Top, 1);
  r.Bottom = std::min(r.Bottom, controls_.missingGrid->RowCount() - 1);
  r.Left = std::max(r.Left, 1);
  r.Right = std::min(r.Right, kMissingColumns - 1);
  // The second test guards the indexing below when the grid has more rows than missing_users_ has
  // entries.
  if (r.Top > r.Bottom || static_cast<size_t>(r.Bottom) > missing_users_.size()) return;
  std::string lines;  // CP932
  for (int32_t row = r.Top; row <= r.Bottom; ++row) {
    const MissingUser& user = missing_users_[static_cast<size_t>(row) - 1];
    if (row > r.Top) lines += '\n';
    lines += std::to_string(user.Number);
    for (int32_t col = r.Left; col <= r.Right; ++col) {
      lines += '\t';
      // The column is 1 or 2 after the clamping above, so anything but 1 is the name.
      AppendField(lines, col == 1 ? user.Call : user.Name);
    }
  }
  QGuiApplication::clipboard()->setText(vcl::ToQt(lines));
}

void ContactListWindow::resizeEvent(QResizeEvent* event) {
  vcl::Form::resizeEvent(event);
  // Either controls_.grid fills the client area.
  for (vcl::DrawGrid* g : {controls_.grid, controls_.missingGrid}) {
    // The form may be resized before the constructor has made the grids, while the pointers are
    // still null. The hidden grid is sized too, so that switching views needs no new layout.
    if (g != nullptr) g->setGeometry(rect());
  }
}
