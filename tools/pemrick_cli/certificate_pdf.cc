// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// The certificate's PDF module of pemrick-cli (certificate_pdf.h).
#include "tools/pemrick_cli/certificate_pdf.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <cstdio>
#include <string>
#include <string_view>

#include "award/print_certificate.h"
#include "port/files.h"

namespace {

void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) {
    fprintf(stderr, "pemrick-cli: %s\n", qPrintable(message));
  }
}

// All the bytes of the file open as `fd`, from its start; false when they
// cannot be read.
bool ReadAll(int fd, std::string* bytes) {
  struct stat st;
  if (fstat(fd, &st) != 0 || st.st_size < 0) return false;
  bytes->resize(static_cast<size_t>(st.st_size));
  size_t done = 0;
  while (done < bytes->size()) {
    ssize_t n = pread(fd, bytes->data() + done, bytes->size() - done, static_cast<off_t>(done));
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Puts the PDF's bytes under `path`, the file system's name as given.  A
// regular file there, or none, is replaced whole (through a symbolic link,
// the file it names), so a failed write leaves the old file as it was;
// anything else (a pipe, a terminal, /dev/stdout) is written to as it is.
bool PutFile(const char* path, std::string_view bytes) {
  struct stat st;
  const bool exists = stat(path, &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) return false;
  if (exists && !S_ISREG(st.st_mode)) {
    int fd = open(path, O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    const bool written = port::WriteAll(fd, bytes);
    return close(fd) == 0 && written;
  }
  std::string target = path;
  if (exists && !port::FileBehindLink(path, &target)) return false;
  return port::ReplaceFile(target, bytes, exists, exists ? st.st_mode & 07777 : 0);
}

// Whether the bytes are a whole PDF file as Qt writes one: the end mark
// comes last.  Qt checks none of its writes, so a file it could not write
// to the end (a limit on file sizes reaches the memory file too) shows
// here.
bool EndsAsPdf(std::string_view bytes) {
  while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r')) bytes.remove_suffix(1);
  return bytes.starts_with("%PDF-") && bytes.ends_with("%%EOF");
}

}  // namespace

// The page on an A4 PDF whose printable area is the whole sheet, so the
// layout's millimetres are those on paper.
extern "C" __attribute__((visibility("default"))) int PemrickWriteCertificatePdf(
    const AwardCertificate* certificate, const char* path) {
  // A command-line tool never shows a window: Qt runs without a display,
  // whatever platform the environment names (one may be set for the
  // desktop and reach a cron job or an ssh session that has none).
  // stderr is for the tool's errors; Qt's notes about the desktop session
  // (no runtime folder, say) are no concern of a PDF file.
  qInstallMessageHandler(QuietQtMessages);
  static int argc = 3;
  static char name[] = "pemrick-cli", platform[] = "-platform", offscreen[] = "offscreen";
  static char* argv[] = {name, platform, offscreen, nullptr};
  QGuiApplication app(argc, argv);

  // Qt's PDF writer reports no failed write, and empties the file it is
  // given first; so it writes into memory, and the file is put in place
  // whole afterwards, every write checked.
  const int memory = memfd_create("pemrick-cli-pdf", MFD_CLOEXEC);
  if (memory < 0) return 0;
  bool drawn;
  {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QStringLiteral("/proc/self/fd/%1").arg(memory));
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    printer.setFullPage(true);
    drawn = PrintCertificate(*certificate, printer);
  }
  std::string bytes;
  const bool read = drawn && ReadAll(memory, &bytes) && EndsAsPdf(bytes);
  close(memory);
  return read && PutFile(path, bytes) ? 1 : 0;
}
