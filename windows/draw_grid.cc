// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/draw_grid.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QWheelEvent>
#include <algorithm>
#include <climits>
#include <string_view>

#include "platform/text.h"

namespace vcl {

// The rows and columns of the scrolling cells, and nothing else: every
// cell's look comes from the grid's OnDrawCell.
class GridModel : public QAbstractTableModel {
 public:
  GridModel(QObject* parent, int columns) : QAbstractTableModel(parent), columns_(columns) {}

  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : rows_; }
  int columnCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : columns_;
  }
  QVariant data(const QModelIndex&, int) const override { return QVariant(); }
  QVariant headerData(int, Qt::Orientation, int) const override { return QVariant(); }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
  }

  // Columns are added or taken away at the end; the others keep their widths.
  void SetColumns(int columns) {
    if (columns > columns_) {
      beginInsertColumns(QModelIndex(), columns_, columns - 1);
      columns_ = columns;
      endInsertColumns();
    } else if (columns < columns_) {
      beginRemoveColumns(QModelIndex(), columns, columns_ - 1);
      columns_ = columns;
      endRemoveColumns();
    }
  }

  // Rows are added or taken away at the end; the columns' widths stay.
  void SetRows(int rows) {
    if (rows > rows_) {
      beginInsertRows(QModelIndex(), rows_, rows - 1);
      rows_ = rows;
      endInsertRows();
    } else if (rows < rows_) {
      beginRemoveRows(QModelIndex(), rows, rows_ - 1);
      rows_ = rows;
      endRemoveRows();
    }
  }

 private:
  int rows_ = 0;
  int columns_;
};

namespace {

constexpr int kSizingZone = 4;  // pixels left of the line after column 0

QPalette::ColorGroup GroupOf(QStyle::State state) {
  if (!(state & QStyle::State_Enabled)) return QPalette::Disabled;
  return (state & QStyle::State_Active) ? QPalette::Normal : QPalette::Inactive;
}

// Paints a scrolling cell: the standard background (the selection colour
// for selected cells and for the current one) and focus frame, then the
// grid's OnDrawCell.
class CellDelegate : public QStyledItemDelegate {
 public:
  explicit CellDelegate(DrawGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    if (index == grid_->currentIndex()) opt.state |= QStyle::State_Selected;
    const bool selected = opt.state & QStyle::State_Selected;
    const QWidget* widget = opt.widget ? opt.widget : grid_;
    painter->save();
    widget->style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    painter->restore();
    QColor color = opt.palette.color(GroupOf(opt.state),
                                     selected ? QPalette::HighlightedText : QPalette::Text);
    grid_->DrawCell(painter, index.column() + 1, index.row() + 1, opt.rect, color);
  }

 private:
  DrawGrid* grid_;
};

// The fixed row (horizontal) or the fixed column (vertical): the standard
// section bevel, then the grid's OnDrawCell.
class GridHeader : public QHeaderView {
 public:
  GridHeader(Qt::Orientation orientation, DrawGrid* grid)
      : QHeaderView(orientation, grid), grid_(grid) {}

 private:
  void paintSection(QPainter* painter, const QRect& rect, int logical) const override {
    painter->save();
    QHeaderView::paintSection(painter, rect, logical);
    painter->restore();
    const bool horizontal = orientation() == Qt::Horizontal;
    grid_->DrawCell(painter, horizontal ? logical + 1 : 0, horizontal ? 0 : logical + 1,
                    rect.adjusted(0, 0, -DrawGrid::kGridLineWidth, -DrawGrid::kGridLineWidth),
                    palette().color(QPalette::ButtonText));
  }

  DrawGrid* grid_;
};

}  // namespace

int DrawTextA(GridCanvas& dc, const char* text, int count, const QRect* rect, uint32_t format) {
  if (dc.painter == nullptr || text == nullptr || rect == nullptr) return 0;
  std::string_view bytes =
      count < 0 ? std::string_view(text) : std::string_view(text, static_cast<size_t>(count));
  int flags = 0;
  flags |= (format & DT_CENTER)  ? Qt::AlignHCenter
           : (format & DT_RIGHT) ? Qt::AlignRight
                                 : Qt::AlignLeft;
  if (format & DT_SINGLELINE) {
    flags |= Qt::TextSingleLine;
    flags |= (format & DT_VCENTER) ? Qt::AlignVCenter : Qt::AlignTop;
  } else {
    flags |= Qt::AlignTop;
  }
  if (!(format & DT_NOPREFIX)) flags |= Qt::TextShowMnemonic;

  QPainter& p = *dc.painter;
  p.save();
  p.setClipRect(*rect, Qt::IntersectClip);
  p.setFont(dc.font);
  p.setPen(dc.text_color);
  QRect drawn;
  p.drawText(*rect, flags, ToQt(bytes), &drawn);
  p.restore();
  if (dc.trace != nullptr) {
    dc.trace->push_back(
        DrawnText{dc.col, dc.row, std::string(bytes), *rect, format, dc.text_color});
  }
  return drawn.height();
}

