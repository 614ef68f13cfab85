// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// Qt's own dialogs as the operator meets them through the real seam: in
// Japanese where Qt's catalogue has the texts, with readable columns; the
// printer set-up always offers a PDF file and says so when no printer is
// there.  The test runs with a CUPS server that does not exist, so the
// machine's printers never show.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTimer>
#include <QTreeView>
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/application.h"
#include "platform/dialog_seam.h"
#include "platform/dialogs.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/wait.h"
#include "platform/text.h"
#include "tests/support/temp_dir.h"
#include "windows/main_window_texts.h"

namespace {

// Runs `look` on each modal dialog that comes up while the returned timer
// lives.
std::unique_ptr<QTimer> WhileModal(std::function<void(QWidget*)> look) {
  // The lambda holds its own copy of `look`, but what `look` captured by reference stays with the
  // caller. Those variables must therefore be declared before the returned timer, so that they
  // outlive it.
  auto timer = std::make_unique<QTimer>();
  QObject::connect(timer.get(), &QTimer::timeout, [look] {
    // A modal dialog runs its own event loop, which is what lets the timer fire while the test is
    // blocked inside the call that opened it. The same dialog can be met on several ticks, so
    // `look` has to bear being called again.
    if (QWidget* w = QApplication::activeModalWidget(); w != nullptr && w->isVisible()) look(w);
  });
  timer->start(50);
  return timer;
}

class QtDialogsTest : public testing::Test {
 protected:
  QtDialogsTest() : app_("/tmp/pemrick") { app_.Initialize(); }
  vcl::Application app_;
};

TEST_F(QtDialogsTest, PrinterSetupWithoutPrintersSaysSoAndOffersAPdfFile) {
  // A machine with a printer would skip the notice, and the list of printers would hold more than
  // the PDF entry, so the test stops here rather than fail confusingly below.
  ASSERT_TRUE(QPrinterInfo::availablePrinterNames().isEmpty()) << "the test needs no printer";
  QString notice, caption;
  QStringList printers, labels;
  bool dialog_seen = false;
  // Two dialogs are expected in turn from one call: the message box, which is accepted so that the
  // set-up goes on, and then the print dialog, which is rejected to end it.
  auto looking = WhileModal([&](QWidget* w) {
    if (auto* box = qobject_cast<QMessageBox*>(w)) {
      notice = box->text();
      caption = box->windowTitle();
      vcl::SaveScreenshot(*box, "printer_setup_no_printer");
      box->accept();
    } else if (auto* pd = qobject_cast<QPrintDialog*>(w)) {
      // A second pass would append the same printer names and labels again, and the exact
      // comparison of `printers` with one entry would fail.
      if (dialog_seen) return;
      dialog_seen = true;
      // The combo box is found by the object name Qt gives it. If that name is not there, the list
      // stays empty and the comparison below fails.
      if (auto* combo = pd->findChild<QComboBox*>(QStringLiteral("printers"))) {
        for (int i = 0; i < combo->count(); ++i) printers << combo->itemText(i);
      }
      for (QAbstractButton* b : pd->findChildren<QAbstractButton*>()) labels << b->text();
      vcl::SaveScreenshot(*pd, "printer_setup_dialog");
      pd->reject();
    }
  });
  QPrinter printer;
  // Blocks until the callback has closed both dialogs, so the timer must be running already. False
  // is the answer to the rejected print dialog.
  EXPECT_FALSE(vcl::RealSeam().RunPrinterSetup(printer));
  EXPECT_EQ(notice.toStdString(),
            "使えるプリンタが見つかりません。\n印刷は PDF ファイルへの出力になります。");
  EXPECT_EQ(caption.toStdString(), "プリンタの設定");
  EXPECT_TRUE(dialog_seen);
  EXPECT_EQ(printers, QStringList{QStringLiteral("PDF ファイルに出力")});
  // The print range and the duplex choices in Japanese.
  for (const char* want : {"ページ指定", "すべて印刷", "長辺綴じ", "短辺綴じ", "なし"}) {
    EXPECT_TRUE(labels.contains(QString::fromUtf8(want)))
        << want << ": " << labels.join(", ").toStdString();
  }
  // Finding the Japanese labels does not show that the English ones are gone, so their absence is
  // checked separately.
  for (const char* english : {"Pages", "Off", "Long side binding", "Short side binding"}) {
    EXPECT_FALSE(labels.contains(QString::fromUtf8(english))) << english;
  }
}

TEST_F(QtDialogsTest, OpenDialogNamesFoldersInJapaneseAndShowsWholeColumns) {
  testsupport::TempDir dir;
  std::filesystem::create_directory(dir.File("logs"));
  testsupport::TempDir::Write(dir.File("UserList.usr"), "x");
  testsupport::TempDir::Write(dir.File("notes.txt"), "x");
  vcl::OpenDialog dialog("OpenDialog1");
  dialog.Title = vcl::Sjis("ファイルを開く");
  dialog.InitialDir = dir.path();
  bool seen = false;
  auto looking = WhileModal([&](QWidget* w) {
    auto* fd = qobject_cast<QFileDialog*>(w);
    if (fd == nullptr || seen) return;
    auto* tree = fd->findChild<QTreeView*>(QStringLiteral("treeView"));
    // Qt's file system model fills in the background, so early ticks may see no rows or too few.
    // The three rows are the folder "logs" and the two files made above; until they are there the
    // callback returns and tries again 50 ms later.
    if (tree == nullptr || tree->model()->rowCount(tree->rootIndex()) < 3) return;
    seen = true;
    const QFontMetrics fm(tree->font());
    QAbstractItemModel* model = tree->model();
    // Column 0 is the name, 1 the size, 2 the type and 3 the date of change. The name column is
    // left out of the width check.
    for (int row = 0; row < model->rowCount(tree->rootIndex()); ++row) {
      const QString name = model->index(row, 0, tree->rootIndex()).data().toString();
      const QString type = model->index(row, 2, tree->rootIndex()).data().toString();
      if (name == QStringLiteral("logs")) {
        EXPECT_EQ(type.toStdString(), "フォルダ");
      }
      for (int col = 1; col <= 3; ++col) {
        const QString text = model->index(row, col, tree->rootIndex()).data().toString();
        SCOPED_TRACE(text.toStdString());
        // Eight pixels are asked for beyond the bare text: a text 60 pixels wide needs a column of
        // at least 68.
        EXPECT_GE(tree->header()->sectionSize(col), fm.horizontalAdvance(text) + 8);
      }
    }
    vcl::SaveScreenshot(*fd, "open_dialog_columns");
    fd->reject();
  });
  EXPECT_FALSE(vcl::RealSeam().RunOpenDialog(dialog));
  // The column checks run inside the callback, so without this a run in which they never happened
  // would pass.
  EXPECT_TRUE(seen);
}

// The main window's two dialogs open on their first filter, which lists every
// file they can open: the operator's exports beside the library's files, with
// the files' dates as a Japanese desktop writes them.
TEST_F(QtDialogsTest, OpenDialogsListTheExportsWithoutAChangeOfType) {
  testsupport::TempDir dir;
  for (const char* name :
       {"club roster.csv", "members.TSV", "my log.adi", "contest.ADIF", "wsjtx.adx", "dump.txt",
        "log.mst", "UserList.usr", "photo.jpg", "notes.pdf"}) {
    testsupport::TempDir::Write(dir.File(name), "x");
  }
  struct Case {
    const char* dialog;
    std::string filter;
    const char* shown;
    QStringList listed;
  };
  const Case cases[] = {
      {"userListDialog",
       Texts().user_list_filter,
       "開けるファイル (UserList.usr *.csv *.tsv *.txt)",
       {"UserList.usr", "club roster.csv", "dump.txt", "members.TSV"}},
      {"logDialog",
       Texts().log_filter,
       "開けるファイル (*.mst *.adi *.adif *.adx *.csv *.tsv *.txt)",
       {"contest.ADIF", "dump.txt", "club roster.csv", "log.mst", "members.TSV", "my log.adi",
        "wsjtx.adx"}},
  };
  const QRegularExpression japanese_date(QStringLiteral("^\\d{4}/\\d{2}/\\d{2} \\d{1,2}:\\d{2}$"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    vcl::OpenDialog dialog(c.dialog);
    dialog.Filter = c.filter;
    dialog.InitialDir = dir.path();
    QStringList listed, dates;
    QString type_shown;
    int type_index = -1;
    int ticks = 0;
    auto looking = WhileModal([&](QWidget* w) {
      auto* fd = qobject_cast<QFileDialog*>(w);
      if (fd == nullptr) return;
      auto* tree = fd->findChild<QTreeView*>(QStringLiteral("treeView"));
      QAbstractItemModel* model = tree == nullptr ? nullptr : tree->model();
      // The folder is read in the background: until it is, and at most 5 s.
      if (++ticks < 100 && (model == nullptr || model->rowCount(tree->rootIndex()) <
                                                    static_cast<int>(c.listed.size()))) {
        return;
      }
      for (int row = 0; model != nullptr && row < model->rowCount(tree->rootIndex()); ++row) {
        listed << model->index(row, 0, tree->rootIndex()).data().toString();
        dates << model->index(row, 3, tree->rootIndex()).data().toString();
      }
      if (auto* type = fd->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
        type_index = type->currentIndex();
        type_shown = type->currentText();
      }
      vcl::SaveScreenshot(*fd, std::string("open_dialog_first_filter_") + c.dialog);
      fd->reject();
    });
    EXPECT_FALSE(vcl::RealSeam().RunOpenDialog(dialog));
    listed.sort(Qt::CaseInsensitive);
    QStringList want = c.listed;
    want.sort(Qt::CaseInsensitive);
    EXPECT_EQ(listed.join(", ").toStdString(), want.join(", ").toStdString());
    EXPECT_EQ(type_index, 0);
    // The type box names the patterns in plain words.
    EXPECT_EQ(type_shown.toStdString(), c.shown);
    for (const QString& date : dates) {
      EXPECT_TRUE(japanese_date.match(date).hasMatch()) << date.toStdString();
    }
  }
}

}  // namespace
