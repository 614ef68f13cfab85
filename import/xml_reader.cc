// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "import/xml_reader.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

#include "import/text_encoding.h"
#include "port/cp932.h"

namespace importer {
namespace {

// The token a markup reader gives when it read past markup that carries no
// data (a comment, a processing instruction, a document type).
constexpr XmlReader::Token kNoToken = static_cast<XmlReader::Token>(255);

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A character that may stand in a document: XML's Char less the surrogates,
// which UTF-8 cannot carry.
bool IsXmlChar(uint32_t c) {
  if (c < 0x20) return c == 0x9 || c == 0xA || c == 0xD;
  if (c < 0xD800) return true;
  if (c < 0xE000) return false;
  // U+FFFE and U+FFFF fall between this range and the next and are refused. So is a value above
  // 0x10FFFF, which ReadReference can pass in.
  if (c <= 0xFFFD) return true;
  return c >= 0x10000 && c <= 0x10FFFF;
}

// XML's name characters, less the byte-order mark and the halfwidth and
// fullwidth forms (U+FF00 to U+FFEF): no name of the older tables that other
// readers follow holds them.
bool IsNameStartChar(uint32_t c) {
  // The colon is left out although XML's own rule for names lists it: ReadQName and SkipDoctype
  // treat it as the separator between a prefix and a local name.
  if (c < 0x80) return IsAsciiLetter(static_cast<char>(c)) || c == '_';
  return (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
         (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || c == 0x200C || c == 0x200D ||
         (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) ||
         (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
         (c >= 0xFDF0 && c <= 0xFEFE) || (c >= 0xFFF0 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsNameChar(uint32_t c) {
  if (IsNameStartChar(c)) return true;
  if (c < 0x80) return c == '-' || c == '.' || (c >= '0' && c <= '9');
  return c == 0xB7 || (c >= 0x300 && c <= 0x36F) || c == 0x203F || c == 0x2040;
}

// Decodes the well-formed UTF-8 character at s[*i] and steps past it.
uint32_t DecodeUtf8(const char* s, size_t* i) {
  // Nothing here checks the length of s or the form of the bytes; the first byte alone decides how
  // many are read. Callers rely on CheckUtf8 having passed the document, and on limit_ never
  // falling inside a character.
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[*i + k]); };
  const unsigned char c = b(0);
  if (c < 0x80) {
    *i += 1;
    return c;
  }
  if (c < 0xE0) {
    uint32_t v = ((c & 0x1Fu) << 6) | (b(1) & 0x3Fu);
    *i += 2;
    return v;
  }
  if (c < 0xF0) {
    // U+3042 is stored as E3 81 82: 3 << 12 is 0x3000, 1 << 6 is 0x40, and the last byte adds 2.
    uint32_t v = ((c & 0x0Fu) << 12) | ((b(1) & 0x3Fu) << 6) | (b(2) & 0x3Fu);
    *i += 3;
    return v;
  }
  uint32_t v =
      ((c & 0x07u) << 18) | ((b(1) & 0x3Fu) << 12) | ((b(2) & 0x3Fu) << 6) | (b(3) & 0x3Fu);
  *i += 4;
  return v;
}

// The inverse of DecodeUtf8. It does not look for surrogates or values out of range; ReadReference
// tests the value with IsXmlChar before it calls this.
void AppendUtf8(uint32_t c, std::string* out) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (c >> 6)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (c >> 12)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (c >> 18)));
    out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Checks that text is well-formed UTF-8 and finds the first character XML
// does not allow (*usable when none).  False when it is not UTF-8.  A
// character cut short at the very end is no error: *usable stops before it.
bool CheckUtf8(std::string_view text, size_t* first_forbidden, size_t* usable) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  // A value of n means that no forbidden character was found so far. Only the first one is kept,
  // but the scan goes on, because malformed bytes further on still make the whole document fail.
  size_t forbidden = n;
  size_t i = 0;
  while (i < n) {
    const unsigned char c = s[i];
    if (c >= 0x20 && c < 0x80) {
      ++i;
      continue;
    }
    if (c < 0x80) {
      if (c != '\t' && c != '\n' && c != '\r' && forbidden == n) forbidden = i;
      ++i;
      continue;
    }
    size_t len;
    uint32_t v;
    // 0xC0 and 0xC1 could only begin an overlong form of an ASCII character, and bytes above 0xF4
    // only values past U+10FFFF, so neither is taken as a first byte.
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
      v = c & 0x1Fu;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      v = c & 0x0Fu;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      v = c & 0x07u;
    } else {
      return false;
    }
    // A document that ends in E3 81 has two bytes left of a three-byte character. 81 is a proper
    // continuation byte, so the text is accepted and *usable stops before E3; any other byte there
    // would make it malformed.
    if (n - i < len) {
      for (size_t k = i + 1; k < n; ++k) {
        if ((s[k] & 0xC0) != 0x80) return false;
      }
      *first_forbidden = std::min(forbidden, i);
      *usable = i;
      return true;
    }
    for (size_t k = 1; k < len; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) return false;
      v = (v << 6) | (s[i + k] & 0x3Fu);
    }
    // Overlong forms are malformed: E0 80 80 decodes to 0, which belongs in one byte, so a
    // three-byte value below 0x800 is refused.
    if ((len == 3 && v < 0x800) || (len == 4 && (v < 0x10000 || v > 0x10FFFF))) return false;
    if (v >= 0xD800 && v < 0xE000) return false;
    // These two are well-formed UTF-8 that XML forbids, so they are noted by position like a
    // control character and do not fail the check.
    if ((v == 0xFFFE || v == 0xFFFF) && forbidden == n) forbidden = i;
    i += len;
  }
  *first_forbidden = forbidden;
  *usable = n;
  return true;
}

