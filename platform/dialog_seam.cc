// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/dialog_seam.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/dialogs.h"
#include "platform/form.h"
#include "platform/progress_dialog.h"
#include "platform/text.h"
#include "port/files.h"

namespace vcl {
namespace {

// Beside a caption, a title bar holds the window's icon, its buttons and
// margins.
constexpr int kTitleBarRoom = 120;

QString FromUtf8(const char* utf8) { return QString::fromUtf8(utf8); }

// A wildcard that matches without regard to the case of ASCII letters, as the
// patterns of a Windows dialog do ("*.mst" lists "LOG.MST" too).
QString CaseBlindPattern(const QString& pattern) {
  QString out;
  for (QChar c : pattern) {
    if (c.isLetter() && c.unicode() < 128) {
      out += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
    } else {
      out += c;
    }
  }
  return out;
}

// The file dialog's detail columns wide enough for what they show: sizes,
// the file types of the folder shown, and dates in both the default and
// the system's form (the file list writes them in the system's).
void WidenDetailColumns(QFileDialog& fd) {
  auto* tree = fd.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (tree == nullptr || tree->header()->count() < 4) return;
  QHeaderView* header = tree->header();
  const QFontMetrics fm(tree->font());
  const int pad = 3 * fm.averageCharWidth();
  const QDateTime widest(QDate(2000, 12, 28), QTime(23, 59, 59));
  int size = fm.horizontalAdvance(QStringLiteral("1,023.99 KiB"));
  int date = 0;
  for (const QLocale& l :
       {QLocale(), QLocale::system(), QLocale(QLocale::Japanese, QLocale::Japan)}) {
    date = std::max(date, fm.horizontalAdvance(l.toString(widest, QLocale::ShortFormat)));
  }
  int type = fm.horizontalAdvance(QFileDialog::tr("File Folder"));
  const QDir dir = fd.directory();
  QMimeDatabase mime;
  const QFileInfoList entries = dir.entryInfoList(QDir::Files, QDir::Name);
  for (qsizetype i = 0; i < std::min<qsizetype>(entries.size(), 200); ++i) {
    const QFileInfo& info = entries[i];
    const QString comment = mime.mimeTypeForFile(info, QMimeDatabase::MatchExtension).comment();
    type = std::max(type, fm.horizontalAdvance(comment));
  }
  header->resizeSection(1, std::max(header->sectionSize(1), size + pad));
  header->resizeSection(
      2, std::max(header->sectionSize(2), std::min(type, 30 * fm.averageCharWidth()) + pad));
  header->resizeSection(3, std::max(header->sectionSize(3), date + pad));
  // Room for them beside a name column of 25 characters and the side bar.
  int columns = 25 * fm.averageCharWidth();
  for (int col = 1; col <= 3; ++col) columns += header->sectionSize(col);
  const int beside = fd.sizeHint().width() - tree->sizeHint().width();
  fd.resize(std::max(fd.sizeHint().width(), columns + std::max(beside, 0) + pad), fd.height());
}

// A message box is as wide as its text and buttons need; its caption may
// need more.  The box is widened for the caption as a title bar draws it
// (its font in bold, a little larger than the window's), beside the
// window's icon and close button.
void WidenForCaption(QMessageBox& box) {
  QFont title = QApplication::font("QMdiSubWindowTitleBar");
  title.setBold(true);
  title.setPointSizeF(title.pointSizeF() * 1.2);
  const int needed = QFontMetrics(title).horizontalAdvance(box.windowTitle()) + kTitleBarRoom;
  // QMessageBox sizes itself from its layout, which it makes anew when its
  // icon or buttons change: once they are set, a spacer as wide as the
  // caption needs holds it open.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    grid->addItem(new QSpacerItem(needed, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
  }
}

// The file list as a Japanese operator reads it: the dates of the files in
// the form of the desktop's own dialogs ("2027/01/02 9:41"), whatever locale
// the system names.
class JapaneseDates : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override {
    if (role == Qt::DisplayRole && index.column() == kDateColumn) {
      if (auto* files = qobject_cast<QFileSystemModel*>(sourceModel())) {
        const QDateTime modified = files->lastModified(mapToSource(index));
        if (modified.isValid()) {
          return QLocale(QLocale::Japanese, QLocale::Japan)
              .toString(modified, QLocale::ShortFormat);
        }
      }
    }
    return QIdentityProxyModel::data(index, role);
  }

