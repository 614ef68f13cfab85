// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// The contact list window under a real X server and window manager
// (openbox, started by the test's command through with_openbox.sh): after
// a build the last contact is current and wholly in view, whatever the
// frame takes off the window's size.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScrollBar>
#include <QTest>

#include "platform/testing/screenshot.h"
#include "platform/testing/wait.h"
#include "tests/app/app_fixture.h"
#include "tests/app/running_program.h"

namespace {

class ListWindowX11Test : public AppTest {};

TEST_F(ListWindowX11Test, LastRowIsWhollyInViewAfterABuild) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  StartOpen(12, 60);
  for (int build = 1; build <= 2; ++build) {
    SCOPED_TRACE(build);
    Main().controls().callSignBox->SetText("JA1AAA");
    Main().controls().contactListButton->click();  // "一覧表示"
    ASSERT_TRUE(ContactList().isVisible()) << "the build showed no list";
    vcl::DrawGrid& grid = *ContactList().controls().grid;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ContactList()));
    // The frame turns up, and the window is fitted into the stored size.
    EXPECT_TRUE(vcl::WaitUntil(
        [&] { return ContactList().frameGeometry().size() != ContactList().size(); }));
    QTest::qWait(300);
    EXPECT_EQ(grid.Row(), 60);
    const QRect cell = grid.visualRect(grid.currentIndex());
    EXPECT_GE(cell.top(), 0);
    EXPECT_LT(cell.bottom(), grid.viewport()->height())
        << "viewport " << grid.viewport()->height() << ", scroll bar shown "
        << grid.horizontalScrollBar()->isVisible();
    EXPECT_EQ(ContactList().frameGeometry().size(), QSize(999, 420));
    vcl::SaveScreenshot(ContactList(), "x11_contact_list_last_row");
    ContactList().Close();
  }
}

}  // namespace
