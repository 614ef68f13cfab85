// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window: its layout, FormShow, the buttons' handlers, help and the
// close query.
#include <sys/stat.h>

#include <QApplication>
#include <QPrinter>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "platform/document.h"
#include "platform/print/current_printer.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/wait.h"
#include "port/files.h"
#include "tests/app/app_fixture.h"
#include "tests/support/log_files.h"
#include "windows/certificate_window.h"
#include "windows/contact_list_window.h"

namespace {

using Kind = vcl::ScriptedSeam::Kind;

// Shows the main window as the message loop does, active, with its focus.
void ShowMain() {
  // Activation comes from the window system some time after Show, so it is waited for. hasFocus()
  // and the access keys mean nothing until the window is active.
  Main().Show();
  Main().activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(&Main()));
}

// The steps build on one another: the focus found at the first showing is where the Tab round
// starts, so nothing before that round may move it.
TEST_F(AppTest, LayoutCaptionsAndFocus) {
  StartOpen();
  ShowMain();
  MainWindow& w = Main();
  EXPECT_EQ(w.Caption(), S(" Zarnel ペムリック  Ver1.6"));
  EXPECT_EQ(w.ClientWidth(), 504);
  EXPECT_EQ(w.ClientHeight(), 233);
  EXPECT_EQ(w.minimumSize(), w.maximumSize());  // fixed dialog frame
  EXPECT_FALSE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(w.font().family(), "IPAGothic");
  EXPECT_EQ(w.font().pixelSize(), 12);
  EXPECT_EQ(w.controls().stationAwardButton->text(), QString::fromUtf8("アワード １"));
  // text() gives a QString, so the expected label is built from UTF-8. Caption() gives bytes in
  // the program's own encoding, which S() makes.
  EXPECT_EQ(w.controls().contactAwardButton->text(), QString::fromUtf8("アワード ２"));
  // Every control lies inside the window and clear of every other; only
  // the progress bar, while it shows, lies over the user list's status line.
  QList<QWidget*> controls = w.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  // Guards the loops below, which would pass without checking anything if the list came back
  // empty.
  ASSERT_GE(controls.size(), 17);
  const QRect client(0, 0, w.ClientWidth(), w.ClientHeight());
  for (QWidget* a : controls) {
    SCOPED_TRACE(a->objectName().toStdString());
    EXPECT_TRUE(client.contains(a->geometry()));
    for (QWidget* b : controls) {
      // A rectangle intersects itself, so a control is not held against itself. The progress bar
      // is left out on either side of the pair, since its overlap is intended; its place is
      // checked on its own after the loops.
      if (a == b || a == w.controls().progressBar || b == w.controls().progressBar) continue;
      EXPECT_FALSE(a->geometry().intersects(b->geometry())) << b->objectName().toStdString();
    }
  }
  EXPECT_TRUE(
      w.controls().progressBar->geometry().contains(w.controls().userListStatusLine->pos()));
  EXPECT_FALSE(
      w.controls().progressBar->geometry().intersects(w.controls().logStatusLine->geometry()));
  EXPECT_FALSE(w.controls().progressBar->Visible());
  EXPECT_TRUE(w.controls().stationAwardButton->hasFocus());
  // Tab order: the station-award button, the call-sign, frequency and mode
  // boxes, the close button, then the confirmation choice, and round again.
  std::vector<QWidget*> order;
  // The focus widget is asked for anew at each press, as the key has to go to wherever the last
  // Tab led. Five presses reach the confirmation choice and the sixth must come back to the start,
  // which shows that the round closes.
  for (int i = 0; i < 6; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    order.push_back(QApplication::focusWidget());
  }
  EXPECT_EQ(order, (std::vector<QWidget*>{w.controls().callSignBox, w.controls().frequencyBox,
                                          w.controls().modeBox, w.controls().closeButton,
                                          w.controls().confirmationChoice,
                                          w.controls().stationAwardButton}));
  // Access keys of the labels.
  QTest::keyClick(&w, Qt::Key_M, Qt::AltModifier);
  EXPECT_TRUE(w.controls().modeBox->hasFocus());
  QTest::keyClick(&w, Qt::Key_F, Qt::AltModifier);
  EXPECT_TRUE(w.controls().frequencyBox->hasFocus());
  QTest::keyClick(&w, Qt::Key_C, Qt::AltModifier);
  EXPECT_TRUE(w.controls().callSignBox->hasFocus());
  QTest::keyClick(&w, Qt::Key_Q, Qt::AltModifier);
  EXPECT_TRUE(w.controls().confirmationChoice->hasFocus());
  // NoFocus keeps these buttons out of the Tab round and also leaves the focus where it was when
  // one is clicked with the mouse.
  for (auto* b : {w.controls().openLogButton, w.controls().openUserListButton,
                  w.controls().printerSetupButton, w.controls().contactListButton,
                  w.controls().helpButton, w.controls().contactAwardButton}) {
    EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
  }
  EXPECT_TRUE(w.controls().frequencyBox->Widget()->testAttribute(Qt::WA_InputMethodEnabled) ==
              false);
}