// What IconvToUtf8 does with bytes that form no character.
enum class BadBytes {
  kRefuse,      // the conversion fails
  kSubstitute,  // each byte becomes U+001A, which no document may hold
  // A CP932 lead byte and a trail byte that form no character (a code the
  // table leaves unassigned) become U+FFFD, as other readers take them;
  // any other byte U+001A.
  kSubstituteCp932,
};

bool IsCp932TrailByte(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

// Converts text from `from` to UTF-8 through iconv; false when iconv does
// not know the encoding (*known false) or bytes form no character and
// `bad` is kRefuse.  A character cut short at the end is dropped: the
// document ends before it.
bool IconvToUtf8(std::string_view text, const char* from, BadBytes bad, std::string* out,
                 bool* known) {
  iconv_t cd = iconv_open("UTF-8", from);
  *known = cd != reinterpret_cast<iconv_t>(-1);
  if (!*known) return false;
  char* src = const_cast<char*>(text.data());
  size_t src_left = text.size();
  bool ok = true;
  char buffer[16384];
  while (src_left > 0) {
    char* dst = buffer;
    size_t dst_left = sizeof buffer;
    const size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
    out->append(buffer, dst - buffer);
    // A full output buffer (E2BIG) is no failure: the part converted so far has been appended, and
    // iconv has moved src on, so the loop resumes there.
    if (r != static_cast<size_t>(-1) || errno == E2BIG) continue;
    if (errno == EILSEQ && bad != BadBytes::kRefuse) {
      const auto c = [&](size_t i) { return static_cast<unsigned char>(src[i]); };
      size_t skip = 1;
      // A lead byte with a trail byte that the table leaves unassigned is replaced as a pair. A
      // lead byte followed by a blank loses only itself: skip stays 1, and the blank is converted
      // in the next round.
      if (bad == BadBytes::kSubstituteCp932 && src_left >= 2 && port::IsCp932LeadByte(c(0)) &&
          IsCp932TrailByte(c(1))) {
        out->append("\xEF\xBF\xBD");
        skip = 2;
      } else {
        out->push_back('\x1A');
      }
      src += skip;
      src_left -= skip;
      continue;
    }
    // EINVAL means that the input ends inside a character, which counts as success. The other case
    // is EILSEQ under kRefuse, which does not.
    ok = errno == EINVAL;
    break;
  }
  char* dst = buffer;
  size_t dst_left = sizeof buffer;
  // Null input asks iconv to give out whatever its conversion state still holds, so it has to come
  // after the last input and before iconv_close.
  iconv(cd, nullptr, nullptr, &dst, &dst_left);
  out->append(buffer, dst - buffer);
  iconv_close(cd);
  return ok;
}

bool IsUtf8Name(std::string_view name) {
  return EqualsIgnoreCase(name, "UTF-8") || EqualsIgnoreCase(name, "UTF8");
}

bool IsUtf16Name(std::string_view name) {
  return EqualsIgnoreCase(name, "UTF-16") || EqualsIgnoreCase(name, "UTF-16LE") ||
         EqualsIgnoreCase(name, "UTF-16BE") || EqualsIgnoreCase(name, "ISO-10646-UCS-2");
}

// The names loggers give Shift_JIS; all are read as CP932, its Windows form
// (a superset: NEC and IBM extensions).
bool IsShiftJisName(std::string_view name) {
  for (const char* known : {"Shift_JIS", "Shift-JIS", "SJIS", "x-sjis", "MS_Kanji", "csShiftJIS",
                            "CP932", "MS932", "windows-31j", "csWindows31J"}) {
    if (EqualsIgnoreCase(name, known)) return true;
  }
  return false;
}

}  // namespace

// The whole document is decoded here, before the first token. A failure is not thrown but kept,
// and the first call of Next then returns kError. For a UTF-8 document doc_ points straight into
// the caller's bytes, so these must outlive the reader.
XmlReader::XmlReader(std::string_view document) { Decode(document); }

