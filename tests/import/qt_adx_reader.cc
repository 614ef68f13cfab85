// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/import/qt_adx_reader.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>
#include <array>
#include <string>

namespace importer {

// Reads ADX text through QXmlStreamReader and hands out one RECORD for each call of Next. Impl
// keeps the place between calls: whether the root was seen, whether the stream is inside RECORDS,
// and whether reading has finished, after which Next gives 0. The values of a record are views
// into Impl's storage, so they must be used or copied before the next call and before the reader
// is destroyed.
struct QtAdxReader::Impl {
  explicit Impl(std::string_view text)
      : data(QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size()))),
        xml(data) {}

  // Wraps the caller's bytes without copying them, so the text must outlive the reader. It stands
  // before xml, which is constructed from it.
  QByteArray data;
  QXmlStreamReader xml;
  bool seen_root = false;
  bool in_records = false;
  bool done = false;
  int64_t records = 0;
  // One string for each field, reused by later records. A field given twice in a record keeps its
  // last value.
  std::array<std::string, kAdifFieldCount> storage;
};

namespace {

bool NameIs(QStringView name, const char* upper) {
  return name.compare(QLatin1String(upper), Qt::CaseInsensitive) == 0;
}

}  // namespace

QtAdxReader::QtAdxReader(std::string_view text) : impl_(std::make_unique<Impl>(text)) {}
QtAdxReader::~QtAdxReader() = default;

int QtAdxReader::Next(AdifRecord* record) {
  record->Clear();
  QXmlStreamReader& xml = impl_->xml;
  // Ends the reading for good: this call returns kNextBad and later ones return 0.
  auto fail = [&](const QString& what) {
    error_.line = xml.lineNumber();
    error_.offset = -1;
    error_.what = QStringLiteral("%1 (column %2)").arg(what).arg(xml.columnNumber()).toStdString();
    error_.to_end = false;
    impl_->done = true;
    return static_cast<int>(kNextBad);
  };
  if (impl_->done) return 0;

  while (!xml.atEnd()) {
    QXmlStreamReader::TokenType token = xml.readNext();
    if (token == QXmlStreamReader::Invalid) break;
    if (token == QXmlStreamReader::EndElement) {
      if (NameIs(xml.name(), "RECORDS")) impl_->in_records = false;
      continue;
    }
    if (token != QXmlStreamReader::StartElement) continue;
    QStringView name = xml.name();
    if (!impl_->seen_root) {
      if (!NameIs(name, "ADX"))
        return fail(QStringLiteral("the root element is <%1>, not <ADX>").arg(name));
      impl_->seen_root = true;
      continue;
    }
    if (!impl_->in_records) {
      if (NameIs(name, "RECORDS")) {
        impl_->in_records = true;
      } else {
        xml.skipCurrentElement();  // HEADER and anything else
      }
      continue;
    }
    if (!NameIs(name, "RECORD")) {
      xml.skipCurrentElement();
      continue;
    }
    // One record: each child element is a field.
    record->line = xml.lineNumber();
    record->offset = -1;
    // Stops at the end of the RECORD and also on an error, which is why hasError() is tested after
    // the loop.
    while (xml.readNextStartElement()) {
      QStringView field_name = xml.name();
      if (NameIs(field_name, "USERDEF") || NameIs(field_name, "APP")) {
        xml.skipCurrentElement();
        continue;
      }
      QByteArray upper = field_name.toLatin1().toUpper();
      AdifField f = LookupAdifField(std::string_view(upper.constData(), upper.size()));
      // Read even for an unknown field, to move past its element. An element nested in the value
      // is an error.
      QString value = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
      if (xml.hasError()) break;
      if (f != kAdifFieldCount) {
        QByteArray utf8 = value.toUtf8();
        impl_->storage[f].assign(utf8.constData(), static_cast<size_t>(utf8.size()));
        record->values[f] = impl_->storage[f];
      }
    }
    if (xml.hasError()) {
      // XML cannot be read on after an error, but a file cut short (the
      // logger still writing it) loses only its unfinished record.
      if (skip_damaged_ && xml.error() == QXmlStreamReader::PrematureEndOfDocumentError) {
        error_.line = record->line;
        error_.offset = -1;
        error_.what = "the file ends inside a record (truncated?)";
        error_.to_end = true;
        record->Clear();
        impl_->done = true;
        return kNextDamaged;
      }
      break;
    }
    // Counted once the record is complete, so a cut one takes no number.
    record->number = ++impl_->records;
    return 1;
  }
  // Cut short between two records: every record was read whole.
  if (skip_damaged_ && xml.error() == QXmlStreamReader::PrematureEndOfDocumentError &&
      impl_->seen_root) {
    impl_->done = true;
    return kNextEnd;
  }
  // Without skipping, a cut file ends here as an error; so does one cut before its root element,
  // even when skipping.
  if (xml.hasError()) return fail(xml.errorString());
  impl_->done = true;
  return 0;
}

}  // namespace importer