TEST_F(AppTest, StatusLinesShowPathsCountsAndHints) {
  // The list lies in a folder of its own and the log directly in the test's folder, so the two
  // hints differ and a mix-up would show. The counts lie on either side of a thousand: 1234 must
  // read "1,234", while 987 takes no separator.
  std::string users = MakeUserList(1234, "club");
  std::string log = MakeLog(987);
  Settings(users, log, "Call=ja1abc\nMode=cw\nFreq=7\n");
  Start();
  ShowMain();
  MainWindow& w = Main();
  EXPECT_EQ(w.controls().userListStatusLine->Caption(), users + S("･･･") + "1,234" + S("局"));
  EXPECT_EQ(w.controls().logStatusLine->Caption(), log + S("･･･") + "987" + S("局"));
  EXPECT_EQ(w.controls().openUserListButton->Hint(), dir.File("club"));
  EXPECT_EQ(w.controls().openLogButton->Hint(), dir.path());
  EXPECT_EQ(w.controls().callSignBox->Text(), "JA1ABC");  // the box shows capitals
  EXPECT_EQ(w.controls().modeBox->Text(), "CW");
  EXPECT_EQ(w.controls().frequencyBox->Text(), "7");
  vcl::SaveScreenshot(w, "main_window");
  // The bar covers the user list's status line while it shows, so this comes after the captions
  // are checked and the plain screenshot is taken.
  w.controls().progressBar->SetVisible(true);
  w.controls().progressBar->SetPosition(40);
  vcl::SaveScreenshot(w, "main_window_progress");
}

TEST_F(AppTest, OpenLogCancelledRefillsBoxesAndClosesNothing) {
  StartOpen();
  // The stored call sign is changed behind the running program, and the box is then given another
  // one. JA1OLD in the box afterwards can only have come from reading the settings again.
  Settings(Setting("LogUser_U"), Setting("DataPath"), "Call=JA1OLD\n");
  Main().controls().callSignBox->SetText("JA1NEW");
  // The answer is queued before the click because the handler runs inside click() and asks for the
  // file at once.
  seam.CancelDialog();
  Main().controls().openLogButton->click();
  EXPECT_EQ(Calls().zarnel_close, 0);
  EXPECT_EQ(Main().controls().callSignBox->Text(), "JA1OLD");
  ASSERT_EQ(seam.OpenDialogCount(), 1);
  EXPECT_EQ(seam.shown[0].file_name, Setting("DataPath"));  // starts at the open log
  EXPECT_EQ(seam.shown[0].initial_dir, dir.path());
}

TEST_F(AppTest, OpenLogOpensAnotherLogOrLeavesNoneOpen) {
  StartOpen(3, 5);
  std::string former = Setting("DataPath");
  std::string other = MakeLog(42, "other.mst");
  seam.ChooseFile(other);
  Main().controls().openLogButton->click();
  EXPECT_EQ(Calls().zarnel_close, 1);
  EXPECT_EQ(Setting("DataPath"), other);
  EXPECT_EQ(Main().controls().logStatusLine->Caption(), other + S("･･･") + "42" + S("局"));

  std::string broken = dir.File("broken.mst");
  TempDir::Write(broken, "not a log");
  seam.ChooseFile(broken);
  Main().controls().openLogButton->click();
  EXPECT_EQ(Calls().zarnel_close, 2);  // the former log is closed all the same
  // The stored path changes only when a log has opened: after the failed try it still names the
  // log of 42 contacts, although that one is now closed.
  EXPECT_EQ(Setting("DataPath"), other);
  EXPECT_TRUE(seam.Messages().empty());
  (void)former;
}

