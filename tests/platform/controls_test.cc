// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/controls.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/dialog_seam.h"
#include "platform/dialogs.h"
#include "platform/form.h"
#include "platform/progress_dialog.h"
#include "platform/screen.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/scripted_seam.h"
#include "platform/testing/wait.h"
#include "platform/text.h"
#include "port/files.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

using testsupport::TempDir;

namespace {

// A small window with one of each control, as a layout would make it.
class ControlsTest : public testing::Test {
 protected:
  // Lays out the controls, shows the form and waits for it to become the active window, because
  // the tests send keys and check focus, which depend on that. The handlers are in place before
  // the form opens.
  ControlsTest() {
    form.SetCaption(vcl::Sjis("テスト"));
    form.SetClientSize(300, 120);
    label->SetCaption(vcl::Sjis("コールサイン(&C)"));
    label->SetPosition(8, 8);
    edit->SetBounds(120, 4, 80, 26);
    edit->SetUpperCase(true);
    edit->SetInputMethodOff(true);
    plain->SetBounds(120, 40, 80, 26);
    // Links the label's access key to the box: Alt+C then moves the focus to edit.
    label->SetFocusControl(edit);
    speed->SetBounds(8, 80, 80, 29);
    speed->SetCaption("&Help");
    button->SetBounds(100, 80, 80, 29);
    button->SetCaption("OK");
    close->SetBounds(200, 80, 90, 29);
    close->SetCaption(vcl::Sjis("終了(&X)"));
    speed->OnClick = [this](vcl::Control& sender) { clicked = &sender; };
    form.OnCloseQuery = [this](bool&) { ++close_queries; };
    form.SetActiveControl(button);
    form.Show();
    form.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
  }

