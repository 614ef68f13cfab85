// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// draw_grid.h - a grid of cells that its owner draws, with one fixed column
// and one fixed row, as the contact list shows its contacts.
//
// The grid is a QTableView: the fixed row is its column header, the fixed
// column its row header and cell (0, 0) the corner between them.  The model
// behind it holds nothing but the number of rows; every cell, fixed or not,
// is painted by the standard painting (background, bevel, selection colour,
// focus frame) and then handed to OnDrawCell, which draws its text with
// DrawTextA.  Only the visible cells are ever painted, so a grid of a million
// rows costs what a grid of twenty does.
//
// Coordinates are those of the whole grid: column 0 and row 0 are the fixed
// ones, the cells that scroll start at column 1 and row 1.
//
// Lives beside its users, the contact list and the summary window; it knows
// nothing of either.
#ifndef PEMRICK_WINDOWS_DRAW_GRID_H_
#define PEMRICK_WINDOWS_DRAW_GRID_H_

#include <QColor>
#include <QFont>
#include <QRect>
#include <QTableView>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/controls.h"

class QAbstractButton;
class QPainter;

namespace vcl {

class GridModel;

// The cells selected: columns Left to Right and rows Top to Bottom.
struct GridRect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const GridRect&) const = default;
};

// What DrawTextA drew, for tests that look at a painting's texts.
struct DrawnText {
  int32_t col = -1, row = -1;  // the cell being drawn
  std::string text;            // CP932
  QRect rect;                  // the rectangle passed in
  uint32_t format = 0;
  QColor color;
};

// The drawing context of the cell being drawn: the grid's painter, its font
// and the text colour that the standard painting chose for the cell.
struct GridCanvas {
  QPainter* painter = nullptr;
  QFont font;
  QColor text_color;
  int32_t col = -1, row = -1;
  std::vector<DrawnText>* trace = nullptr;
};

// Format flags of DrawTextA.
inline constexpr uint32_t DT_LEFT = 0x0;
inline constexpr uint32_t DT_CENTER = 0x1;
inline constexpr uint32_t DT_RIGHT = 0x2;
inline constexpr uint32_t DT_VCENTER = 0x4;
inline constexpr uint32_t DT_SINGLELINE = 0x20;
inline constexpr uint32_t DT_NOPREFIX = 0x800;

// Draws `count` bytes of the CP932 `text` (-1: up to its zero byte) into
// `rect`, clipped to it, in the canvas's font and text colour.  The
// horizontal place is DT_LEFT, DT_CENTER or DT_RIGHT; on a single line
// (DT_SINGLELINE) the vertical one is the top or DT_VCENTER.
// Without DT_NOPREFIX an "&" underlines the character after it ("&&" draws
// one "&").  Returns the height of the text drawn.
int DrawTextA(GridCanvas& dc, const char* text, int count, const QRect* rect, uint32_t format);

class DrawGrid : public QTableView, public Control {
 public:
  // A grid of `col_count` columns (the fixed one included) and the fixed
  // row alone; default column width 64, row height 24, lines 1 pixel wide.
  DrawGrid(QWidget* parent, std::string name, int32_t col_count);
  ~DrawGrid() override;

  static constexpr int32_t kDefaultColWidth = 64;
  static constexpr int32_t kDefaultRowHeight = 24;
  static constexpr int32_t kGridLineWidth = 1;

  // Draws one cell; `rect` is the cell without its grid line, in the
  // coordinates of Canvas()'s painter.
  std::function<void(DrawGrid& sender, int32_t col, int32_t row, const QRect& rect)> OnDrawCell;
  // A character key (one CP932 byte); setting it to 0 keeps it from the
  // grid's own handling.
  std::function<void(DrawGrid& sender, char& key)> OnKeyPress;
  // The grid has no wheel behaviour of its own: each wheel turn over it is
  // handed on, as the first parameter of a wheel message (the signed amount
  // in its high 16 bits).
  std::function<void(DrawGrid& sender, uint32_t wparam)> OnMouseWheel;
  // The copy key (Ctrl+C).
  std::function<void(DrawGrid& sender)> OnCopy;

  int32_t ColCount() const { return col_count_; }
  // 1 or more: the fixed column and the others; columns are added or taken
  // away at the end.
  void SetColCount(int32_t cols);
  int32_t RowCount() const;
  void SetRowCount(int32_t rows);  // 1 or more: the fixed row and the others

  // The width of a column without its grid line.
  int32_t ColWidth(int32_t col) const;
  void SetColWidth(int32_t col, int32_t width);

  // The current cell (column 1, row 1 while none has been made current).
  int32_t Col() const;
  int32_t Row() const;
  // Makes `row` current in the present column: the selection shrinks to
  // that cell and the grid scrolls it into view.  Nothing changes when it
  // is current already.
  void SetRow(int32_t row);
  // The selected range (the current cell when nothing else is selected).
  GridRect Selection() const;

  // Repaints every cell.
  void Invalidate();

  // The drawing context; valid inside OnDrawCell.
  GridCanvas& Canvas() { return canvas_; }

  // Every text that DrawTextA draws on this grid is appended to `trace`
  // (null: none is kept).
  void SetTextTrace(std::vector<DrawnText>* trace) { trace_ = trace; }

  // For the header and cell painters: sets up the canvas and runs OnDrawCell.
  void DrawCell(QPainter* painter, int32_t col, int32_t row, const QRect& rect,
                const QColor& text_color);

 private:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Typing into the grid searches nothing.
  void keyboardSearch(const QString&) override {}

  void PassWheel(QWheelEvent* event);
  bool CornerEvent(QEvent* event);

  int32_t col_count_;
  int32_t col0_width_ = kDefaultColWidth;
  GridModel* model_;
  QAbstractButton* corner_ = nullptr;
  int corner_drag_from_ = -1;  // the pointer's x when sizing column 0 began
  int corner_drag_width_ = 0;
  GridCanvas canvas_;
  std::vector<DrawnText>* trace_ = nullptr;
};

}  // namespace vcl

#endif  // PEMRICK_WINDOWS_DRAW_GRID_H_