DrawGrid::DrawGrid(QWidget* parent, std::string name, int32_t col_count)
    : QTableView(parent), Control(this, std::move(name)), col_count_(std::max(col_count, 1)) {
  // The headers get their sizes before the model gives them sections.
  auto* top = new GridHeader(Qt::Horizontal, this);
  top->setMinimumSectionSize(1);
  top->setDefaultSectionSize(kDefaultColWidth + kGridLineWidth);
  top->setSectionResizeMode(QHeaderView::Interactive);  // sized by dragging the title lines
  top->setFixedHeight(kDefaultRowHeight + kGridLineWidth);
  auto* left = new GridHeader(Qt::Vertical, this);
  left->setMinimumSectionSize(1);
  left->setDefaultSectionSize(kDefaultRowHeight + kGridLineWidth);
  left->setSectionResizeMode(QHeaderView::Fixed);
  left->setFixedWidth(col0_width_ + kGridLineWidth);
  for (QHeaderView* h : {static_cast<QHeaderView*>(top), static_cast<QHeaderView*>(left)}) {
    h->setSectionsClickable(false);
    h->setSectionsMovable(false);
    h->setHighlightSections(false);
    h->setStretchLastSection(false);
    h->viewport()->installEventFilter(this);
  }
  setHorizontalHeader(top);
  setVerticalHeader(left);
  // Only dragging sizes a column: a double click on a title line would
  // fit the column to its contents, which the model does not hold.
  disconnect(top, &QHeaderView::sectionHandleDoubleClicked, this, nullptr);

  model_ = new GridModel(this, col_count_ - 1);
  setModel(model_);
  setItemDelegate(new CellDelegate(this));

  setSelectionMode(QAbstractItemView::ContiguousSelection);  // one range of cells
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setTabKeyNavigation(false);
  setShowGrid(true);
  setGridStyle(Qt::SolidLine);
  setWordWrap(false);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  verticalScrollBar()->setTracking(true);  // scrolls while the thumb is dragged
  horizontalScrollBar()->setTracking(true);
  verticalScrollBar()->installEventFilter(this);
  horizontalScrollBar()->installEventFilter(this);

  // Cell (0, 0): painted here, and its right edge sizes column 0; it never
  // selects anything.
  corner_ = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
  if (corner_ != nullptr) {
    corner_->installEventFilter(this);
    corner_->setMouseTracking(true);
  }
}

DrawGrid::~DrawGrid() = default;

int32_t DrawGrid::RowCount() const { return model_->rowCount(QModelIndex()) + 1; }

void DrawGrid::SetRowCount(int32_t rows) { model_->SetRows(std::max(rows, 1) - 1); }

void DrawGrid::SetColCount(int32_t cols) {
  col_count_ = std::max(cols, 1);
  model_->SetColumns(col_count_ - 1);
}

int32_t DrawGrid::ColWidth(int32_t col) const {
  if (col == 0) return col0_width_;
  if (col < 0 || col >= col_count_) return 0;
  return horizontalHeader()->sectionSize(col - 1) - kGridLineWidth;
}

void DrawGrid::SetColWidth(int32_t col, int32_t width) {
  // No wider than a widget can be, so that the grid line added below and
  // the sum of the columns stay within int.
  width = std::clamp(width, 0, QWIDGETSIZE_MAX - kGridLineWidth);
  if (col == 0) {
    col0_width_ = width;
    verticalHeader()->setFixedWidth(width + kGridLineWidth);
    updateGeometries();
    Invalidate();
  } else if (col > 0 && col < col_count_) {
    horizontalHeader()->resizeSection(col - 1, width + kGridLineWidth);
  }
}

int32_t DrawGrid::Col() const {
  QModelIndex current = currentIndex();
  return current.isValid() ? current.column() + 1 : 1;
}

int32_t DrawGrid::Row() const {
  QModelIndex current = currentIndex();
  return current.isValid() ? current.row() + 1 : 1;
}

void DrawGrid::SetRow(int32_t row) {
  if (row < 1 || row >= RowCount()) return;
  QModelIndex current = currentIndex();
  if (current.isValid() && current.row() == row - 1) return;
  QModelIndex index = model_->index(row - 1, current.isValid() ? current.column() : 0);
  setCurrentIndex(index);
  selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
  scrollTo(index);
}

GridRect DrawGrid::Selection() const {
  const QItemSelection selection = selectionModel()->selection();
  if (selection.isEmpty()) return GridRect{Col(), Row(), Col(), Row()};
  GridRect r{INT32_MAX, INT32_MAX, 0, 0};
  for (const QItemSelectionRange& range : selection) {
    r.Left = std::min(r.Left, range.left() + 1);
    r.Top = std::min(r.Top, range.top() + 1);
    r.Right = std::max(r.Right, range.right() + 1);
    r.Bottom = std::max(r.Bottom, range.bottom() + 1);
  }
  return r;
}

