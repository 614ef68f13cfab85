// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// progress.h - the progress line znlog draws on a terminal during an import.
//
// One line on stderr, redrawn in place ("\r", then the line, then "erase to
// the end of the line"): the file, a bar and a percentage when the reader
// can tell how far it is through the file, and the records read so far.  It
// is drawn at the first report and then at most every kInterval, not once
// per record; it is cleared before any other message and at the end, so that
// warnings and the summary read as they would without it.  When stderr is
// not a terminal (piped, redirected to a file) nothing is drawn at all.
#ifndef PEMRICK_TOOLS_ZNLOG_PROGRESS_H_
#define PEMRICK_TOOLS_ZNLOG_PROGRESS_H_

#include <chrono>
#include <string>

#include "import/import_report.h"

namespace znlog {

class ProgressLine {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr Clock::duration kInterval = std::chrono::milliseconds(200);

  // Draws on fd when enabled; in_path and out_path name the files in the
  // line (their last parts only).
  ProgressLine(int fd, bool enabled, const std::string& in_path, const std::string& out_path);
  ~ProgressLine();  // clears the line
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // Whether znlog draws progress on this fd: a terminal that understands
  // the erase sequence (TERM is not "dumb").
  static bool WantedOn(int fd);

  // A report from the import: drawn when it is the first, when the import
  // has gone on to writing, or when kInterval has passed since the last one.
  void Update(const importer::ImportProgress& progress) { Update(progress, Clock::now()); }
  void Update(const importer::ImportProgress& progress, Clock::time_point now);

  // Takes the line off the screen (before a message, and at the end).
  void Clear();

  // The text of the line for a terminal of the given width in columns: it
  // never takes more than width - 1 columns, so the terminal does not wrap.
  std::string Render(const importer::ImportProgress& progress, int width) const;

  int drawings() const { return drawings_; }

 private:
  void Write(const std::string& bytes);
  int Width() const;

  int fd_;
  bool enabled_;
  std::string in_name_, out_name_;
  bool shown_ = false;  // a line is on the screen
  bool writing_ = false;
  int drawings_ = 0;
  Clock::time_point last_;
};

}  // namespace znlog

#endif  // PEMRICK_TOOLS_ZNLOG_PROGRESS_H_