TEST_F(AppTest, OpenUserListWithoutIndexReopensFormerList) {
  StartOpen(4, 2);
  std::string former = Setting("LogUser_U");
  std::string other = MakeUserList(7, "other");
  // Takes away the index that belongs to the list, so the list file is there but cannot be opened.
  port::DeleteFile(port::ChangeFileExt(other, ".udx"));
  seam.ChooseFile(other);
  Main().controls().openUserListButton->click();
  auto messages = seam.Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, S("一度、Zarnel/Winでユーザーリストを開いてください"));
  EXPECT_EQ(messages[0].icon, vcl::MsgIcon::kInformation);
  // The former list is closed before the new one is tried, so a failure has to open it again. The
  // last open call therefore names the former list, and the count is its 4 users, not the 7 of the
  // refused one.
  EXPECT_EQ(Calls().user_close, 1);
  EXPECT_EQ(Calls().user_open.back(), former);
  EXPECT_EQ(Setting("LogUser_U"), former);
  EXPECT_EQ(TheSession().UserListBlock.UserCount, 4);
  EXPECT_EQ(Main().controls().openUserListButton->Hint(), dir.path());
  ASSERT_EQ(seam.OpenDialogCount(), 1);
  EXPECT_EQ(seam.shown[0].file_name, former);
  EXPECT_EQ(seam.shown[0].initial_dir, dir.path());
}

TEST_F(AppTest, OpenUserListOpensAnotherListAndCancelDoesNothing) {
  StartOpen(4, 2);
  seam.CancelDialog();
  Main().controls().openUserListButton->click();
  EXPECT_EQ(Calls().user_close, 0);
  std::string other = MakeUserList(7, "other");
  seam.ChooseFile(other);
  Main().controls().openUserListButton->click();
  EXPECT_TRUE(seam.Messages().empty());
  EXPECT_EQ(Setting("LogUser_U"), other);
  EXPECT_EQ(Main().controls().openUserListButton->Hint(), dir.File("other"));
  EXPECT_EQ(Main().controls().userListStatusLine->Caption(), other + S("･･･") + "7" + S("局"));
}

// What the operator chooses in the printer set-up is where the certificate
// prints.
TEST_F(AppTest, ThePrinterChosenInTheSetUpPrintsTheCertificate) {
  StartOpen(12, 2);
  // The test turns the program's current printer into a PDF writer. Its format and file name are
  // kept here and put back at the end, so that later tests in the same process don't print to this
  // file.
  QPrinter& current = port::CurrentPrinter();
  const QPrinter::OutputFormat format = current.outputFormat();
  const QString file = current.outputFileName();
  const std::string pdf = dir.File("chosen.pdf");
  seam.on_printer_setup = [&](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
  };
  seam.AnswerPrinterSetup(true);
  Main().controls().printerSetupButton->click();
  ASSERT_EQ(seam.shown.size(), 1u);
  EXPECT_EQ(seam.shown[0].kind, Kind::kPrinterSetup);

  // Runs while the certificate is showing, before the click on the award button returns. The two
  // answers are queued in the order the print button asks for them.
  seam.on_modal = [&](vcl::Form&) {
    seam.AnswerMessage(vcl::MsgResult::kOk);   // the remark on a small count
    seam.AnswerMessage(vcl::MsgResult::kYes);  // the question
    Certificate().controls().printButton->click();
  };
  Main().controls().callSignBox->SetText("JA1AAA");
  // This notice comes before the certificate shows, so its answer must be queued ahead of the
  // click and not in on_modal.
  seam.AnswerMessage(vcl::MsgResult::kOk);  // the notice below 100
  Main().controls().stationAwardButton->click();
  EXPECT_EQ(seam.unscripted, 0);
  EXPECT_TRUE(std::filesystem::exists(pdf));
  // The name goes back first: setOutputFileName can itself change the output format, so the format
  // set last is the one that stands.
  current.setOutputFileName(file);
  current.setOutputFormat(format);
}