 private:
  static constexpr int kDateColumn = 3;  // QFileSystemModel's "Date Modified"
};

// The progress dialog: a text, a bar and a cancel button.  Esc and the
// window's close box cancel as the button does; the box stays until the work
// has ended, so that no other window takes input meanwhile.
class ProgressBox : public QDialog {
 public:
  ProgressBox(QWidget* parent, const ProgressDialog& dialog, ProgressTask& task)
      : QDialog(parent), dialog_(dialog), task_(task) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(ToQt(dialog.Title));
    setWindowModality(Qt::ApplicationModal);
    label_ = new QLabel(ToQt(dialog.Label));
    label_->setTextFormat(Qt::PlainText);
    bar_ = new QProgressBar;
    bar_->setRange(0, 0);
    button_ = new QPushButton(ToQt(dialog.CancelText));
    button_->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(button_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    layout->addWidget(bar_);
    layout->addLayout(buttons);
    // The box is as large as what it shows and no larger: with its size
    // fixed, window managers offer neither resizing nor maximising (the
    // flags above leave out the minimise and maximise buttons).
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Room for the text and a count after it, so that the box keeps its
    // width as the work tells how far it has come.
    const QFontMetrics fm(font());
    const int chars = fm.averageCharWidth();
    label_->setMinimumWidth(
        std::max(48 * chars, fm.horizontalAdvance(label_->text()) + 18 * chars));
    QObject::connect(button_, &QPushButton::clicked, this, [this] { Cancel(); });
  }

  void Update(const ProgressTask::State& state) {
    if (!cancelling_ && !state.label.empty()) {
      label_->setText(ToQt(state.label));
      // A text longer than foreseen widens the box rather than being cut,
      // and the box does not narrow again as the texts change.
      label_->setMinimumWidth(std::max(label_->minimumWidth(), label_->sizeHint().width()));
    }
    if (state.total > 0) {
      bar_->setRange(0, 1000);
      bar_->setValue(
          static_cast<int>(std::min<int64_t>(state.done, state.total) * 1000 / state.total));
    } else {
      bar_->setRange(0, 0);  // no measure: a busy bar
    }
  }

  void reject() override { Cancel(); }

 protected:
  void closeEvent(QCloseEvent* event) override {
    event->ignore();
    Cancel();
  }

 private:
  void Cancel() {
    if (cancelling_) return;
    cancelling_ = true;
    task_.RequestCancel();
    if (!dialog_.CancellingLabel.empty()) label_->setText(ToQt(dialog_.CancellingLabel));
    button_->setEnabled(false);
  }

  const ProgressDialog& dialog_;
  ProgressTask& task_;
  QLabel* label_;
  QProgressBar* bar_;
  QPushButton* button_;
  bool cancelling_ = false;
};

class RealDialogSeam : public DialogSeam {
 public:
  MsgResult ShowMessage(const MessageRequest& request) override {
    QMessageBox box(QApplication::activeWindow());
    // A title and a close button, as a message box has: no minimise or
    // maximise buttons, which take room from the caption as well.
    box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint);
    box.setWindowTitle(ToQt(request.caption));
    box.setTextFormat(Qt::PlainText);
    box.setText(ToQt(request.text));
    switch (request.icon) {
      case MsgIcon::kStop:
        box.setIcon(QMessageBox::Critical);
        break;
      case MsgIcon::kInformation:
        box.setIcon(QMessageBox::Information);
        break;
      case MsgIcon::kExclamation:
        box.setIcon(QMessageBox::Warning);
        break;
      case MsgIcon::kQuestion:
        box.setIcon(QMessageBox::Question);
        break;
      case MsgIcon::kNone:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    if (request.buttons == MsgButtons::kYesNo) {
      QPushButton* yes = box.addButton(FromUtf8("はい(&Y)"), QMessageBox::YesRole);
      QPushButton* no = box.addButton(FromUtf8("いいえ(&N)"), QMessageBox::NoRole);
      box.setDefaultButton(yes);
      box.setEscapeButton(no);
      WidenForCaption(box);
      box.exec();
      return box.clickedButton() == yes ? MsgResult::kYes : MsgResult::kNo;
    }
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    WidenForCaption(box);
    box.exec();
    return MsgResult::kOk;
  }