  vcl::Form form{"Test"};
  // The controls are built on the form, so form must stay declared above them: members are
  // initialised in the order of declaration.
  vcl::Label* label = new vcl::Label(&form, "Label1");
  vcl::Edit* edit = new vcl::Edit(&form, "Edit1");
  vcl::Edit* plain = new vcl::Edit(&form, "Edit2");
  vcl::SpeedButton* speed = new vcl::SpeedButton(&form, "Speed1");
  vcl::Button* button = new vcl::Button(&form, "Button1");
  vcl::CloseBitBtn* close = new vcl::CloseBitBtn(&form, "BitBtn1");
  vcl::Control* clicked = nullptr;
  int close_queries = 0;
};

TEST_F(ControlsTest, ActiveControlHasFocusAtOpen) { EXPECT_TRUE(button->hasFocus()); }

TEST_F(ControlsTest, LabelAccessKeyFocusesItsControl) {
  QTest::keyClick(&form, Qt::Key_C, Qt::AltModifier);
  EXPECT_TRUE(edit->hasFocus());
  EXPECT_EQ(label->Caption(), vcl::Sjis("コールサイン(&C)"));
  EXPECT_GT(label->width(), 0);  // sized to its text
}

TEST_F(ControlsTest, UpperCaseBoxTakesTypedLettersAsCapitals) {
  edit->setFocus();
  QTest::keyClicks(edit, "ja1abc/p");
  EXPECT_EQ(edit->Text(), "JA1ABC/P");
  QTest::keyClicks(plain, "cw");
  EXPECT_EQ(plain->Text(), "cw");
  // Text set by the program is shown in capitals too; it comes back as CP932.
  edit->SetText(vcl::Sjis("ja1ａｱ表"));
  // Only the ASCII letters change: ja1 becomes JA1, while the full-width letter, the half-width
  // kana and the kanji stay as they were.
  EXPECT_EQ(edit->Text(), vcl::Sjis("JA1ａｱ表"));
  EXPECT_FALSE(edit->testAttribute(Qt::WA_InputMethodEnabled));
  EXPECT_TRUE(edit->inputMethodHints() & Qt::ImhLatinOnly);
}

TEST_F(ControlsTest, SpeedButtonTakesNoFocusButItsAccessKeyClicks) {
  QTest::mouseClick(speed, Qt::LeftButton);
  EXPECT_EQ(clicked, static_cast<vcl::Control*>(speed));
  EXPECT_TRUE(button->hasFocus());
  // Cleared so that the mouse click above cannot satisfy the wait below.
  clicked = nullptr;
  QTest::keyClick(&form, Qt::Key_H, Qt::AltModifier);
  EXPECT_TRUE(vcl::WaitUntil([&] { return clicked == speed; }));
}

TEST_F(ControlsTest, CloseButtonClosesItsWindowThroughCloseQuery) {
  vcl::SaveScreenshot(form, "platform_controls");
  QTest::keyClick(&form, Qt::Key_X, Qt::AltModifier);
  EXPECT_TRUE(vcl::WaitUntil([&] { return close_queries == 1; }));
  // The fixture's handler leaves its bool argument alone, which lets the close go ahead.
  EXPECT_FALSE(form.Visible());
}

// As on Windows, Enter clicks the push button that has the focus, and only
// that one: Enter in an edit box clicks nothing.
TEST_F(ControlsTest, EnterClicksTheFocusedButtonOnly) {
  int clicks = 0;
  button->OnClick = [&](vcl::Control&) { ++clicks; };
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(clicks, 0);
  button->setFocus();
  QTest::keyClick(button, Qt::Key_Return);
  QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
  QTest::keyClick(button, Qt::Key_Return, Qt::ControlModifier);  // not plain Enter
  // Return and the keypad's Enter count once each; Ctrl+Return adds nothing, and neither did
  // Return in the edit box.
  EXPECT_EQ(clicks, 2);
  EXPECT_TRUE(form.Visible());
  close->setFocus();
  QTest::keyClick(close, Qt::Key_Return);
  EXPECT_TRUE(vcl::WaitUntil([&] { return close_queries == 1; }));
  EXPECT_FALSE(form.Visible());
}

TEST_F(ControlsTest, HintAndVisibility) {
  speed->SetHint("/home/op");
  EXPECT_EQ(speed->toolTip(), "/home/op");
  vcl::ProgressBar bar(&form, "ProgBar1");
  bar.SetVisible(false);
  EXPECT_FALSE(bar.Visible());
  EXPECT_EQ(bar.Max(), 100);
}

// Scripted answers are taken in the order they were queued. With one answer queued, the first
// question gets Yes, the information box gives OK without counting as unscripted, and the second
// question falls back to No and is counted.
TEST(ScriptedSeam, RecordsAndAnswersLikeAnOperator) {
  vcl::ScriptedSeam seam;
  vcl::ScopedSeam scoped(&seam);
  seam.AnswerMessage(vcl::MsgResult::kYes);
  EXPECT_EQ(vcl::MessageBox("q", "c", vcl::MsgIcon::kQuestion, vcl::MsgButtons::kYesNo),
            vcl::MsgResult::kYes);
  EXPECT_EQ(vcl::MessageBox("i", "c", vcl::MsgIcon::kInformation), vcl::MsgResult::kOk);
  EXPECT_EQ(vcl::MessageBox("q2", "c", vcl::MsgIcon::kQuestion, vcl::MsgButtons::kYesNo),
            vcl::MsgResult::kNo);
  EXPECT_EQ(seam.unscripted, 1);
  ASSERT_EQ(seam.Messages().size(), 3u);
  EXPECT_EQ(seam.Messages()[1].icon, vcl::MsgIcon::kInformation);

  vcl::OpenDialog dlg("OpenDlg1");
  dlg.Title = "t";
  dlg.FileName = "UserList.usr";
  // Queued for the two Execute calls below: the first takes the path, the second the cancel.
  seam.ChooseFile("/d/UserList.usr");
  seam.CancelDialog();
  EXPECT_TRUE(dlg.Execute());
  EXPECT_EQ(dlg.FileName, "/d/UserList.usr");
  EXPECT_FALSE(dlg.Execute());
  EXPECT_EQ(dlg.FileName, "/d/UserList.usr");  // stays the chosen path
  // shown holds messages and dialogs in one list: the three messages are 0 to 2, the dialogs 3 and
  // 4. Entry 4 is the second dialog, which opened with the path chosen in the first.
  EXPECT_EQ(seam.shown[4].file_name, "/d/UserList.usr");
  EXPECT_EQ(seam.OpenDialogCount(), 2);
}

TEST(OpenDialog, FilterEntries) {
  vcl::OpenDialog dlg("d");
  // Names and patterns alternate between the bars, so four parts make two entries.
  dlg.Filter = "a|*.mst|b|x.usr;y.usr";
  auto entries = dlg.FilterEntries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].second, "*.mst");
  EXPECT_EQ(entries[1].first, "b");
}

TEST(Form, ShowModalRunsShowHandlerAndReturnsWhenClosed) {
  // Runs once with the scripted seam and once with the real one, as both must leave the form in
  // the same state.
  for (bool real : {false, true}) {
    vcl::ScriptedSeam seam;
    std::unique_ptr<vcl::ScopedSeam> scoped;
    // On the real pass scoped stays null, so seam is not installed and plays no part.
    if (!real) scoped = std::make_unique<vcl::ScopedSeam>(&seam);
    vcl::Form dialog("Form2");
    int shows = 0;
    dialog.OnShow = [&] { ++shows; };
    seam.on_modal = [&](vcl::Form& f) { EXPECT_TRUE(f.isModal()); };
    // ShowModal blocks, so the close is queued first and runs inside its event loop; the scripted
    // pass needs no Close.
    if (real) QTimer::singleShot(0, [&] { dialog.Close(); });
    dialog.ShowModal();
    EXPECT_EQ(shows, 1);
    EXPECT_FALSE(dialog.Visible());
    EXPECT_FALSE(dialog.isModal());
  }
}

