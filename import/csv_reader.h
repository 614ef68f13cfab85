// csv_reader.h - rows of a CSV or TSV file (RFC 4180 quoting).
//
// Fields are separated by the delimiter; a field that starts with '"' runs
// to the matching '"', with "" standing for one '"' and delimiters and line
// breaks inside taken as they are.  Lines end with LF or CR LF.  Blanks
// around a quoted field are allowed; other text after its closing quote is
// an error, as is a quote left open at the end of the file.
#ifndef PEMRICK_IMPORT_CSV_READER_H_
#define PEMRICK_IMPORT_CSV_READER_H_

#include <string>
#include <string_view>
#include <vector>

#include "import/adif_record.h"

namespace importer {

struct CsvField {
  std::string text;
  bool quoted = false;
};

class CsvReader {
 public:
  CsvReader(std::string_view text, char delimiter) : text_(text), delimiter_(delimiter) {}

  // 1 when *fields holds the next row (its first line in *line), 0 at the
  // end, -1 on bad input (error() says where).
  int Next(std::vector<CsvField>* fields, int64_t* line);
  const ParseError& error() const { return error_; }

 private:
  int Fail(size_t pos, int64_t line, const char* what);

  std::string_view text_;
  char delimiter_;
  size_t pos_ = 0;
  int64_t line_ = 1;
  ParseError error_;
};

// The delimiter of a file from its first line (outside quotes): a tab if it
// holds one, else ';' if it holds ';' and no ',', else ','.
char DetectDelimiter(std::string_view text);

}  // namespace importer

#endif  // PEMRICK_IMPORT_CSV_READER_H_
