// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// The owner-drawn grid on its own, on Qt's offscreen platform: a double
// click on a title line sizes nothing, and a current row in full view
// stays in view when the cells' area shrinks.
#include "windows/draw_grid.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

namespace {

class DrawGridTest : public testing::Test {
 protected:
  DrawGridTest() : grid_(new vcl::DrawGrid(&window_, "DrawGrid1", 16)) {
    grid_->SetRowCount(101);
    for (int32_t col = 1; col < 16; ++col) grid_->SetColWidth(col, 40);
    window_.resize(800, 300);
    grid_->setGeometry(window_.rect());
    window_.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window_));
  }

  // The current row's cells stand wholly inside the cells' area.
  bool CurrentRowInView() const {
    const QRect cell = grid_->visualRect(grid_->currentIndex());
    return cell.isValid() && cell.top() >= 0 && cell.bottom() < grid_->viewport()->height();
  }

  QWidget window_;
  vcl::DrawGrid* grid_;
};

TEST_F(DrawGridTest, DoubleClickOnATitleLineLeavesEveryWidth) {
  QWidget* titles = grid_->horizontalHeader()->viewport();
  for (int32_t col : {1, 2, 7}) {
    SCOPED_TRACE(col);
    const int line = grid_->horizontalHeader()->sectionViewportPosition(col - 1) +
                     grid_->horizontalHeader()->sectionSize(col - 1) - 1;
    QTest::mouseDClick(titles, Qt::LeftButton, {}, QPoint(line, 10));
    for (int32_t c = 1; c < 16; ++c) EXPECT_EQ(grid_->ColWidth(c), 40) << c;
  }
  // Dragging the same line still sizes the column.
  const int line = grid_->horizontalHeader()->sectionSize(0) - 1;
  QTest::mousePress(titles, Qt::LeftButton, {}, QPoint(line, 10));
  QTest::mouseMove(titles, QPoint(line + 25, 10));
  QTest::mouseRelease(titles, Qt::LeftButton, {}, QPoint(line + 25, 10));
  EXPECT_EQ(grid_->ColWidth(1), 65);
}

TEST_F(DrawGridTest, CurrentRowStaysInViewWhenTheAreaShrinks) {
  grid_->SetRow(100);
  ASSERT_TRUE(CurrentRowInView());
  // A frame taking 21 pixels off the height, as a window manager's does.
  grid_->resize(grid_->width(), grid_->height() - 21);
  EXPECT_TRUE(CurrentRowInView());
  // Columns wide enough to bring the horizontal scroll bar.
  ASSERT_FALSE(grid_->horizontalScrollBar()->isVisible());
  for (int32_t col = 1; col < 16; ++col) grid_->SetColWidth(col, 80);
  QTest::qWait(50);
  ASSERT_TRUE(grid_->horizontalScrollBar()->isVisible());
  EXPECT_TRUE(CurrentRowInView());
  EXPECT_EQ(grid_->Row(), 100);
  // Scrolled sideways, the grid keeps its columns where they were.
  grid_->horizontalScrollBar()->setValue(3);
  grid_->resize(grid_->width(), grid_->height() - 30);
  EXPECT_TRUE(CurrentRowInView());
  EXPECT_EQ(grid_->horizontalScrollBar()->value(), 3);
  // A row out of view is left where it is.
  grid_->verticalScrollBar()->setValue(0);
  ASSERT_FALSE(CurrentRowInView());
  grid_->resize(grid_->width(), grid_->height() - 10);
  EXPECT_EQ(grid_->verticalScrollBar()->value(), 0);
}

}  // namespace
