// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/application.h"

#include <gtest/gtest.h>

#include <QTimer>

#include "platform/controls.h"
#include "platform/form.h"

namespace {

// Exercises the life of a vcl::Application with plain forms: termination before the run, a run
// ended by closing the main form, and the pointer to the current application. Form handlers add to
// a Counting, which is read after Run has returned.
struct Counting {
  int shows = 0;
  int queries = 0;
};

TEST(Application, TerminationBeforeRunShowsMainFormOnceAndEnds) {
  vcl::Application app("/opt/x/prog");
  app.Initialize();
  vcl::Form main("Main");
  Counting c;
  main.OnShow = [&] { ++c.shows; };
  main.OnCloseQuery = [&](bool&) { ++c.queries; };
  app.SetMainForm(&main);
  app.Terminate();
  app.Run();  // returns without waiting for the operator
  EXPECT_EQ(c.shows, 1);
  EXPECT_EQ(c.queries, 0);  // no close query when the run ends this way
  EXPECT_TRUE(app.Terminated());
}

TEST(Application, RunsUntilMainFormClosesAndRespectsCloseQuery) {
  vcl::Application app("/opt/x/prog");
  app.Initialize();
  vcl::Form main("Main");
  vcl::Form other("Other");
  Counting c;
  bool allow = false;
  main.OnCloseQuery = [&](bool& can_close) {
    ++c.queries;
    can_close = allow;
  };
  app.SetMainForm(&main);
  // A zero timer fires only once Run has an event loop going, so these closes happen during the
  // run.
  QTimer::singleShot(0, [&] {
    other.Show();
    other.Close();  // another window closing does not end the run
    main.Close();   // refused
    EXPECT_TRUE(main.Visible());
    allow = true;
    main.Close();
  });
  app.Run();
  // One query for the refused close and one for the accepted one.
  EXPECT_EQ(c.queries, 2);
  EXPECT_FALSE(main.Visible());
  EXPECT_TRUE(app.Terminated());
}

TEST(Application, CurrentIsTheRunningOne) {
  EXPECT_EQ(vcl::Application::Current(), nullptr);
  {
    vcl::Application app("/opt/x/prog");
    EXPECT_EQ(vcl::Application::Current(), &app);
    EXPECT_EQ(app.ExeName(), "/opt/x/prog");
  }
  // The block above has destroyed the application, and that must clear the pointer.
  EXPECT_EQ(vcl::Application::Current(), nullptr);
}

}  // namespace
