#include "import/import_report.h"

namespace importer {

std::string Locate(const std::string& path, const ParseError& error) {
  std::string s = path;
  if (error.line > 0) s += ":" + std::to_string(error.line);
  s += ": ";
  if (error.offset >= 0) s += "byte offset " + std::to_string(error.offset) + ": ";
  s += error.what;
  return s;
}

WarningLog::WarningLog(const ImportOptions& options, int kinds)
    : options_(options), counts_(static_cast<size_t>(kinds), 0) {}

void WarningLog::Add(int kind, const std::string& text) {
  int64_t n = ++counts_[kind];
  if (!options_.warn) return;
  if (n <= options_.warnings_per_kind) {
    options_.warn(text);
  } else if (n == options_.warnings_per_kind + 1) {
    options_.warn("(further warnings of this kind are only counted)");
  }
}

int64_t WarningLog::total() const {
  int64_t t = 0;
  for (int64_t c : counts_) t += c;
  return t;
}

}  // namespace importer
