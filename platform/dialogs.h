// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// dialogs.h - the open dialog and the printer set-up, both run through the
// dialog seam.
#ifndef PEMRICK_PLATFORM_DIALOGS_H_
#define PEMRICK_PLATFORM_DIALOGS_H_

#include <string>
#include <utility>
#include <vector>

namespace vcl {

// An open dialog as a window layout holds it.  All texts are CP932.
class OpenDialog {
 public:
  explicit OpenDialog(std::string name) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  std::string Title;
  // Entries "description|pattern", separated by "|" as well; a pattern may
  // list several wildcards separated by ";".
  std::string Filter;
  std::string DefaultExt;  // without the "."
  std::string InitialDir;  // empty: the system's default folder
  // The file name the dialog starts with; after a file has been chosen, its
  // full path, until it is set again.
  std::string FileName;
  bool ShowHelp = false;       // a Help button
  bool FileMustExist = false;  // only an existing file can be chosen
  bool ShareAware = false;     // a file another program holds open can be chosen

  // The filter's entries as (description, pattern) pairs.
  std::vector<std::pair<std::string, std::string>> FilterEntries() const;

  // Runs the dialog; true when a file was chosen.
  bool Execute();

 private:
  std::string name_;
};

// The printer set-up dialog: what the operator chooses becomes the current
// printer and its settings (platform/print/current_printer.h).
class PrinterSetupDialog {
 public:
  explicit PrinterSetupDialog(std::string name) : name_(std::move(name)) {}
  const std::string& Name() const { return name_; }
  bool Execute();

 private:
  std::string name_;
};

}  // namespace vcl

#endif  // PEMRICK_PLATFORM_DIALOGS_H_