void DrawGrid::Invalidate() {
  viewport()->update();
  horizontalHeader()->viewport()->update();
  verticalHeader()->viewport()->update();
  if (corner_ != nullptr) corner_->update();
}

void DrawGrid::DrawCell(QPainter* painter, int32_t col, int32_t row, const QRect& rect,
                        const QColor& text_color) {
  if (!OnDrawCell) return;
  canvas_ = GridCanvas{painter, font(), text_color, col, row, trace_};
  OnDrawCell(*this, col, row, rect);
  canvas_.painter = nullptr;
}

void DrawGrid::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    if (OnCopy) OnCopy(*this);
    event->accept();
    return;
  }
  const QString text = event->text();
  if (OnKeyPress && text.size() == 1) {
    std::string bytes = FromQt(text);
    if (bytes.size() == 1) {
      char key = bytes[0];
      OnKeyPress(*this, key);
      if (key == 0) {
        event->accept();
        return;
      }
    }
  }
  QTableView::keyPressEvent(event);
}

void DrawGrid::resizeEvent(QResizeEvent* event) {
  // A current row in full view stays so when the cells' area shrinks: a
  // window manager's frame or a horizontal scroll bar that turns up after
  // the row was scrolled to would hide it otherwise.
  const QModelIndex current = currentIndex();
  const int top = current.isValid() ? rowViewportPosition(current.row()) : -1;
  const bool in_view = top >= 0 && top + rowHeight(current.row()) <= event->oldSize().height();
  QTableView::resizeEvent(event);
  if (in_view) {
    const int left = horizontalScrollBar()->value();
    scrollTo(current);
    horizontalScrollBar()->setValue(left);
  }
}

void DrawGrid::wheelEvent(QWheelEvent* event) { PassWheel(event); }

void DrawGrid::PassWheel(QWheelEvent* event) {
  event->accept();
  // Only the vertical wheel makes wheel messages; the touchpad's phase
  // events, which carry no amount, make none.
  const int amount = event->angleDelta().y();
  if (amount == 0 || !OnMouseWheel) return;
  const auto high = static_cast<uint16_t>(static_cast<int16_t>(std::clamp(amount, -32768, 32767)));
  uint32_t keys = 0;
  if (event->buttons() & Qt::LeftButton) keys |= 0x0001;   // MK_LBUTTON
  if (event->buttons() & Qt::RightButton) keys |= 0x0002;  // MK_RBUTTON
  if (event->modifiers() & Qt::ShiftModifier) keys |= 0x0004;
  if (event->modifiers() & Qt::ControlModifier) keys |= 0x0008;
  if (event->buttons() & Qt::MiddleButton) keys |= 0x0010;  // MK_MBUTTON
  OnMouseWheel(*this, (static_cast<uint32_t>(high) << 16) | keys);
}

bool DrawGrid::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Wheel) {
    // Over the headers, the corner and the scroll bars too: the wheel is the
    // grid's wherever over it the pointer stands.
    PassWheel(static_cast<QWheelEvent*>(event));
    return true;
  }
  if (watched == corner_ && corner_ != nullptr) return CornerEvent(event);
  return QTableView::eventFilter(watched, event);
}

bool DrawGrid::CornerEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::Paint: {
      QPainter painter(corner_);
      QStyleOptionHeader opt;
      opt.initFrom(corner_);
      opt.state |= QStyle::State_Raised | QStyle::State_Horizontal;
      opt.rect = corner_->rect();
      opt.position = QStyleOptionHeader::OnlyOneSection;
      painter.save();
      style()->drawControl(QStyle::CE_Header, &opt, &painter, corner_);
      painter.restore();
      DrawCell(&painter, 0, 0, corner_->rect().adjusted(0, 0, -kGridLineWidth, -kGridLineWidth),
               opt.palette.color(QPalette::ButtonText));
      return true;
    }
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::LeftButton &&
          mouse->position().x() >= corner_->width() - kSizingZone) {
        corner_drag_from_ = static_cast<int>(mouse->globalPosition().x());
        corner_drag_width_ = col0_width_;
      }
      return true;
    }
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (corner_drag_from_ >= 0) {
        int dx = static_cast<int>(mouse->globalPosition().x()) - corner_drag_from_;
        SetColWidth(0, std::max(corner_drag_width_ + dx, 1));
      } else if (mouse->position().x() >= corner_->width() - kSizingZone) {
        corner_->setCursor(Qt::SplitHCursor);
      } else {
        corner_->unsetCursor();
      }
      return true;
    }
    case QEvent::MouseButtonRelease:
      corner_drag_from_ = -1;
      return true;
    case QEvent::MouseButtonDblClick:
      return true;
    default:
      return false;
  }
}

}  // namespace vcl
