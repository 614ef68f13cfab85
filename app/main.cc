// pemrick: the program's start.
#include <QApplication>
#include <string>

#include "app/program.h"
#include "port/files.h"

int main(int argc, char** argv) {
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
