// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// adx_reader.h - records of an ADIF file in its XML form (".adx").
//
// <ADX><HEADER>...</HEADER><RECORDS><RECORD><CALL>...</CALL>...</RECORD>
// </RECORDS></ADX>; element names in any case.  USERDEF and APP elements in
// a record are read past.  The XML declaration names the encoding; values
// come out as UTF-8.  XML is not read on after an error; told to skip
// damaged records, the reader takes a file cut short (the XML reader's
// "premature end of document") as ending after its last whole record, and
// reports the unfinished one (kNextDamaged).
#ifndef PEMRICK_IMPORT_ADX_READER_H_
#define PEMRICK_IMPORT_ADX_READER_H_

#include <memory>
#include <string>
#include <string_view>

#include "import/adif_record.h"

namespace importer {

class AdxReader : public RecordSource {
 public:
  explicit AdxReader(std::string_view text);
  ~AdxReader() override;

  int Next(AdifRecord* record) override;
  const ParseError& error() const override { return error_; }
  int64_t LineOf(const AdifRecord& record) override { return record.line; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  ParseError error_;
};

// True when text looks like XML (a declaration or an element after blanks
// and a byte-order mark, in UTF-8 or UTF-16) rather than tagged ADIF.
bool LooksLikeAdx(std::string_view text);

}  // namespace importer

#endif  // PEMRICK_IMPORT_ADX_READER_H_