TEST_F(AppTest, EachActionButtonTakesTheBoxesAndShowsItsWindow) {
  StartOpen(12, 2);
  MainWindow& w = Main();
  // ツ (0x83 0x63) has a second byte in the range of "a" to "z": it stays.
  w.controls().callSignBox->SetText("ja1aaa" + S("ツ"));
  w.controls().frequencyBox->SetText("7");
  w.controls().modeBox->SetText("CW");
  std::vector<std::pair<std::string, AwardKind>> modal;
  // Notes the kind during the showing, as both awards use the same window and the second one
  // overwrites what the first showed.
  seam.on_modal = [&](vcl::Form& f) { modal.emplace_back(f.Name(), Certificate().Shown().Kind); };
  // Made visible by hand, so that finding it hidden after the award proves that the action hid it.
  w.controls().progressBar->SetVisible(true);
  w.controls().stationAwardButton->click();
  // The certificate of the upper-cased call sign under the boxes' condition.
  EXPECT_EQ(Certificate().Shown().HolderLine, "   JA1AAA" + S("ツ 山田 様"));
  EXPECT_EQ(Certificate().Shown().ConditionText, S("（但し、7MHz CWにて）"));
  EXPECT_FALSE(w.controls().progressBar->Visible());
  w.controls().contactAwardButton->click();
  w.controls().contactListButton->click();  // the list: built, not shown modally
  EXPECT_EQ(ContactList().ListConditions().FilterMask, kBandCondition | kModeCondition);
  EXPECT_STREQ(ContactList().ListConditions().ModeKey, "CW");
  EXPECT_EQ(modal, (std::vector<std::pair<std::string, AwardKind>>{
                       {"certificateWindow", AwardKind::kStation},
                       {"certificateWindow", AwardKind::kContact}}));
  // One look-up of the holder per award; the list's scan asks the log's
  // tally section, not User_Seek.
  ASSERT_EQ(Calls().user_seek.size(), 2u);
  // Capitals made byte by byte would turn the 0x63 of ツ into 0x43, and 0x83 0x43 is イ: the look-up
  // would then ask for another call sign.
  EXPECT_EQ(Calls().user_seek[0], "JA1AAA" + S("ツ"));
  EXPECT_EQ(Calls().user_seek[1], "JA1AAA" + S("ツ"));
}

TEST_F(AppTest, ContactListWithEmptyCallOnlyHidesProgressBar) {
  StartOpen();
  ShowMain();
  Main().controls().callSignBox->SetText("");
  Main().controls().progressBar->SetVisible(true);
  QTest::keyClick(&Main(), Qt::Key_I, Qt::AltModifier);  // the contact list button's access key
  // An access key clicks a Qt button through a short press animation, so the handler has not run
  // yet when keyClick returns.
  EXPECT_TRUE(vcl::WaitUntil([] { return !Main().controls().progressBar->Visible(); }));
  EXPECT_TRUE(seam.shown.empty());
  EXPECT_TRUE(Calls().user_seek.empty());
}

// Puts a shell script in the place of the program that opens documents, so no browser starts and
// the test decides how long the hand-over takes and how it ends.
class HelpTest : public AppTest {
 protected:
  // The handler is set for the whole process, so it is put back here even when a test has failed.
  ~HelpTest() override { vcl::SetDocumentHandler({"xdg-open"}); }
  // The body finds the document's path in $1. The script needs its execute permission, as it is
  // started directly by its path.
  void Handler(const std::string& body) {
    std::string script = dir.File("handler.sh");
    TempDir::Write(script, "#!/bin/sh\n" + body + "\n");
    chmod(script.c_str(), 0755);
    vcl::SetDocumentHandler({script});
  }
};

TEST_F(HelpTest, MissingPageIsReportedWithItsPath) {
  StartOpen();
  // A handler that would succeed: the message can then only come from the page not being there.
  Handler("exit 0");
  Main().controls().helpButton->click();
  auto messages = seam.Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, S("起動できません。"));
  EXPECT_EQ(messages[0].caption, dir.File("pemrick.html"));
  EXPECT_EQ(messages[0].icon, vcl::MsgIcon::kStop);
  EXPECT_FALSE(Main().DocumentOpening());
}