// On success doc_ points at UTF-8, size_ is the end of the usable text, and limit_ is the first
// character XML forbids, or size_ when there is none. The token methods read only up to limit_, so
// content ahead of a forbidden character is still delivered and the error is reported where that
// character stands.
void XmlReader::Decode(std::string_view bytes) {
  if (bytes.size() < 4) {
    // Too short for any root element: the document ends before it.
    doc_ = bytes.data();
    size_ = limit_ = 0;
    return;
  }
  const auto byte = [&](size_t i) {
    return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0x100u;
  };
  // UTF-16 by its mark, or by a first "<" and a zero byte beside it.
  const char* utf16 = nullptr;
  // Counts the bytes of a byte-order mark only. A document recognized by '<' and a zero byte keeps
  // skip at 0, since that '<' is part of its text.
  size_t skip = 0;
  if (byte(0) == 0xFF && byte(1) == 0xFE) {
    utf16 = "UTF-16LE";
    skip = 2;
  } else if (byte(0) == 0xFE && byte(1) == 0xFF) {
    utf16 = "UTF-16BE";
    skip = 2;
  } else if (byte(0) == '<' && byte(1) == 0) {
    utf16 = "UTF-16LE";
  } else if (byte(0) == 0 && byte(1) == '<') {
    utf16 = "UTF-16BE";
  }
  const bool utf8_mark = utf16 == nullptr && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF;
  if (utf8_mark) skip = 3;
  std::string_view doc = bytes.substr(std::min(skip, bytes.size()));
  if (utf16 != nullptr) {
    bool known;
    // Malformed UTF-16 fails the whole document at once, while the other converted encodings below
    // replace bad bytes and go on.
    if (!IconvToUtf8(doc, utf16, BadBytes::kRefuse, &storage_, &known)) {
      doc_ = storage_.data();
      size_ = limit_ = 0;
      Error("the document is not well-formed UTF-16");
      return;
    }
    doc = storage_;
  }
  doc_ = doc.data();
  // Set before the declaration is read, because EndTooSoon compares the two to choose its message.
  // They are provisional until CheckUtf8 has run.
  size_ = limit_ = doc.size();

  std::string encoding;
  if (!ReadDeclaration(doc, &encoding)) return;
  const size_t body = pos_;
  std::string_view what;  // the encoding the bytes are read in, for errors
  if (utf16 != nullptr) {
    if (!encoding.empty() && !IsUtf16Name(encoding)) {
      Error("the document is in UTF-16 but its declaration names " + encoding);
      return;
    }
    what = "UTF-16";
  } else if (encoding.empty() || IsUtf8Name(encoding)) {
    what = "UTF-8";
  } else if (utf8_mark) {
    Error("the document has a UTF-8 byte-order mark but its declaration names " + encoding);
    return;
  } else if (IsUtf16Name(encoding)) {
    Error("the declaration names " + encoding + " but the document has no UTF-16 byte-order mark");
    return;
  } else {
    // Another encoding: the declaration is ASCII in all of them; the rest
    // is converted, and the reader reads the converted document.
    std::string converted(doc.substr(0, body));
    std::string_view rest = doc.substr(body);
    // A byte that forms no character becomes U+001A, refused where it
    // stands.  Shift_JIS is read through the converter the program reads
    // CP932 with (port/cp932.cc), with its lead and trail bytes.
    std::string utf8;
    bool known;
    if (IsShiftJisName(encoding)) {
      IconvToUtf8(rest, "CP932", BadBytes::kSubstituteCp932, &utf8, &known);
    } else {
      IconvToUtf8(rest, encoding.c_str(), BadBytes::kSubstitute, &utf8, &known);
    }
    // Only an unknown encoding matters here: with substitution, bytes that form no character do
    // not make the conversion fail.
    if (!known) {
      Error("the encoding " + encoding + " is not supported");
      return;
    }
    // The converted rest follows an unchanged copy of the declaration, so pos_, which
    // ReadDeclaration left just past "?>", points at the same place in the new text.
    converted += utf8;
    // Lets EndTooSoon word the error as an encoding problem when the forbidden character it stops
    // at is the U+001A put in for a bad byte.
    bad_bytes_ = true;
    storage_ = std::move(converted);
    doc_ = storage_.data();
    size_ = limit_ = storage_.size();
    what = encoding;
  }
  size_t forbidden, usable;
  if (!CheckUtf8(std::string_view(doc_, size_), &forbidden, &usable)) {
    Error("bytes that form no character of " + std::string(what));
    return;
  }
  size_ = usable;
  limit_ = forbidden;
  // what may be a view of the local string encoding, so the name has to be copied into the member
  // before this method returns.
  encoding_ = what;
}