  bool RunOpenDialog(OpenDialog& dialog) override {
    QFileDialog fd(QApplication::activeWindow(), ToQt(dialog.Title));
    fd.setOption(QFileDialog::DontUseNativeDialog);
    fd.setOption(QFileDialog::HideNameFilterDetails);
    fd.setAcceptMode(QFileDialog::AcceptOpen);
    fd.setProxyModel(new JapaneseDates(&fd));
    fd.setFileMode(dialog.FileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    QStringList filters;
    for (const auto& [description, pattern] : dialog.FilterEntries()) {
      QStringList wildcards;
      for (const QString& w : ToQt(pattern).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        wildcards << CaseBlindPattern(w.trimmed());
      }
      filters << ToQt(description) + QStringLiteral(" (") + wildcards.join(QLatin1Char(' ')) +
                     QStringLiteral(")");
    }
    if (!filters.isEmpty()) fd.setNameFilters(filters);
    // File names on this system are case-sensitive and mostly lower-case.
    if (!dialog.DefaultExt.empty()) fd.setDefaultSuffix(ToQt(dialog.DefaultExt).toLower());
    if (!dialog.InitialDir.empty()) fd.setDirectory(ToQt(dialog.InitialDir));
    QString name = ToQt(dialog.FileName);
    // A wildcard as the file name only repeats the filter.
    if (!name.isEmpty() && !name.contains(QLatin1Char('*')) && !name.contains(QLatin1Char('?'))) {
      fd.selectFile(name);
    }
    WidenDetailColumns(fd);
    for (;;) {
      if (fd.exec() != QDialog::Accepted || fd.selectedFiles().isEmpty()) return false;
      std::string chosen;
      if (port::ProgramPath(fd.selectedFiles().first().toStdString(), &chosen)) {
        dialog.FileName = chosen;
        return true;
      }
      // The program holds file names as CP932 text: a name with a character
      // CP932 has not would name another file.  The operator chooses again.
      MessageRequest notice;
      notice.text = Sjis(
          "このファイル名には使えない文字が含まれています。\n"
          "名前を変えるか、別のファイルを選んでください。");
      notice.caption = dialog.Title;
      notice.icon = MsgIcon::kExclamation;
      ShowMessage(notice);
    }
  }

  bool RunPrinterSetup(QPrinter& printer) override {
    const QString title = FromUtf8("プリンタの設定");
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
      MessageRequest notice;
      notice.text = Sjis(
          "使えるプリンタが見つかりません。\n"
          "印刷は PDF ファイルへの出力になります。");
      notice.caption = FromQt(title);
      notice.icon = MsgIcon::kInformation;
      ShowMessage(notice);
    }
    QPrintDialog pd(&printer, QApplication::activeWindow());
    pd.setWindowTitle(title);
    // Printing into a PDF file is always there, so a certificate can be
    // mailed, with or without a printer.
    pd.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    // It sets the printer up; it does not print.
    for (QDialogButtonBox* box : pd.findChildren<QDialogButtonBox*>()) {
      if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) ok->setText(QStringLiteral("OK"));
    }
    return pd.exec() == QDialog::Accepted;
  }

  void RunModal(Form& form) override { form.RunModalLoop(); }

  void RunProgress(ProgressDialog& dialog, ProgressTask& task) override {
    task.Start();
    // Work that ends at once (a check that finds nothing to do) shows nothing.
    if (task.WaitFinished(dialog.ShowAfterMs)) return;
    ProgressBox box(QApplication::activeWindow(), dialog, task);
    QEventLoop loop;
    task.SetOnFinished(
        [&loop] { QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection); });
    QTimer poll;
    poll.setInterval(100);
    QObject::connect(&poll, &QTimer::timeout, &box, [&box, &task] { box.Update(task.Snapshot()); });
    box.Update(task.Snapshot());
    box.show();
    poll.start();
    loop.exec();
    task.SetOnFinished(nullptr);
    poll.stop();
    box.hide();
  }
};

DialogSeam* installed = nullptr;

}  // namespace

DialogSeam& RealSeam() {
  static RealDialogSeam seam;
  return seam;
}

DialogSeam& Seam() { return installed != nullptr ? *installed : RealSeam(); }

ScopedSeam::ScopedSeam(DialogSeam* seam) : saved_(installed) { installed = seam; }

ScopedSeam::~ScopedSeam() { installed = saved_; }

MsgResult MessageBox(const std::string& text, const std::string& caption, MsgIcon icon,
                     MsgButtons buttons) {
  MessageRequest request;
  request.text = text;
  request.caption = caption;
  request.icon = icon;
  request.buttons = buttons;
  return Seam().ShowMessage(request);
}

}  // namespace vcl