TEST_F(HelpTest, CloseIsRefusedWhileThePageIsHandedOver) {
  StartOpen();
  ShowMain();
  TempDir::Write(dir.File("pemrick.html"), "<html></html>");
  // The script notes the path it was given, then stays alive for 0.3 s. The timer below fires
  // after 50 ms, well within that time, and is set before the click because the click returns only
  // when the hand-over is done.
  Handler("echo \"$1\" > \"" + dir.File("opened") + "\"; sleep 0.3");
  bool refused = false;
  QTimer::singleShot(50, [&] {
    EXPECT_TRUE(Main().DocumentOpening());
    Main().Close();
    // Close() gives no answer here, so a window still visible after it is taken as the refusal.
    refused = Main().Visible();
  });
  Main().controls().helpButton->click();
  EXPECT_TRUE(refused);
  EXPECT_TRUE(seam.Messages().empty());
  EXPECT_EQ(TempDir::Read(dir.File("opened")), dir.File("pemrick.html") + "\n");
  EXPECT_EQ(Setting("Call"), "<absent>");  // the refused close wrote nothing
  EXPECT_EQ(Calls().zarnel_close, 0);
  EXPECT_FALSE(program->application().Terminated());
}

TEST_F(AppTest, CloseWithAltXSavesFiveKeysAndClosesLogThenList) {
  Settings(MakeUserList(3), MakeLog(3), "Left=-20\nTop=30\n");
  Start();
  ShowMain();
  MainWindow& w = Main();
  w.controls().callSignBox->SetText("JR1XYZ");
  w.controls().modeBox->SetText("");
  w.controls().frequencyBox->SetText("14.0");
  // Stands in for the close of the log to check the order at the moment of the call. It keeps the
  // count itself and passes on to the real operation, so the log is truly closed.
  Zn().ZarnelClose = [](LogBlock* b, int32_t z) {
    ++Calls().zarnel_close;
    EXPECT_EQ(Calls().user_close, 0);  // the log first
    return RealZnOps().ZarnelClose(b, z);
  };
  QTest::keyClick(&w, Qt::Key_X, Qt::AltModifier);
  EXPECT_TRUE(vcl::WaitUntil([] { return Calls().user_close == 1; }));
  EXPECT_EQ(Setting("Call"), "JR1XYZ");
  // The default "absent" tells a missing key from an empty one; without it both could read as
  // empty.
  EXPECT_EQ(Setting("Mode", "absent"), "");  // written empty, not left out
  EXPECT_EQ(Setting("Freq"), "14.0");
  EXPECT_EQ(Setting("Left"), "-20");
  EXPECT_EQ(Setting("Top"), "30");
  EXPECT_EQ(Calls().zarnel_close, 1);
  EXPECT_TRUE(program->application().Terminated());
  EXPECT_FALSE(w.Visible());
}