bool XmlReader::ReadDeclaration(std::string_view doc, std::string* encoding) {
  pos_ = 0;
  // The blank after "<?xml" is part of the test: "<?xml-stylesheet ...?>" is an ordinary
  // processing instruction and is left to Next. Without a declaration pos_ stays 0 and encoding
  // stays empty, which Decode takes as UTF-8 unless the document is in UTF-16.
  if (doc.substr(0, 5) != "<?xml" || doc.size() < 6 || !IsSpace(doc[5])) return true;
  // The declaration runs to the first "?>"; what is wrong inside it is told
  // at its start.
  const size_t close = doc.find("?>", 5);
  if (close == std::string_view::npos) {
    pos_ = 5;
    return EndTooSoon();
  }
  const std::string_view content = doc.substr(5, close - 5);
  pos_ = 5;
  size_t k = 0;
  auto blank = [&] {
    const size_t at = k;
    while (k < content.size() && IsSpace(content[k])) ++k;
    return k > at;
  };
  // Pseudo-attributes in their fixed order: version, encoding, standalone.
  auto pseudo = [&](std::string_view name, std::string_view* value) {
    const size_t at = k;
    if (!blank() || content.substr(k, name.size()) != name) {
      k = at;
      return false;
    }
    k += name.size();
    blank();
    if (k >= content.size() || content[k] != '=')
      return Error("expected '=' after " + std::string(name));
    ++k;
    blank();
    const char quote = k < content.size() ? content[k] : '\0';
    const size_t end =
        quote == '"' || quote == '\'' ? content.find(quote, k + 1) : std::string_view::npos;
    if (end == std::string_view::npos)
      return Error("expected a quoted value of " + std::string(name));
    *value = content.substr(k + 1, end - k - 1);
    k = end + 1;
    return true;
  };
  std::string_view version, enc, standalone;
  // Error keeps the first message, so for "<?xml version?>" the missing '=' reported inside pseudo
  // stands and this one is dropped.
  if (!pseudo("version", &version)) return Error("the XML declaration has no version");
  if (version != "1.0") return Error("unsupported XML version");
  if (pseudo("encoding", &enc)) {
    // The name must begin with a letter and hold no '/', so iconv suffixes such as "//IGNORE"
    // never reach iconv_open.
    bool ok = !enc.empty() && IsAsciiLetter(enc[0]);
    for (char c : enc) {
      ok = ok && (IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-');
    }
    if (!ok) return Error("\"" + std::string(enc) + "\" is no encoding name");
    encoding->assign(enc);
  }
  if (failed_) return false;
  if (pseudo("standalone", &standalone) && standalone != "yes" && standalone != "no") {
    return Error("standalone takes only yes or no");
  }
  if (failed_) return false;
  blank();
  if (k != content.size()) return Error("invalid attribute in the XML declaration");
  pos_ = close + 2;
  return true;
}

// Gives one token per call and loops over markup that carries no data. Outside the root element
// blanks are skipped and other text is an error; inside it, anything but '<' begins a text token.
// An error is final: once failed_ is set, each further call returns kError.
XmlReader::Token XmlReader::Next() {
  if (failed_) return kError;
  // "<a/>" gives two tokens: ReadStartTag returned kStartElement and set this flag, and the end
  // follows here with name_ unchanged. The element and its namespace declarations are dropped just
  // as ReadEndTag does it.
  if (pending_end_) {
    pending_end_ = false;
    open_.pop_back();
    while (!namespaces_.empty() && namespaces_.back().depth > open_.size()) namespaces_.pop_back();
    if (open_.empty()) root_closed_ = true;
    return kEndElement;
  }
  for (;;) {
    if (pos_ >= limit_) {
      // The document ends properly only when the root element is closed and no forbidden character
      // cut the text short; limit_ below size_ is an error even after the root.
      if (limit_ == size_ && root_closed_) return kEnd;
      EndTooSoon();
      return kError;
    }
    const char c = doc_[pos_];
    if (c == '<') {
      Token t = ReadMarkup();
      if (t != kNoToken) return t;
    } else if (!open_.empty()) {
      return ReadText();
    } else if (IsSpace(c)) {
      ++pos_;
    } else {
      Unexpected(root_closed_ ? "extra content at the end of the document"
                              : "a start tag expected");
      return kError;
    }
  }
}

XmlReader::Token XmlReader::Fail(std::string what) {
  Error(std::move(what));
  return kError;
}

XmlReader::Token XmlReader::ReadMarkup() {
  // doc_[pos_] is '<'.
  auto starts = [&](std::string_view s) {  // 1: it does; 0: no; -1: the text ends first
    // The third result tells markup cut short from wrong markup: a text that ends in "<![CD" gives
    // 0 for "<!--" and -1 for "<![CDATA[", and so is reported as ended too soon.
    for (size_t i = 0; i < s.size(); ++i) {
      if (pos_ + i >= limit_) return -1;
      if (doc_[pos_ + i] != s[i]) return 0;
    }
    return 1;
  };
  if (pos_ + 1 >= limit_) return EndOfText();
  const char c = doc_[pos_ + 1];
  if (c == '/') return ReadEndTag();
  if (c == '?') return SkipProcessingInstruction() ? kNoToken : kError;
  if (c != '!') return ReadStartTag();
  int m = starts("<!--");
  if (m == 1) return SkipComment() ? kNoToken : kError;
  if (m == 0) {
    m = starts("<![CDATA[");
    if (m == 1) {
      if (open_.empty()) return Fail("a CDATA section outside the root element");
      return ReadCdata();
    }
    if (m == 0) {
      m = starts("<!DOCTYPE");
      if (m == 1) return SkipDoctype() ? kDoctype : kError;
    }
  }
  if (m == -1) {
    pos_ = limit_;
    EndTooSoon();
    return kError;
  }
  // "<!-" takes one more character; "[CDATA[" and "DOCTYPE" are read whole.
  pos_ += 2;
  // Both branches below fail with the same message; these steps only settle the position at which
  // the error is reported.
  if (doc_[pos_] == '-') ++pos_;
  if (doc_[pos_ - 1] == '-' || (doc_[pos_] != '[' && doc_[pos_] != 'D')) {
    Unexpected("expected a comment, a CDATA section or a document type");
  } else {
    Error("expected a comment, a CDATA section or a document type");
  }
  return kError;
}

XmlReader::Token XmlReader::ReadStartTag() {
  ++pos_;
  std::string_view qname, prefix, local;
  if (!ReadQName(&qname, &prefix, &local)) return kError;
  // A name cut short by the end of the text is no bad name.
  if (pos_ >= limit_) return EndOfText();
  if (!ValidName(local) || !ValidName(prefix)) return Fail("invalid XML name");
  attributes_.clear();
  // The element is not on open_ yet, hence the + 1. A declaration in a child of the root gets
  // depth 2; when the child closes, open_ shrinks to 1, and entries deeper than that are removed.
  const size_t depth = open_.size() + 1;
  bool empty = false;
  for (;;) {
    const bool space = SkipSpace();
    if (pos_ >= limit_) return EndOfText();
    const char c = doc_[pos_];
    if (c == '>') {
      ++pos_;
      break;
    }
    if (c == '/') {
      ++pos_;
      if (pos_ >= limit_) return EndOfText();
      if (doc_[pos_] != '>') return FailUnexpected("expected '>' after '/'");
      ++pos_;
      empty = true;
      break;
    }
    // Attributes must be set apart by blanks, so a="1"b="2" is refused at the b.
    if (!space) return FailUnexpected("expected '>' or '/'");
    Attribute a;
    if (!ReadQName(&a.qname, &a.prefix, &a.local)) return kError;
    SkipSpace();
    if (!Expect("=")) return kError;
    SkipSpace();
    // The value is read to check its syntax and to get the address of a namespace; the entry in
    // attributes_ is pushed without it.
    std::string_view value;
    if (!ReadAttributeValue(&value)) return kError;
    if (a.qname == "xmlns") continue;  // a default namespace: names go without one anyway
    if (a.prefix == "xmlns") {
      if (a.local == "xml" || a.local == "xmlns" || value.empty()) {
        return Fail("illegal namespace declaration");
      }
      namespaces_.push_back(Namespace{a.local, value, depth});
      continue;
    }
    attributes_.push_back(a);
  }
  // Prefixes are checked once the tag's own declarations are known.
  std::string_view uri;
  if (!prefix.empty() && !DeclaredPrefix(prefix, &uri)) {
    while (!namespaces_.empty() && namespaces_.back().depth >= depth) namespaces_.pop_back();
    return Fail("namespace prefix '" + std::string(prefix) + "' not declared");
  }
  for (size_t i = 0; i < attributes_.size(); ++i) {
    const Attribute& a = attributes_[i];
    std::string_view a_uri;
    if (!a.prefix.empty() && !DeclaredPrefix(a.prefix, &a_uri)) {
      return Fail("namespace prefix '" + std::string(a.prefix) + "' not declared");
    }
    for (size_t j = 0; j < i; ++j) {
      const Attribute& b = attributes_[j];
      bool same = a.qname == b.qname;
      // Two different names clash when their prefixes stand for the same namespace: with p and q
      // both declared as "u", p:x and q:x are the same attribute. The prefix of b needs no test,
      // since an earlier round of the outer loop found it declared.
      if (!same && !a.prefix.empty() && !b.prefix.empty() && a.local == b.local) {
        std::string_view b_uri;
        DeclaredPrefix(b.prefix, &b_uri);
        same = a_uri == b_uri;
      }
      if (same) return Fail("attribute '" + std::string(a.qname) + "' redefined");
    }
  }
  // Tested only after the tag has been read, so a syntax error inside a second root element is
  // reported in preference to this one.
  if (root_closed_) return Fail("extra content at the end of the document");
  open_.push_back(qname);
  root_seen_ = true;
  name_ = local;
  pending_end_ = empty;
  return kStartElement;
}

XmlReader::Token XmlReader::ReadEndTag() {
  pos_ += 2;
  std::string_view qname, prefix, local;
  if (!ReadQName(&qname, &prefix, &local)) return kError;
  SkipSpace();
  if (pos_ >= limit_) return EndOfText();
  if (doc_[pos_] != '>') return FailUnexpected("expected '>'");
  ++pos_;
  if (open_.empty()) return Fail("a stray end tag");
  // The names are compared as written, prefix included. The end tag's name needs no ValidName test
  // of its own, because it has to equal one that passed in ReadStartTag.
  if (open_.back() != qname) return Fail("opening and ending tag mismatch");
  open_.pop_back();
  while (!namespaces_.empty() && namespaces_.back().depth > open_.size()) namespaces_.pop_back();
  if (open_.empty()) root_closed_ = true;
  name_ = local;
  return kEndElement;
}

XmlReader::Token XmlReader::ReadText() {
  // Plain runs are handed out as views of the document; a reference, a CR
  // or a "]]" makes a copy.
  static constexpr auto kStop = [] {
    std::array<bool, 256> t{};
    t['<'] = t['&'] = t['\r'] = t[']'] = true;
    return t;
  }();
  const size_t start = pos_;
  while (pos_ < limit_ && !kStop[static_cast<unsigned char>(doc_[pos_])]) ++pos_;
  // Text that runs up to limit_ is still handed out; the error, if there is one, comes with the
  // next call of Next.
  if (pos_ >= limit_ || doc_[pos_] == '<') {
    text_ = std::string_view(doc_ + start, pos_ - start);
    return kText;
  }
  text_buffer_.assign(doc_ + start, pos_ - start);
  while (pos_ < limit_) {
    const char c = doc_[pos_];
    if (c == '<') break;
    if (c == '&') {
      if (!ReadReference(&text_buffer_)) return kError;
      continue;
    }
    // Line ends become a single LF as XML requires: "a\r\nb\rc" is delivered as "a\nb\nc". A CR
    // written as a reference goes through ReadReference and is kept.
    if (c == '\r') {
      text_buffer_.push_back('\n');
      ++pos_;
      if (pos_ < limit_ && doc_[pos_] == '\n') ++pos_;
      continue;
    }
    if (c == ']' && pos_ + 2 < limit_ && doc_[pos_ + 1] == ']' && doc_[pos_ + 2] == '>') {
      return Fail("the sequence ']]>' is not allowed in content");
    }
    const size_t run = pos_;
    // Steps over the current character first. It may be a ']' that begins no "]]>", and kStop
    // holds ']', so without this step the run would be empty and the loop would never advance.
    ++pos_;
    while (pos_ < limit_ && !kStop[static_cast<unsigned char>(doc_[pos_])]) ++pos_;
    text_buffer_.append(doc_ + run, pos_ - run);
  }
  // The next text that needs a copy overwrites this buffer, so a caller has to use the text before
  // it asks for another token.
  text_ = text_buffer_;
  return kText;
}

// A section is a text token of its own, so "a<![CDATA[b]]>c" arrives as three and a caller has to
// join them. An empty section gives no token. References inside are left as they are; only line
// ends are changed.
XmlReader::Token XmlReader::ReadCdata() {
  pos_ += 9;
  const std::string_view rest(doc_ + pos_, limit_ - pos_);
  const size_t end = rest.find("]]>");
  if (end == std::string_view::npos) {
    EndTooSoonAt(pos_);
    return kError;
  }
  const std::string_view raw = rest.substr(0, end);
  pos_ += end + 3;
  if (raw.empty()) return kNoToken;
  if (raw.find('\r') == std::string_view::npos) {
    text_ = raw;
    return kText;
  }
  text_buffer_.clear();
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\r') {
      text_buffer_.push_back('\n');
      if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
    } else {
      text_buffer_.push_back(raw[i]);
    }
  }
  text_ = text_buffer_;
  return kText;
}

