// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// qt_adx_reader.h - the records of an ".adx" file as Qt's XML stream reader
// reads them: the reference the program's own XML reader is held to.  It
// reads exactly what AdxReader's contract says, through QXmlStreamReader.
#ifndef PEMRICK_TESTS_IMPORT_QT_ADX_READER_H_
#define PEMRICK_TESTS_IMPORT_QT_ADX_READER_H_

#include <memory>
#include <string_view>

#include "import/adif_record.h"

namespace importer {

class QtAdxReader : public RecordSource {
 public:
  explicit QtAdxReader(std::string_view text);
  ~QtAdxReader() override;

  int Next(AdifRecord* record) override;
  const ParseError& error() const override { return error_; }
  int64_t LineOf(const AdifRecord& record) override { return record.line; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  ParseError error_;
};

}  // namespace importer

#endif  // PEMRICK_TESTS_IMPORT_QT_ADX_READER_H_
