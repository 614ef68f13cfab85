// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// pemrick: the program's start.
#include <QApplication>
#include <string>

#include "app/program.h"
#include "port/files.h"

namespace {

QtMessageHandler qt_handler = nullptr;

// Qt's messages as Qt writes them, but for the note that XDG_RUNTIME_DIR is
// unset: Qt then uses a folder of its own, which is all the program needs,
// and a start from a terminal should not print anything.
void QuietQtMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtWarningMsg &&
      text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) {
    return;
  }
  qt_handler(type, context, text);
}

}  // namespace

int main(int argc, char** argv) {
  qt_handler = qInstallMessageHandler(QuietQtMessages);
  QApplication qt(argc, argv);
  std::string native = QCoreApplication::applicationFilePath().toStdString();
  std::string exe_name;
  // A folder whose name CP932 cannot hold: the name as the file system has
  // it, which the file operations find as the bytes given (the help page
  // beside the program still opens), as long as its folder part reads the
  // same as CP932 text; otherwise the name with "?" (which names no folder,
  // so the settings go to the configuration folder).
  std::string as_cp932;
  if (!port::ProgramPath(native, &as_cp932) &&
      port::DirectoryPart(native) == native.substr(0, native.rfind('/'))) {
    exe_name = native;
  } else {
    exe_name = as_cp932;
  }
  return RunPemrick(exe_name);
}
