// pemrick: the program's start.
#include <QApplication>
#include <string>

#include "app/program.h"
#include "platform/port/files.h"

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  std::string exe_name;
  port::ProgramPath(QCoreApplication::applicationFilePath().toStdString(), &exe_name);
  return RunPemrick(exe_name);
}
