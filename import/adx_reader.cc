// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "import/adx_reader.h"

#include <array>
#include <string>

#include "import/text_encoding.h"
#include "import/xml_reader.h"

namespace importer {

struct AdxReader::Impl {
  explicit Impl(std::string_view text) : xml(text) {}

  XmlReader xml;
  bool seen_root = false;
  bool in_records = false;
  bool done = false;
  int64_t records = 0;
  std::array<std::string, kAdifFieldCount> storage;
  std::string value;  // a field's text when it comes in more than one piece
};

namespace {

// Reads past the element whose start tag was the last token, with all it
// holds.  False on an XML error.
bool SkipElement(XmlReader* xml) {
  const size_t depth = xml->depth();
  for (;;) {
    const XmlReader::Token t = xml->Next();
    if (t == XmlReader::kError) return false;
    if (t == XmlReader::kEndElement && xml->depth() < depth) return true;
  }
}

// The text of the element whose start tag was the last token, up to its end
// tag; an element inside it is an error.  False on an error.
bool ReadElementText(XmlReader* xml, std::string* scratch, std::string_view* text) {
  *text = std::string_view();
  bool pieces = false;
  for (;;) {
    switch (xml->Next()) {
      case XmlReader::kText:
        if (!pieces) {
          // The reader's own copy lasts only until its next token.
          *text = xml->text();
          if (!xml->text_in_document()) *text = scratch->assign(*text);
          pieces = true;
        } else {
          if (scratch->data() != text->data()) scratch->assign(*text);
          scratch->append(xml->text());
          *text = *scratch;
        }
        break;
      case XmlReader::kEndElement:
        return true;
      case XmlReader::kStartElement:
        xml->Fail("a field holds an element <" + std::string(xml->name()) + ">");
        return false;
      case XmlReader::kDoctype:
        xml->Fail("a field holds a document type");
        return false;
      default:
        return false;
    }
  }
}

}  // namespace

AdxReader::AdxReader(std::string_view text) : impl_(std::make_unique<Impl>(text)) {}
AdxReader::~AdxReader() = default;

int AdxReader::Next(AdifRecord* record) {
  record->Clear();
  XmlReader& xml = impl_->xml;
  auto fail = [&]() {
    error_.line = xml.line();
    error_.offset = -1;
    error_.what = xml.error() + " (column " + std::to_string(xml.column()) + ")";
    error_.to_end = false;
    impl_->done = true;
    return static_cast<int>(kNextBad);
  };
  if (impl_->done) return 0;

  for (;;) {
    XmlReader::Token token = xml.Next();
    if (token == XmlReader::kError || token == XmlReader::kEnd) break;
    if (token == XmlReader::kEndElement) {
      if (EqualsIgnoreCase(xml.name(), "RECORDS")) impl_->in_records = false;
      continue;
    }
    if (token != XmlReader::kStartElement) continue;
    std::string_view name = xml.name();
    if (!impl_->seen_root) {
      if (!EqualsIgnoreCase(name, "ADX")) {
        xml.Fail("the root element is <" + std::string(name) + ">, not <ADX>");
        break;
      }
      impl_->seen_root = true;
      continue;
    }
    if (!impl_->in_records) {
      if (EqualsIgnoreCase(name, "RECORDS")) {
        impl_->in_records = true;
      } else if (!SkipElement(&xml)) {  // HEADER and anything else
        break;
      }
      continue;
    }
    if (!EqualsIgnoreCase(name, "RECORD")) {
      if (!SkipElement(&xml)) break;
      continue;
    }
    // One record: each child element is a field; text between them is
    // read past.
    record->line = xml.line();
    record->offset = -1;
    bool ok = true;
    for (;;) {
      token = xml.Next();
      if (token == XmlReader::kError) {
        ok = false;
        break;
      }
      if (token == XmlReader::kEndElement) break;
      if (token != XmlReader::kStartElement) continue;
      std::string_view field_name = xml.name();
      if (EqualsIgnoreCase(field_name, "USERDEF") || EqualsIgnoreCase(field_name, "APP")) {
        if (!SkipElement(&xml)) {
          ok = false;
          break;
        }
        continue;
      }
      AdifField f = LookupAdifFieldAnyCase(field_name);
      std::string_view value;
      if (!ReadElementText(&xml, &impl_->value, &value)) {
        ok = false;
        break;
      }
      if (f != kAdifFieldCount) {
        impl_->storage[f].assign(value);
        record->values[f] = impl_->storage[f];
      }
    }
    if (!ok) {
      // XML cannot be read on after an error, but a file cut short (the
      // logger still writing it) loses only its unfinished record.
      if (skip_damaged_ && xml.premature_end()) {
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
    record->number = ++impl_->records;
    return 1;
  }
  // Cut short between two records: every record was read whole.
  if (skip_damaged_ && xml.premature_end() && impl_->seen_root) {
    impl_->done = true;
    return kNextEnd;
  }
  if (!xml.error().empty()) return fail();
  impl_->done = true;
  return 0;
}

bool LooksLikeAdx(std::string_view text) {
  // A UTF-16 file (its mark first, as XML in UTF-16 is written): the ASCII
  // characters it starts with.
  std::string narrow;
  if (HasUtf16Bom(text)) {
    const bool little_endian = static_cast<unsigned char>(text[0]) == 0xFF;
    for (size_t i = 2; i + 1 < text.size() && narrow.size() < 64; i += 2) {
      const char low = little_endian ? text[i] : text[i + 1];
      const char high = little_endian ? text[i + 1] : text[i];
      // A character above U+00FF cannot belong to the opening being looked for.
      if (high != 0) break;
      narrow.push_back(low);
    }
    text = narrow;
  }
  size_t i = Utf8BomLength(text);
  while (i < text.size() &&
         (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) {
    ++i;
  }
  std::string_view rest = text.substr(i, 5);
  auto upper = [](std::string_view s) {
    std::string u(s);
    for (char& c : u) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return u;
  };
  std::string head = upper(rest);
  // The head has at most five characters: "<?xml" must match whole, while "<adx>" needs only its
  // first four.
  return head == "<?XML" || head.rfind("<ADX", 0) == 0;
}

}  // namespace importer