TEST(Screen, CursorHourGlassAndBack) {
  vcl::SetScreenCursor(vcl::Cursor::kHourGlass);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  // Qt keeps override cursors on a stack, so a second hourglass that pushed again would leave one
  // behind after the single kDefault below.
  vcl::SetScreenCursor(vcl::Cursor::kHourGlass);
  vcl::SetScreenCursor(vcl::Cursor::kDefault);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace

namespace {

// The real open dialog, answered by a timer as an operator would, in a folder
// with a Japanese name: names cross into Qt and back as CP932.
TEST(RealSeam, OpenDialogStartsInFolderAndGivesChosenFullPath) {
  TempDir dir;
  // Qt's file dialog keeps its history in the configuration folder: the
  // test's own, not the operator's ~/.config.
  testsupport::ScopedConfigHome config_home(dir.File("config"), dir.File("home"));
  std::string folder_utf8 = dir.path() + "/\xE3\x83\xAD\xE3\x82\xB0";  // ログ
  std::filesystem::create_directories(folder_utf8);
  TempDir::Write(folder_utf8 + "/UserList.usr", "x");
  // The same folder in two encodings: folder is what the program handles and what FileName is
  // compared with, folder_utf8 is what Qt and the file system see.
  std::string folder;
  ASSERT_TRUE(port::ProgramPath(folder_utf8, &folder));
  vcl::OpenDialog dlg("OpenDlg1");
  dlg.Title = vcl::Sjis("ザーネル・ユーザーリストを開く");
  dlg.Filter = vcl::Sjis("ﾕｰｻﾞｰ･ﾘｽﾄ|UserList.usr");
  dlg.DefaultExt = "USR";
  dlg.FileName = "UserList.usr";
  dlg.FileMustExist = true;
  dlg.InitialDir = folder;
  QString seen_dir, seen_title, seen_filter;
  // Execute does not return until the dialog closes, so the timer has to be started first. Its
  // callback runs inside the dialog's event loop and copies out what it sees for the checks after
  // Execute.
  QTimer::singleShot(100, [&] {
    auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(fd, nullptr);
    seen_dir = fd->directory().absolutePath();
    seen_title = fd->windowTitle();
    seen_filter = fd->nameFilters().value(0);
    // accept is protected in QFileDialog, so it is called by name through the meta-object.
    QMetaObject::invokeMethod(fd, "accept");
  });
  ASSERT_TRUE(dlg.Execute());
  EXPECT_EQ(seen_dir.toStdString(), folder_utf8);
  EXPECT_EQ(seen_title, QString::fromUtf8("ザーネル・ユーザーリストを開く"));
  // The pattern must match in either case: each letter turns into a pair in brackets, so User
  // becomes this text.
  EXPECT_TRUE(seen_filter.contains(QStringLiteral("[uU][sS][eE][rR]")))
      << seen_filter.toStdString();
  EXPECT_EQ(dlg.FileName, folder + "/UserList.usr");
}

// A file whose name has a character CP932 has not cannot be named by the
// program: choosing it brings a notice and the dialog again, never a name
// of another file.
TEST(RealSeam, OpenDialogRefusesANameCp932CannotHold) {
  TempDir dir;
  testsupport::ScopedConfigHome config_home(dir.File("config"), dir.File("home"));
  TempDir::Write(dir.File("\xC3\x9C"
                          "ber.mst"),
                 "x");  // Über.mst
  vcl::OpenDialog dlg("OpenDlg2");
  dlg.Title = "Log";
  dlg.FileName = "old.mst";
  dlg.InitialDir = dir.path();
  std::vector<std::string> seen;  // what was on top, in order
  // Looks at the top window, acts on it and queues itself again after 50 ms, which is why it is a
  // std::function that can refer to itself. The expected path is dialog, notice, dialog.
  std::function<void()> act = [&] {
    QWidget* top = QApplication::activeModalWidget();
    if (auto* fd = qobject_cast<QFileDialog*>(top)) {
      seen.push_back("dialog");
      // True only when the dialog is the first thing seen, since the entry was just added. The
      // dialog that follows the notice is the third entry and is cancelled.
      if (seen.size() == 1) {
        // Typed into the name box, as the operator would.
        auto* name = fd->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(
            QString::fromUtf8("\xC3\x9C"
                              "ber.mst"));
        QMetaObject::invokeMethod(fd, "accept");
      } else {
        QMetaObject::invokeMethod(fd, "reject");
        // Ends the chain, so no timer is left that would use the locals after the test.
        return;
      }
    } else if (auto* box = qobject_cast<QMessageBox*>(top)) {
      seen.push_back("notice: " + box->text().toStdString());
      box->accept();
    }
    QTimer::singleShot(50, act);
  };
  QTimer::singleShot(100, act);
  EXPECT_FALSE(dlg.Execute());
  EXPECT_EQ(dlg.FileName, "old.mst");
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], "dialog");
  EXPECT_EQ(seen[1].rfind("notice: ", 0), 0u);
  EXPECT_NE(seen[1].find("使えない文字"), std::string::npos);
  EXPECT_EQ(seen[2], "dialog");
}

}  // namespace

