// pemrick: the program's start.
#include <QApplication>
#include <string>

#include "app/program.h"
#include "platform/port/files.h"

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  std::string native = QCoreApplication::applicationFilePath().toStdString();
  std::string exe_name;
  // A folder whose name CP932 cannot hold: the name as the file system has
  // it, which the file operations find as the bytes given (the help page
  // beside the program still opens).
  if (!port::ProgramPath(native, &exe_name)) exe_name = native;
  return RunPemrick(exe_name);
}