bool XmlReader::SkipComment() {
  pos_ += 4;
  const size_t start = pos_;
  for (;;) {
    const void* dash = std::memchr(doc_ + pos_, '-', limit_ - pos_);
    if (dash == nullptr) return EndTooSoonAt(start);
    pos_ = static_cast<const char*>(dash) - doc_ + 1;
    if (pos_ >= limit_) return EndTooSoonAt(start);
    if (doc_[pos_] != '-') continue;
    ++pos_;
    if (pos_ >= limit_) return EndTooSoonAt(start);
    // Two dashes may stand only right before '>', so a comment that ends in "--->" is refused as
    // well, while the single dash in "a-b" is passed over.
    if (doc_[pos_] != '>') return Unexpected("'--' inside a comment");
    ++pos_;
    return true;
  }
}

bool XmlReader::SkipProcessingInstruction() {
  pos_ += 2;
  std::string_view target, prefix, local;
  // With false, ReadQName does not split at ':' but stops there; a colon in the target is then
  // refused below, being neither a blank nor "?>".
  if (!ReadQName(&target, &prefix, &local, false)) return false;
  const bool space = SkipSpace();
  const std::string_view rest(doc_ + pos_, limit_ - pos_);
  if (!space && rest.substr(0, 2) != "?>") {
    if (rest.size() < 2 && (rest.empty() || rest[0] == '?')) {
      pos_ = limit_;
      return EndTooSoon();
    }
    return Unexpected("expected '?>' or a blank after the processing instruction's name");
  }
  const size_t end = rest.find("?>");
  if (end == std::string_view::npos) return EndTooSoonAt(pos_);
  pos_ += end + 2;
  // Checked once whole.  A target followed by data must be a name; one
  // right before "?>" is taken as it is, as other readers take it.
  if (EqualsIgnoreCase(target, "xml"))
    return Error("XML declaration not at the start of the document");
  if (space && !ValidName(target)) return Error("invalid processing instruction name");
  return true;
}

