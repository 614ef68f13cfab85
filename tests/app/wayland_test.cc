// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// The program under a real Wayland compositor (weston's headless back end,
// started by the test's command through tests/support/with_weston.sh).
// Wayland places windows itself and tells a program nothing of where they
// are: the settings keep the position stored, which the next start under X
// takes.  The main window offers no minimise or maximise button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QTest>

#include "platform/testing/screenshot.h"
#include "platform/testing/wait.h"
#include "tests/app/app_fixture.h"
#include "tests/app/running_program.h"
#include "windows/contact_list_window.h"

namespace {

class WaylandTest : public AppTest {};

TEST_F(WaylandTest, StartsShowsAndClosesWithAltXKeepingThePositions) {
  ASSERT_TRUE(QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
      << QGuiApplication::platformName().toStdString();
  Settings(MakeUserList(12), MakeLog(20),
           "Left=250\nTop=180\nIchiran=40,60,999,420,80,77,57,31,27,52,34,53,31,35,80,175,190,190,"
           "9,9\n");
  Start();
  ASSERT_FALSE(program->application().Terminated());
  Main().Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Main()));
  EXPECT_EQ(Main().windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint),
            Qt::WindowFlags());
  vcl::SaveScreenshot(Main(), "wayland_main_window");

  // The contact list window keeps its stored place too.
  Main().controls().callSignBox->SetText("JA1AAA");
  Main().controls().contactListButton->click();  // "一覧表示"
  ASSERT_TRUE(ContactList().isVisible());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&ContactList()));
  ContactList().Close();

  // weston's headless back end has no seat, so no window ever gets the
  // keyboard: the main window is made the active one, as a compositor with
  // a keyboard makes it, and Alt+X goes through Qt's shortcuts.
  QApplication::setActiveWindow(&Main());
  QTest::keyClick(&Main(), Qt::Key_X, Qt::AltModifier);  // "終了(&X)"
  EXPECT_TRUE(vcl::WaitUntil([&] { return !Main().isVisible(); }));
  EXPECT_TRUE(program->application().Terminated());
  EXPECT_EQ(Setting("Left"), "250");
  EXPECT_EQ(Setting("Top"), "180");
  EXPECT_EQ(Setting("Call"), "JA1AAA");  // what the boxes held is saved as ever
  program.reset();                       // the list window writes its geometry as it goes
  EXPECT_EQ(Setting("Ichiran").substr(0, 6), "40,60,");
}

}  // namespace
