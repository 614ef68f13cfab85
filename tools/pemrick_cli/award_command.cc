// pemrick-cli award: the count of the certificate window, and its printed
// page as a PDF file.
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <cstdio>
#include <cstdlib>

#include "award/award_count.h"
#include "award/certificate_text.h"
#include "award/print_certificate.h"
#include "logaccess/zn_ops.h"
#include "query/conditions.h"
#include "tools/pemrick_cli/commands.h"

namespace {

void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) {
    fprintf(stderr, "pemrick-cli: %s\n", qPrintable(message));
  }
}

// The page on an A4 PDF whose printable area is the whole sheet, so the
// layout's millimetres are those on paper.
bool WritePdf(const CertificatePage& page, const std::string& path) {
  // A command-line tool never shows a window: unless told otherwise, Qt
  // runs without a display.
  if (getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // stderr is for this program's errors; Qt's notes about the desktop
  // session (no runtime folder, say) are no concern of a PDF file.
  qInstallMessageHandler(QuietQtMessages);
  static int argc = 1;
  static char name[] = "pemrick-cli";
  static char* argv[] = {name, nullptr};
  QGuiApplication app(argc, argv);

  CertificatePage with_logo = page;
  with_logo.Logo = LargeLogo();
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromLocal8Bit(path.c_str()));
  printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                    QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
  printer.setFullPage(true);
  return PrintCertificate(with_logo, printer);
}

}  // namespace

int RunAward(const std::vector<std::string>& args) {
  OptionTable known;
  known.with_value = {"users", "log", "call", "freq", "mode", "pdf"};
  known.flags = {"contacts"};
  Options options;
  if (!ParseCommandOptions("award", args, known, {"users", "log", "call"}, &options)) return 1;
  std::string call, freq, mode;
  if (!BoxText(options.Get("call"), true, &call) || !BoxText(options.Get("freq"), false, &freq) ||
      !BoxText(options.Get("mode"), true, &mode)) {
    PrintError("--call, --freq and --mode must be UTF-8 text that Shift-JIS can hold");
    return 1;
  }
  if (options.Has("pdf") && options.Get("pdf").empty()) {
    PrintError("--pdf needs a file name");
    return 1;
  }

  OpenFiles files;
  if (!OpenNamedFiles(options, &files)) return 1;
  UserListBlock* users = files.users();

  // The holder's name, before the count walks the list; a call sign that is
  // not listed gets no name.
  std::string name_field;
  if (Zn().User_Seek(users, call.c_str()) > 0) {
    name_field.assign(users->UserName, strnlen(users->UserName, sizeof(users->UserName)));
  }
  std::string holder = HolderLineStart(call);

  Conditions conditions = DeriveConditions(freq.c_str(), mode.c_str());
  AwardKind kind = options.Flag("contacts") ? AwardKind::kContact : AwardKind::kStation;
  int32_t count = CountAward(users, files.log(), kind, conditions, nullptr);

  if (options.Has("pdf")) {
    CertificatePage page;
    page.HolderLine = HolderLineWithName(holder, NameText(name_field));
    page.Kind = kind;
    page.AwardCount = count;
    page.FilterMask = conditions.FilterMask;
    page.DateText = TodayDateText();
    page.ConditionText = ConditionText(conditions.FilterMask, freq, conditions.ModeKey);
    if (!WritePdf(page, options.Get("pdf"))) {
      PrintError("cannot write the PDF file " + options.Get("pdf"));
      return 1;
    }
  }
  if (printf("%d\n", static_cast<int>(count)) < 0 || fflush(stdout) != 0) {
    PrintError("cannot write the count");
    return 1;
  }
  return 0;
}