// Checks the form of a document type and keeps nothing of it. Entities declared in the internal
// subset therefore stay unknown to ReadReference, which reports their use in the content as an
// error.
bool XmlReader::SkipDoctype() {
  pos_ += 9;
  if (!SkipSpace())
    return pos_ >= limit_ ? EndTooSoon() : Unexpected("expected a blank after DOCTYPE");
  std::string_view name;
  if (!ReadName(&name)) return false;
  if (pos_ < limit_ && doc_[pos_] == ':') {
    ++pos_;
    if (!ReadName(&name)) return false;
  }
  auto quoted = [&]() {
    if (pos_ >= limit_) return EndTooSoon();
    const char q = doc_[pos_];
    if (q != '"' && q != '\'') return Unexpected("expected a quote");
    const void* end = std::memchr(doc_ + pos_ + 1, q, limit_ - pos_ - 1);
    if (end == nullptr) {
      pos_ = limit_;
      return EndTooSoon();
    }
    pos_ = static_cast<const char*>(end) - doc_ + 1;
    return true;
  };
  auto keyword = [&](std::string_view word) {
    return std::string_view(doc_ + pos_, limit_ - pos_).substr(0, word.size()) == word;
  };
  const bool space = SkipSpace();
  if (space && (keyword("SYSTEM") || keyword("PUBLIC"))) {
    const bool is_public = keyword("PUBLIC");
    // Both keywords have six letters. SYSTEM is followed by one quoted string, PUBLIC by two with
    // a blank between them.
    pos_ += 6;
    if (!SkipSpace()) return pos_ >= limit_ ? EndTooSoon() : Unexpected("expected a blank");
    if (!quoted()) return false;
    if (is_public) {
      if (!SkipSpace()) return pos_ >= limit_ ? EndTooSoon() : Unexpected("expected a blank");
      if (!quoted()) return false;
    }
    SkipSpace();
  }
  if (pos_ >= limit_) return EndTooSoon();
  if (doc_[pos_] == '[') {
    // The internal subset: declarations, comments and processing
    // instructions, read past.
    ++pos_;
    for (;;) {
      SkipSpace();
      if (pos_ >= limit_) return EndTooSoon();
      const std::string_view rest(doc_ + pos_, limit_ - pos_);
      if (rest[0] == ']') {
        ++pos_;
        SkipSpace();
        break;
      }
      if (rest.substr(0, 4) == "<!--") {
        if (!SkipComment()) return false;
      } else if (rest.substr(0, 2) == "<?") {
        if (!SkipProcessingInstruction()) return false;
      } else if (rest.substr(0, 2) == "<!" && rest.size() > 2 && IsAsciiLetter(rest[2])) {
        pos_ += 2;
        while (pos_ < limit_ && doc_[pos_] != '>') {
          // Quoted strings are passed over whole, so the first '>' in <!ENTITY a "x>y"> does not
          // end the declaration.
          if (doc_[pos_] == '"' || doc_[pos_] == '\'') {
            if (!quoted()) return false;
          } else if (doc_[pos_] == '<') {
            return Error("unexpected '<' in a markup declaration");
          } else {
            ++pos_;
          }
        }
        if (pos_ >= limit_) return EndTooSoon();
        ++pos_;
      } else if (rest.size() < 3 && rest[0] == '<') {
        pos_ = limit_;
        return EndTooSoon();
      } else {
        return Error("unexpected text in the document type");
      }
    }
  }
  if (pos_ >= limit_) return EndTooSoon();
  if (doc_[pos_] != '>') return Unexpected("expected '>' at the end of the document type");
  ++pos_;
  return true;
}