// The confirmation choice: read from its own key at the showing (a missing
// key, or one naming nothing known, asks for none), asked by the awards and
// the list, and written after the other keys; never written while no set
// was ever chosen.
TEST_F(AppTest, ConfirmationChoiceAsksTheAwardsAndKeepsItsOwnKey) {
  const std::string users = MakeUserList(3);
  // JA1AAA twice on 7 MHz CW: once confirmed on LoTW, once by card; JA2AAB
  // once, on eQSL.
  std::vector<testsupport::QsoTexts> log(
      3, testsupport::QsoTexts{
             .call = "JA1AAA", .date = "24/03/05", .time = "12:00", .freq = "7", .mode = "CW"});
  log[0].flags = ZN_FLAG_LOTW;
  // A card sent direct still counts as a card: the second flag must not take the contact out of
  // the card condition.
  log[1].flags = ZN_FLAG_CARD | ZN_FLAG_DIRECT;
  log[2].call = UserCall(1);
  log[2].flags = ZN_FLAG_EQSL;
  ASSERT_TRUE(testsupport::WriteLog(dir.File("log.mst"), log, /*replace=*/true).ok());
  // LoTW alone leaves one contact of JA1AAA: 1 station, 1 contact. With eQSL added, JA2AAB joins:
  // 2 and 2. All three ways together give 2 and 3, the same as no condition, since each contact is
  // confirmed somehow; there the condition text makes the difference. On writing, case and blanks
  // are gone and the order is card, lotw, eqsl, whatever order was stored.
  struct Case {
    const char* stored;  // nullptr: no key
    const char* shown;
    int32_t stations, contacts;
    const char* condition;
    const char* written;  // the key after the close
  } cases[] = {
      {nullptr, "すべて", 2, 3, "", "<absent>"},
      {"paper", "すべて", 2, 3, "", ""},
      {"lotw", "LoTW", 1, 1, "（但し、LoTW確認済みにて）", "lotw"},
      {" LoTW , EQSL", "LoTW+eQSL", 2, 2, "（但し、LoTW/eQSL確認済みにて）", "lotw,eqsl"},
      {"card,eqsl,lotw", "いずれか", 2, 3, "（但し、紙QSL/LoTW/eQSL確認済みにて）",
       "card,lotw,eqsl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    Settings(users, dir.File("log.mst"),
             "Call=JA1AAA\n" + (c.stored ? std::string("Kakunin=") + c.stored + "\n" : ""));
    Start();
    ShowMain();
    MainWindow& w = Main();
    EXPECT_EQ(w.controls().confirmationChoice->currentText(), QString::fromUtf8(c.shown));
    std::vector<std::pair<int32_t, std::string>> shown;
    seam.on_modal = [&](vcl::Form&) {
      shown.push_back({Certificate().Shown().AwardCount, Certificate().Shown().ConditionText});
    };
    w.controls().stationAwardButton->click();
    w.controls().contactAwardButton->click();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].first, c.stations);
    EXPECT_EQ(shown[1].first, c.contacts);
    EXPECT_EQ(shown[0].second, S(c.condition));
    QTest::keyClick(&w, Qt::Key_X, Qt::AltModifier);
    EXPECT_TRUE(vcl::WaitUntil([&] { return program->application().Terminated(); }));
    EXPECT_EQ(Setting("Kakunin"), c.written);
    // The program is taken down before the next turn, so that the next Start reads the rewritten
    // settings afresh.
    program.reset();
  }
  // Chosen by the operator: Alt+Q, then the next item, the paper card.
  Settings(users, dir.File("log.mst"), "Call=JA1AAA\n");
  Start();
  ShowMain();
  MainWindow& w = Main();
  // Every item shows whole in the closed choice.
  EXPECT_LE(w.controls().confirmationChoice->sizeHint().width(),
            w.controls().confirmationChoice->width());
  QTest::keyClick(&w, Qt::Key_Q, Qt::AltModifier);
  QTest::keyClick(w.controls().confirmationChoice, Qt::Key_Down);
  vcl::SaveScreenshot(w, "main_window_confirmation");
  // The session takes the choice as soon as the item changes, with no button pressed in between.
  EXPECT_EQ(TheSession().Confirmations, kCardConfirmation);
  // Starts at -1, so a certificate that never showed cannot pass for a count.
  int32_t count = -1;
  seam.on_modal = [&](vcl::Form&) { count = Certificate().Shown().AwardCount; };
  QTest::mouseClick(w.controls().stationAwardButton, Qt::LeftButton);
  EXPECT_EQ(count, 1);
  QTest::keyClick(&w, Qt::Key_X, Qt::AltModifier);
  EXPECT_TRUE(vcl::WaitUntil([&] { return program->application().Terminated(); }));
  // No key was stored at the start of this run, so it is the operator's choice that brings it into
  // the file.
  EXPECT_EQ(Setting("Kakunin"), "card");
  // The keys the program always wrote come before the new one.
  const std::string ini = TempDir::Read(Ini());
  EXPECT_LT(ini.find("Top="), ini.find("Kakunin="));
}

TEST_F(AppTest, RunEndsWhenMainWindowCloses) {
  StartOpen();
  // Queued before Run, as Run returns only after the loop ends; the close is carried out once the
  // loop is turning.
  QTimer::singleShot(0, [] { Main().Close(); });
  program->Run();
  EXPECT_TRUE(program->application().Terminated());
  EXPECT_EQ(Calls().user_close, 1);
}

}  // namespace
