// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "import/csv_reader.h"

namespace importer {

// Splits CSV or TSV text into rows once its encoding and delimiter are settled. PrepareCsvText
// deals with byte-order marks and names the encoding, DetectDelimiter looks at the first line, and
// CsvReader walks the text from pos_, one row for each successful call of Next. Between rows, pos_
// and line_ stand at the start of the next row. On bad input Fail notes the place and reason and
// returns the -1 that Next passes on; reading should stop there, as pos_ is left at the start of
// the bad field.
int CsvReader::Fail(size_t pos, int64_t line, const char* what) {
  error_.offset = static_cast<int64_t>(offset_ + pos);
  error_.line = line;
  error_.what = what;
  return -1;
}

int CsvReader::Next(std::vector<CsvField>* fields, int64_t* line) {
  fields->clear();
  const size_t n = text_.size();
  // A line break at the very end makes no extra row, but an empty line in between gives a row of
  // one empty field.
  if (pos_ >= n) return 0;
  *line = line_;
  CsvField field;
  while (true) {
    // At the start of a field.
    size_t p = pos_;
    while (quoting_ && p < n && text_[p] == ' ' && delimiter_ != ' ') ++p;
    if (quoting_ && p < n && text_[p] == '"') {
      // Kept so that an unclosed quote is reported where it opens, not at the end of the text.
      size_t open = p;
      int64_t open_line = line_;
      field.quoted = true;
      ++p;
      while (true) {
        if (p >= n) return Fail(open, open_line, "a quoted field is not closed");
        char c = text_[p];
        if (c == '"') {
          if (p + 1 < n && text_[p + 1] == '"') {
            field.text.push_back('"');
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        // A line break inside the quotes: LF, CR LF or a CR alone.
        if (c == '\n' || (c == '\r' && (p + 1 >= n || text_[p + 1] != '\n'))) ++line_;
        field.text.push_back(c);
        ++p;
      }
      while (p < n && (text_[p] == ' ' || (text_[p] == '\t' && delimiter_ != '\t'))) ++p;
      if (p < n && text_[p] != delimiter_ && text_[p] != '\n' && text_[p] != '\r') {
        return Fail(p, line_, "text after the closing quote of a field");
      }
    } else {
      // Start again from pos_: blanks skipped in the search for a quote belong to an unquoted
      // field.
      p = pos_;
      while (p < n && text_[p] != delimiter_ && text_[p] != '\n' && text_[p] != '\r') ++p;
      field.text.assign(text_.substr(pos_, p - pos_));
    }
    fields->push_back(std::move(field));
    field = CsvField();
    if (p < n && text_[p] == delimiter_) {
      pos_ = p + 1;
      continue;
    }
    // End of the row: CR LF, LF, a lone CR, or the end of the file.
    if (p < n && text_[p] == '\r') ++p;
    if (p < n && text_[p] == '\n') ++p;
    ++line_;
    pos_ = p;
    return 1;
  }
}

zarnel50::Status PrepareCsvText(const std::string& in_path, Encoding requested,
                                std::string_view* text, std::string* storage, Encoding* encoding,
                                size_t* taken_off) {
  Encoding e = requested;
  *taken_off = 0;
  if (HasUtf16Bom(*text)) {
    if (!Utf16ToUtf8(*text, storage)) {
      return zarnel50::Status::Corruption(in_path + ": not well-formed UTF-16");
    }
    *text = *storage;
    // *text now points into *storage, which must stay unchanged for as long as *text is used.
    e = Encoding::kUtf8;
  } else if (size_t bom = Utf8BomLength(*text); bom > 0) {
    text->remove_prefix(bom);
    *taken_off = bom;
    e = Encoding::kUtf8;  // whatever was asked: the file says what it is
  }
  if (e == Encoding::kAuto) e = DetectEncoding(*text);
  *encoding = e;
  return zarnel50::Status::OK();
}

char DetectDelimiter(std::string_view text) {
  bool quoted = false, tab = false, semicolon = false, comma = false;
  for (char c : text) {
    // A doubled quote flips this twice and so leaves it as it was.
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\n' || c == '\r') break;
    if (c == '\t') tab = true;
    if (c == ';') semicolon = true;
    if (c == ',') comma = true;
  }
  if (tab) return '\t';
  if (semicolon && !comma) return ';';
  return ',';
}

}  // namespace importer