// Unlike ReadQName, this checks each character as it reads and simply stops at the first that does
// not fit; what may follow the name is for the caller to decide. An empty name is an error.
bool XmlReader::ReadName(std::string_view* name) {
  const size_t start = pos_;
  bool first = true;
  while (pos_ < limit_) {
    size_t next = pos_;
    const uint32_t c = DecodeUtf8(doc_, &next);
    if (next > limit_) break;
    if (!(first ? IsNameStartChar(c) : IsNameChar(c))) break;
    pos_ = next;
    first = false;
  }
  if (first) {
    if (pos_ >= limit_) return EndTooSoon();
    return Unexpected("expected a name");
  }
  *name = std::string_view(doc_ + start, pos_ - start);
  return true;
}

bool XmlReader::ReadQName(std::string_view* qname, std::string_view* prefix,
                          std::string_view* local, bool with_prefix) {
  // A name runs to the next character that ends one; its characters are
  // checked apart (ValidName), for element names only.
  static constexpr auto kEnds = [] {
    std::array<bool, 256> t{};
    for (unsigned char c : std::string_view(" \t\r\n&#'\"<>[]=%/;?!^|,()+*:")) t[c] = true;
    return t;
  }();
  const size_t start = pos_;
  if (pos_ >= limit_) return EndTooSoon();
  const char first = doc_[pos_];
  if (kEnds[static_cast<unsigned char>(first)] || first == '-' || first == '.' ||
      (first >= '0' && first <= '9')) {
    return Unexpected("expected a name");
  }
  // Zero can stand for "no colon yet", because a name that begins with ':' was refused above. A
  // second colon ends the name: "a:b:c" gives "a:b", and the caller then meets a ':' it does not
  // expect.
  size_t colon = 0;
  for (;;) {
    while (pos_ < limit_ && !kEnds[static_cast<unsigned char>(doc_[pos_])]) ++pos_;
    if (with_prefix && pos_ < limit_ && doc_[pos_] == ':' && colon == 0) {
      colon = pos_++;
      if (pos_ >= limit_) return EndTooSoon();
      if (kEnds[static_cast<unsigned char>(doc_[pos_])]) return Error("expected a name after ':'");
      continue;
    }
    break;
  }
  *qname = std::string_view(doc_ + start, pos_ - start);
  if (colon != 0) {
    *prefix = std::string_view(doc_ + start, colon - start);
    *local = std::string_view(doc_ + colon + 1, pos_ - colon - 1);
  } else {
    *prefix = std::string_view();
    *local = *qname;
  }
  return true;
}

// An empty name passes, which ReadStartTag needs for elements without a prefix.
bool XmlReader::ValidName(std::string_view name) {
  size_t i = 0;
  while (i < name.size()) {
    const bool first = i == 0;
    const uint32_t c = DecodeUtf8(name.data(), &i);
    if (!(first ? IsNameStartChar(c) : IsNameChar(c))) return false;
  }
  return true;
}

