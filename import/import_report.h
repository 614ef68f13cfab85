// import_report.h - options shared by the imports and how they tell the
// operator what they did.
#ifndef PEMRICK_IMPORT_IMPORT_REPORT_H_
#define PEMRICK_IMPORT_IMPORT_REPORT_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "import/adif_record.h"
#include "import/text_encoding.h"

namespace importer {

// How far an import has come, for a progress display.
struct ImportProgress {
  int64_t records = 0;      // records (rows of a roster) read so far
  int64_t bytes_done = -1;  // input bytes read so far; -1 when the reader cannot tell
  int64_t bytes_total = 0;  // size of the input in bytes
  bool writing = false;     // everything read; the output and its index are being written
};

// An import reports its progress every this many records, and once more
// before it writes the output.
constexpr int64_t kProgressEvery = 4096;

struct ImportOptions {
  Encoding encoding = Encoding::kAuto;  // of the input; kAuto detects it
  bool replace_existing = false;        // --force
  // Warnings of one kind printed before they are only counted.
  int warnings_per_kind = 10;
  // Receives each printed warning (one line, no newline).
  std::function<void(const std::string&)> warn;
  // Receives the progress now and then (see kProgressEvery); may be empty.
  std::function<void(const ImportProgress&)> progress;
};

// "IN:LINE: byte offset N: what" (the parts known).
std::string Locate(const std::string& path, const ParseError& error);

// Prints warnings of several kinds through ImportOptions::warn, each kind up
// to its limit, and counts them all.
class WarningLog {
 public:
  WarningLog(const ImportOptions& options, int kinds);
  void Add(int kind, const std::string& text);
  int64_t count(int kind) const { return counts_[kind]; }
  int64_t total() const;

 private:
  const ImportOptions& options_;
  std::vector<int64_t> counts_;
};

}  // namespace importer

#endif  // PEMRICK_IMPORT_IMPORT_REPORT_H_
