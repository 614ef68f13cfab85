// The certificate's PDF module of pemrick-cli (certificate_pdf.h).
#include "tools/pemrick_cli/certificate_pdf.h"

#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <cstdio>
#include <cstdlib>

#include "award/print_certificate.h"

namespace {

void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) {
    fprintf(stderr, "pemrick-cli: %s\n", qPrintable(message));
  }
}

}  // namespace

// The page on an A4 PDF whose printable area is the whole sheet, so the
// layout's millimetres are those on paper.
extern "C" __attribute__((visibility("default"))) int PemrickWriteCertificatePdf(
    const CertificatePdfPage* fields, const char* path) {
  // A command-line tool never shows a window: unless told otherwise, Qt
  // runs without a display.
  if (getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // stderr is for the tool's errors; Qt's notes about the desktop session
  // (no runtime folder, say) are no concern of a PDF file.
  qInstallMessageHandler(QuietQtMessages);
  static int argc = 1;
  static char name[] = "pemrick-cli";
  static char* argv[] = {name, nullptr};
  QGuiApplication app(argc, argv);

  CertificatePage page;
  page.HolderLine = fields->holder_line;
  page.Kind = fields->contact_award != 0 ? AwardKind::kContact : AwardKind::kStation;
  page.AwardCount = fields->award_count;
  page.FilterMask = fields->filter_mask;
  page.DateText = fields->date_text;
  page.ConditionText = fields->condition_text;
  page.Logo = LargeLogo();
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromLocal8Bit(path));
  printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                    QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
  printer.setFullPage(true);
  return PrintCertificate(page, printer) ? 1 : 0;
}