bool XmlReader::ReadReference(std::string* out) {
  ++pos_;  // '&'
  if (pos_ >= limit_) return EndTooSoon();
  if (doc_[pos_] == '#') {
    ++pos_;
    const bool hex = pos_ < limit_ && doc_[pos_] == 'x';
    if (hex) ++pos_;
    uint32_t value = 0;
    size_t digits = 0;
    while (pos_ < limit_) {
      const char c = doc_[pos_];
      int d;
      if (c >= '0' && c <= '9') {
        d = c - '0';
      } else if (hex && c >= 'a' && c <= 'f') {
        d = c - 'a' + 10;
      } else if (hex && c >= 'A' && c <= 'F') {
        d = c - 'A' + 10;
      } else {
        break;
      }
      // The value stops growing once it is above 0x10FFFF. The largest it can reach is 0x10FFFF *
      // 16 + 15 = 0x10FFFFF, so a long row of digits cannot wrap round to an allowed character,
      // and IsXmlChar refuses it below.
      value = value > 0x10FFFF ? value : value * (hex ? 16 : 10) + static_cast<uint32_t>(d);
      ++digits;
      ++pos_;
    }
    if (pos_ >= limit_) return EndTooSoon();
    if (doc_[pos_] != ';') return Unexpected("expected ';' after a character reference");
    ++pos_;
    // "&#;" has no digits and "&#0;" names a character XML forbids; both are refused once the ';'
    // has been read.
    if (digits == 0 || !IsXmlChar(value)) return Error("invalid character reference");
    AppendUtf8(value, out);
    return true;
  }
  std::string_view name;
  if (!ReadName(&name)) return false;
  if (pos_ >= limit_) return EndTooSoon();
  if (doc_[pos_] != ';') return Unexpected("expected ';' after an entity reference");
  ++pos_;
  static constexpr std::pair<std::string_view, char> kPredefined[] = {
      {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
  for (const auto& [entity, c] : kPredefined) {
    if (name == entity) {
      out->push_back(c);
      return true;
    }
  }
  return Error("entity '" + std::string(name) + "' not declared");
}

// *raw is the text between the quotes with its references unresolved. They are decoded into
// scratch only to check them, and the result is thrown away. A quote of the other kind is ordinary
// text here.
bool XmlReader::ReadAttributeValue(std::string_view* raw) {
  if (pos_ >= limit_) return EndTooSoon();
  const char quote = doc_[pos_];
  if (quote != '"' && quote != '\'') return Unexpected("expected a quote");
  ++pos_;
  const size_t start = pos_;
  std::string scratch;
  while (pos_ < limit_) {
    const char c = doc_[pos_];
    if (c == quote) {
      *raw = std::string_view(doc_ + start, pos_ - start);
      ++pos_;
      return true;
    }
    if (c == '<') return Error("'<' in an attribute value");
    if (c == '&') {
      scratch.clear();
      if (!ReadReference(&scratch)) return false;
      continue;
    }
    ++pos_;
  }
  return EndTooSoon();
}

bool XmlReader::DeclaredPrefix(std::string_view prefix, std::string_view* uri) const {
  if (prefix == "xml") {
    *uri = "http://www.w3.org/XML/1998/namespace";
    return true;
  }
  // Searched from the newest entry back, so a prefix declared again on an inner element hides the
  // outer declaration until that element closes.
  for (size_t i = namespaces_.size(); i-- > 0;) {
    if (namespaces_[i].prefix == prefix) {
      *uri = namespaces_[i].uri;
      return true;
    }
  }
  return false;
}

bool XmlReader::SkipSpace() {
  const size_t start = pos_;
  while (pos_ < limit_ && IsSpace(doc_[pos_])) ++pos_;
  return pos_ > start;
}

bool XmlReader::Expect(std::string_view what) {
  for (char c : what) {
    if (pos_ >= limit_) return EndTooSoon();
    if (doc_[pos_] != c) return Unexpected("expected '" + std::string(what) + "'");
    ++pos_;
  }
  return true;
}

bool XmlReader::Unexpected(std::string what) {
  // Past the character that does not fit, a line end whole.
  if (pos_ < limit_) {
    if (doc_[pos_] == '\r' && pos_ + 1 < limit_ && doc_[pos_ + 1] == '\n') ++pos_;
    DecodeUtf8(doc_, &pos_);
  }
  return Error(std::move(what));
}

XmlReader::Token XmlReader::FailUnexpected(std::string what) {
  Unexpected(std::move(what));
  return kError;
}

bool XmlReader::Error(std::string what) {
  // Only the first error is kept, since later ones may merely follow from it. The result is always
  // false, so that a method can fail with a single return statement.
  if (!failed_) {
    failed_ = true;
    error_ = std::move(what);
  }
  return false;
}

bool XmlReader::EndTooSoonAt(size_t at) {
  // A comment or CDATA section that is never closed is reported where its content begins. When a
  // forbidden character cut the text short, pos_ is left to EndTooSoon, which points at that
  // character instead.
  if (limit_ == size_) pos_ = at;
  return EndTooSoon();
}

XmlReader::Token XmlReader::EndOfText() {
  EndTooSoon();
  return kError;
}

bool XmlReader::EndTooSoon() {
  // Reading also stops at a forbidden character, and then the document has not really ended: the
  // error names the character, and premature_end_ stays unset.
  if (limit_ < size_) {
    pos_ = limit_;
    if (bad_bytes_ && doc_[pos_] == '\x1A') {
      return Error("bytes that form no character of " + encoding_);
    }
    return Error("a character XML does not allow");
  }
  if (!failed_) premature_end_ = true;
  return Error("premature end of document");
}

int64_t XmlReader::line() {
  for (; line_pos_ < pos_; ++line_pos_) {
    const char c = doc_[line_pos_];
    // A CR LF pair is counted once, at its LF, and a CR followed by something else counts by
    // itself. Counting resumes where the previous call stopped, so asking after each token does
    // not scan the document anew.
    if (c == '\n' || (c == '\r' && (line_pos_ + 1 < size_ && doc_[line_pos_ + 1] != '\n'))) {
      ++line_;
      line_start_ = line_pos_ + 1;
    }
  }
  return line_;
}

int64_t XmlReader::column() {
  // Brings line_start_ up to pos_ first. The loop then counts the bytes that begin a character, so
  // E3 81 82 adds one column, and a position at the start of a line is column 0.
  line();
  int64_t column = 0;
  for (size_t i = line_start_; i < pos_; ++i) {
    if ((static_cast<unsigned char>(doc_[i]) & 0xC0) != 0x80) ++column;
  }
  return column;
}

}  // namespace importer
