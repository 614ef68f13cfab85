// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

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
#include "import/text_encoding.h"
#include "zarnel50_writer.h"

namespace importer {

struct CsvField {
  std::string text;
  bool quoted = false;
};

class CsvReader {
 public:
  // Without `quoting` a '"' is text like any other: each line is one row,
  // split at the delimiter (as znlog dump writes its lines).
  // `offset`: the bytes of the file in front of `text` (a byte-order mark
  // taken off), which the offsets of errors count too.
  CsvReader(std::string_view text, char delimiter, bool quoting = true, size_t offset = 0)
      : text_(text), delimiter_(delimiter), quoting_(quoting), offset_(offset) {}

  // 1 when *fields holds the next row (its first line in *line), 0 at the
  // end, -1 on bad input (error() says where).
  int Next(std::vector<CsvField>* fields, int64_t* line);
  const ParseError& error() const { return error_; }
  // Bytes of the text read so far.
  size_t position() const { return pos_; }

 private:
  int Fail(size_t pos, int64_t line, const char* what);

  std::string_view text_;
  char delimiter_;
  bool quoting_;
  size_t offset_;
  size_t pos_ = 0;
  int64_t line_ = 1;
  ParseError error_;
};

// The text of a CSV or TSV file as read: a UTF-16 file (with its byte-order
// mark, as Excel's "Unicode text" has it) converted to UTF-8 into *storage, a
// UTF-8 byte-order mark taken off (its bytes in *taken_off, else 0);
// *encoding is UTF-8 for those two, else `requested`, else detected.  Fails
// only on UTF-16 that is not well-formed.
zarnel50::Status PrepareCsvText(const std::string& in_path, Encoding requested,
                                std::string_view* text, std::string* storage, Encoding* encoding,
                                size_t* taken_off);

// The delimiter of a file from its first line (outside quotes): a tab if it
// holds one, else ';' if it holds ';' and no ',', else ','.
char DetectDelimiter(std::string_view text);

}  // namespace importer

#endif  // PEMRICK_IMPORT_CSV_READER_H_
