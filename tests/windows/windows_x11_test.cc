// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// The windows under a real X server and window manager (openbox, started by
// the test's command through with_openbox.sh), where frames take room: the
// certificate window stands centred, frame included, at every showing, and
// a message box is wide enough for its whole caption.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <vector>

#include "platform/dialog_seam.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/wait.h"
#include "tests/app/app_fixture.h"
#include "tests/app/running_program.h"
#include "windows/certificate_window.h"

namespace {

class WindowsX11Test : public AppTest {};

TEST_F(WindowsX11Test, CertificateStandsCentredAtEveryShowing) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  StartOpen(12, 60);
  std::vector<QRect> frames;
  seam.on_modal = [&](vcl::Form& form) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // A loaded machine's window manager may take its time.
    EXPECT_TRUE(vcl::WaitUntil([&] { return form.frameGeometry().size() != form.size(); }, 10000));
    QTest::qWait(300);  // the window manager's last move, if any
    frames.push_back(form.frameGeometry());
    vcl::SaveScreenshot(form, "x11_certificate_showing_" + std::to_string(frames.size()));
  };
  for (int showing = 1; showing <= 3; ++showing) {
    Main().controls().callSignBox->SetText("JA1AAA");
    Main().controls().stationAwardButton->click();  // "アワード １"
  }
  ASSERT_EQ(frames.size(), 3u);
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  for (const QRect& frame : frames) {
    EXPECT_EQ(frame, frames[0]);
    EXPECT_LE(std::abs(frame.center().x() - screen.center().x()), 1) << frame.x();
    EXPECT_LE(std::abs(frame.center().y() - screen.center().y()), 1) << frame.y();
  }
}

TEST_F(WindowsX11Test, MessageBoxShowsItsWholeCaption) {
  vcl::Application app(Exe());
  app.Initialize();
  struct Case {
    const char* caption;
    const char* text;
  };
  // The shortest text under the longest caption the windows show.
  const Case cases[] = {
      {"Zarnel ペムリック", "もっと頑張りましょう！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    int frame_width = 0, title_bar = 0, needed = 0;
    bool seen = false;
    int ticks = 0, framed_at = 0;
    Qt::WindowFlags flags;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
      ++ticks;
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
          if (qobject_cast<QMessageBox*>(w) != nullptr && w->isVisible()) modal = w;
        }
      }
      auto* box = qobject_cast<QMessageBox*>(modal);
      if (box == nullptr) return;
      // Framed (the window manager's frame holds the box and its title bar;
      // before that Qt may report a frame of any size), and a few ticks for
      // the window manager to settle; at most 30 s, as the sanitizer builds
      // take the window manager's round trips slowly.
      const QRect frame = box->frameGeometry(), inner = box->geometry();
      if (framed_at == 0 && frame.contains(inner) && frame.top() < inner.top()) framed_at = ticks;
      if ((framed_at == 0 || ticks < framed_at + 4) && ticks < 600) return;
      seen = framed_at != 0;
      flags = box->windowFlags();
      frame_width = box->frameGeometry().width();
      title_bar = box->geometry().top() - box->frameGeometry().top();
      QFont bold = box->font();
      bold.setBold(true);
      needed = QFontMetrics(bold).horizontalAdvance(box->windowTitle());
      vcl::SaveScreenshot(*box, "x11_message_box_caption");
      box->accept();
    });
    look.start(50);
    vcl::MessageRequest request;
    request.text = S(c.text);
    request.caption = S(c.caption);
    request.icon = vcl::MsgIcon::kExclamation;
    vcl::RealSeam().ShowMessage(request);
    ASSERT_TRUE(seen);
    // Beside the caption, the title bar holds the window's icon and its
    // close button, each about as wide as the bar is high, and margins.
    EXPECT_GE(frame_width, needed + 3 * title_bar) << "title bar " << title_bar;
    // No minimise or maximise button takes room from it.
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  }
}

}  // namespace