namespace {

TEST(RealSeam, MessageBoxShowsTextsAndGivesPressedButton) {
  // Each pass presses a different button, which shows that the result follows the press and is not
  // a default.
  for (bool yes : {true, false}) {
    QString text, title;
    QTimer::singleShot(50, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      text = box->text();
      title = box->windowTitle();
      EXPECT_EQ(box->icon(), QMessageBox::Question);
      for (QAbstractButton* b : box->buttons()) {
        // Compared by its start, so that an access key mark after the word does not matter.
        if (b->text().startsWith(QString::fromUtf8(yes ? "はい" : "いいえ"))) b->click();
      }
    });
    vcl::MsgResult r = vcl::MessageBox(vcl::Sjis("Ａ４用紙(縦)に印刷します。よろしいですか？"),
                                       vcl::Sjis(" 交 信 証 明"), vcl::MsgIcon::kQuestion,
                                       vcl::MsgButtons::kYesNo);
    EXPECT_EQ(r, yes ? vcl::MsgResult::kYes : vcl::MsgResult::kNo);
    EXPECT_EQ(text, QString::fromUtf8("Ａ４用紙(縦)に印刷します。よろしいですか？"));
    EXPECT_EQ(title, QString::fromUtf8(" 交 信 証 明"));
  }
}

// The progress box through the real seam: a title and a close box, no
// minimise or maximise button and no resizing; a longer text widens it;
// its close box cancels the work.
TEST(RealSeam, ProgressBoxHasTitleAndCloseBoxOnly) {
  vcl::ProgressDialog dialog("progress");
  dialog.Title = vcl::Sjis("QSOデータの取り込み");
  dialog.Label = vcl::Sjis("読み込んでいます…");
  dialog.CancelText = vcl::Sjis("キャンセル");
  dialog.ShowAfterMs = 0;
  const std::string long_label = vcl::Sjis(
      "「2024年 移動運用 全記録 ADIF エクスポート 最終版.adi」を読み込んでいます…  1,000,000 件");
  // Tells the work to switch to the long text. Atomic because it is set in the timer callback and
  // read in the work function, which may be on another thread.
  std::atomic<bool> lengthen{false};
  Qt::WindowFlags flags;
  QSize fixed_min, fixed_max;
  int narrow = 0, wide = 0;
  // Runs while Execute is showing the box. It takes the first width before setting lengthen, waits
  // for the new text and then for the new width, and closes the box last, which requests the
  // cancel that ends the work loop.
  QTimer::singleShot(0, [&] {
    QDialog* box = nullptr;
    ASSERT_TRUE(vcl::WaitUntil([&] {
      box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      return box != nullptr && box->isVisible();
    }));
    EXPECT_EQ(box->windowTitle(), QString::fromUtf8("QSOデータの取り込み"));
    flags = box->windowFlags();
    narrow = box->width();
    lengthen = true;
    auto* label = box->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(vcl::WaitUntil([&] { return label->text() == vcl::ToQt(long_label); }));
    EXPECT_TRUE(vcl::WaitUntil([&] { return box->width() > narrow; }));
    wide = box->width();
    // Read after the widening, since the fixed size has to follow the new width.
    fixed_min = box->minimumSize();
    fixed_max = box->maximumSize();
    box->close();
  });
  const bool finished = dialog.Execute([&](vcl::ProgressTask& task) {
    // Ends on its own should the box never turn up, so the test fails
    // rather than hangs.
    for (int step = 0; step < 1000 && !task.CancelRequested(); ++step) {
      if (lengthen) task.SetLabel(long_label);
      task.SetProgress(step, 1000);
      // At 10 ms a step, the 1000 steps give the callback at least 10 seconds to find and close
      // the box.
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
  EXPECT_FALSE(finished);  // the close box cancelled
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
  EXPECT_TRUE(flags & Qt::CustomizeWindowHint);  // only the hints given below
  EXPECT_TRUE(flags & Qt::WindowTitleHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowContextHelpButtonHint);
  EXPECT_GT(wide, narrow);
  EXPECT_EQ(fixed_min, fixed_max);  // a fixed size: nothing to maximise
  EXPECT_EQ(fixed_max.width(), wide);
}

}  // namespace
