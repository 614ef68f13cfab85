// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// xml_reader.h - a pull reader of one XML document held whole in memory.
//
// The reader hands out start tags, end tags and character data in document
// order (document type declarations as a token of their own, read past);
// comments, processing instructions and the XML declaration are read past.
// It reads well-formed XML 1.0 with namespaces and stops at the first thing
// that is not:
//   - The document's encoding comes from a byte-order mark (UTF-8, UTF-16
//     little- or big-endian), a first "<" in UTF-16, or the declaration's
//     encoding= (UTF-8 when none); Shift_JIS and its Windows form CP932 go
//     through the program's CP932 converter, other names through iconv, and
//     a name iconv does not know is an error.  Bytes that form no UTF-8 or
//     UTF-16 character are an error before the first token; in the other
//     encodings, where they stand.  A character cut short by the end of the
//     file is where the document ends.
//   - Character data comes out as UTF-8 with the five predefined entities
//     and character references replaced and line ends made LF.  Other
//     entities are refused even where a document type declares them: the
//     reader expands no declarations.
//   - Attributes are checked (quotes, references, no repeats, namespace
//     declarations) and dropped; element names are handed out without their
//     namespace prefix.
// Where the rules leave it open, the reader takes what Qt's XML stream
// reader takes and tells an error on the line that reader tells it
// (tests/import/adx_differential_test.cc).  Lines count LF, CR LF and a
// lone CR as one line end each, from 1.
#ifndef PEMRICK_IMPORT_XML_READER_H_
#define PEMRICK_IMPORT_XML_READER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace importer {

class XmlReader {
 public:
  enum Token : uint8_t {
    kStartElement,  // name(); an empty-element tag gives kEndElement next
    kEndElement,    // name()
    kText,          // text(): character data or a CDATA section, never empty
    kDoctype,       // a document type declaration, read past
    kEnd,           // the root element is closed and nothing but markup that
                    // carries no data follows
    kError,         // error(); every later call returns kError again
  };

  // document: the file's bytes; they must outlive the reader.
  explicit XmlReader(std::string_view document);
  XmlReader(const XmlReader&) = delete;
  XmlReader& operator=(const XmlReader&) = delete;

  Token Next();

  // The local name of the last start or end tag (ASCII case kept).
  std::string_view name() const { return name_; }
  // The last kText's characters, UTF-8; valid until the next call.
  std::string_view text() const { return text_; }
  // Whether text() is a view of the document itself, valid as long as the
  // reader (rather than a copy the next call overwrites).
  bool text_in_document() const { return text_.data() != text_buffer_.data(); }
  // Open elements after the last token (the root counts 1).
  size_t depth() const { return open_.size(); }

  // Line (1-based) and column (characters from 1) of the reading position:
  // just past the last token, or where the error was found.
  int64_t line();
  int64_t column();

  // After kError: what is wrong, in English; and whether the document
  // merely ends too soon (inside the root element, or before it).
  const std::string& error() const { return error_; }
  bool premature_end() const { return premature_end_; }

  // Makes the reader fail here with `what`, as a caller that finds the
  // document well-formed but not what it expects does.
  Token Fail(std::string what);

 private:
  struct Namespace {
    std::string_view prefix;
    std::string_view uri;
    size_t depth;  // the open element that declares it
  };
  struct Attribute {
    std::string_view qname;
    std::string_view prefix;
    std::string_view local;
  };

  void Decode(std::string_view bytes);
  bool ReadDeclaration(std::string_view doc, std::string* encoding);
  Token ReadMarkup();
  Token ReadStartTag();
  Token ReadEndTag();
  Token ReadText();
  Token ReadCdata();
  bool SkipComment();
  bool SkipProcessingInstruction();
  bool SkipDoctype();
  bool ReadName(std::string_view* name);
  static bool ValidName(std::string_view name);
  bool ReadQName(std::string_view* qname, std::string_view* prefix, std::string_view* local,
                 bool with_prefix = true);
  bool ReadReference(std::string* out);
  bool ReadAttributeValue(std::string_view* raw);
  bool DeclaredPrefix(std::string_view prefix, std::string_view* uri) const;
  bool SkipSpace();
  bool Expect(std::string_view what);
  bool Error(std::string what);
  // An error at a character that does not fit, found once past it.
  bool Unexpected(std::string what);
  Token FailUnexpected(std::string what);
  bool EndTooSoon();
  Token EndOfText();
  // The end comes inside a construct that began at `at`, where the error
  // is told.
  bool EndTooSoonAt(size_t at);

  std::string storage_;  // the document in UTF-8 when it was in another encoding
  const char* doc_ = nullptr;
  size_t size_ = 0;
  size_t pos_ = 0;
  // Where the first character that XML forbids stands (size_ when none):
  // reading stops there.
  size_t limit_ = 0;
  std::string encoding_;    // the encoding the document was read in
  bool bad_bytes_ = false;  // U+001A stands for bytes that form no character

  bool root_seen_ = false;
  bool root_closed_ = false;
  bool pending_end_ = false;            // an empty-element tag's end still to give
  std::vector<std::string_view> open_;  // qualified names of open elements
  std::vector<Namespace> namespaces_;
  std::vector<Attribute> attributes_;

  std::string_view name_;
  std::string_view text_;
  std::string text_buffer_;

  std::string error_;
  bool failed_ = false;
  bool premature_end_ = false;

  size_t line_pos_ = 0;  // lines are counted up to here
  int64_t line_ = 1;
  size_t line_start_ = 0;
};

}  // namespace importer

#endif  // PEMRICK_IMPORT_XML_READER_H_
