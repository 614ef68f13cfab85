// import_report.h - options shared by the imports and how they tell the
// operator what they did.
#ifndef PEMRICK_TOOLS_IMPORT_IMPORT_REPORT_H_
#define PEMRICK_TOOLS_IMPORT_IMPORT_REPORT_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/import/adif_record.h"
#include "tools/import/text_encoding.h"

namespace importer {

struct ImportOptions {
  Encoding encoding = Encoding::kAuto;  // of the input; kAuto detects it
  bool replace_existing = false;        // --force
  // Warnings of one kind printed before they are only counted.
  int warnings_per_kind = 10;
  // Receives each printed warning (one line, no newline).
  std::function<void(const std::string&)> warn;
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

#endif  // PEMRICK_TOOLS_IMPORT_IMPORT_REPORT_H_
