/*
 * Works out the encoding of imported text and turns single values into the CP932 bytes that are
 * stored. DetectEncoding, the byte-order-mark checks and Utf16ToUtf8 deal with a whole text;
 * StoreText then takes one value at a time in a known encoding. Damage does not stop a value: it
 * is replaced where possible and counted in StoreNotes.
 */
#include "tools/import/text_encoding.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

#include "platform/port/cp932.h"

namespace importer {
namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// Control characters, tab included, make this false, so such values take the slower path that
// blanks them.
bool IsPlainAscii(std::string_view text) {
  for (unsigned char c : text) {
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

// Copies text with every control character turned into a blank (a CR LF pair
// into one).  Returns whether anything changed.
bool BlankControls(std::string_view text, std::string* out) {
  out->clear();
  out->reserve(text.size());
  bool changed = false;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (!IsControl(c)) {
      out->push_back(static_cast<char>(c));
      continue;
    }
    changed = true;
    // Skipping the LF here makes "A\r\nB" into "A B"; the reverse order, LF then CR, gives two
    // blanks.
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    out->push_back(' ');
  }
  return changed;
}

// CP932 text checked character by character: bytes that form no character
// become '?', control characters blanks.
std::string_view StoreCp932(std::string_view value, std::string* buffer, StoreNotes* notes) {
  // First pass: does anything need changing?
  bool clean = true;
  for (size_t i = 0; i < value.size() && clean; ++i) {
    unsigned char c = static_cast<unsigned char>(value[i]);
    if (port::IsCp932LeadByte(c)) {
      // A lead byte at the very end gets 0 as its trail byte, which fails the range test below.
      unsigned char t = i + 1 < value.size() ? static_cast<unsigned char>(value[i + 1]) : 0;
      if (t < 0x40 || t == 0x7F || t > 0xFC) clean = false;
      ++i;
    } else if (IsControl(c) || c == 0x80 || c == 0xA0 || c >= 0xFD) {
      clean = false;
    }
  }
  if (clean) return value;

  buffer->clear();
  bool bad = false, control = false;
  for (size_t i = 0; i < value.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(value[i]);
    if (port::IsCp932LeadByte(c)) {
      unsigned char t = i + 1 < value.size() ? static_cast<unsigned char>(value[i + 1]) : 0;
      if (t < 0x40 || t == 0x7F || t > 0xFC) {
        // Only the lead byte is consumed; the next byte is examined again on its own. So 0x81 0x0A
        // becomes '?' and then a blank, and an ASCII character after a stray lead byte survives.
        buffer->push_back('?');
        bad = true;
      } else {
        buffer->push_back(static_cast<char>(c));
        buffer->push_back(static_cast<char>(t));
        ++i;
      }
    } else if (IsControl(c)) {
      if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
      buffer->push_back(' ');
      control = true;
    } else if (c == 0x80 || c == 0xA0 || c >= 0xFD) {
      buffer->push_back('?');
      bad = true;
    } else {
      buffer->push_back(static_cast<char>(c));
    }
  }
  // Counted once per value, however many bytes were replaced; a value with both kinds of damage
  // adds to both counters.
  if (bad) ++notes->unmappable;
  if (control) ++notes->controls;
  return *buffer;
}

}  // namespace

// Leaves *encoding untouched when the name is unknown; "auto" is not among the accepted names.
bool ParseEncodingName(std::string_view name, Encoding* encoding) {
  if (EqualsIgnoreCase(name, "utf-8") || EqualsIgnoreCase(name, "utf8")) {
    *encoding = Encoding::kUtf8;
    return true;
  }
  if (EqualsIgnoreCase(name, "cp932") || EqualsIgnoreCase(name, "shift_jis") ||
      EqualsIgnoreCase(name, "sjis") || EqualsIgnoreCase(name, "shift-jis")) {
    *encoding = Encoding::kCp932;
    return true;
  }
  return false;
}

const char* EncodingName(Encoding encoding) {
  switch (encoding) {
    case Encoding::kUtf8:
      return "UTF-8";
    case Encoding::kCp932:
      return "CP932";
    case Encoding::kAuto:
      break;
  }
  return "auto";
}

size_t Utf8BomLength(std::string_view text) { return text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0; }

// Returns UTF-8 unless some run of non-ASCII bytes is invalid as UTF-8; the first such run decides
// for CP932. Empty and pure ASCII texts therefore count as UTF-8.
Encoding DetectEncoding(std::string_view text) {
  // Most of an ADIF file is ASCII: skip it eight bytes at a time and check
  // each run of other bytes on its own.
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    while (end - p >= 8) {
      uint64_t word;
      std::memcpy(&word, p, 8);
      // The mask tests the top bit of all eight bytes at once, so byte order does not matter. The
      // byte loop below then finds the exact position, or finishes a tail shorter than eight.
      if (word & 0x8080808080808080ull) break;
      p += 8;
    }
    while (p < end && static_cast<unsigned char>(*p) < 0x80) ++p;
    if (p == end) break;
    const char* run = p;
    while (p < end && static_cast<unsigned char>(*p) >= 0x80) ++p;
    // A run ends at an ASCII byte, which no character's sequence contains.
    if (!port::IsValidUtf8(std::string_view(run, static_cast<size_t>(p - run)))) {
      return Encoding::kCp932;
    }
  }
  return Encoding::kUtf8;
}

bool HasUtf16Bom(std::string_view text) {
  return text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF";
}

// On failure, utf8 keeps whatever was converted before the bad sequence; an empty text succeeds
// with an empty result.
bool Utf16ToUtf8(std::string_view text, std::string* utf8) {
  utf8->clear();
  iconv_t cd = iconv_open("UTF-8", "UTF-16");  // takes the byte-order mark
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  char* src = const_cast<char*>(text.data());
  size_t src_left = text.size();
  bool ok = true;
  char buffer[4096];
  while (src_left > 0) {
    char* dst = buffer;
    size_t dst_left = sizeof buffer;
    size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
    utf8->append(buffer, dst - buffer);
    // E2BIG only means the 4096-byte buffer is full: iconv has advanced src and src_left, so the
    // next round continues from there. Other errors, such as a code unit cut off at the end, stop
    // the conversion.
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      ok = false;
      break;
    }
  }
  iconv_close(cd);
  return ok;
}

// The result views either value itself, when nothing had to change, or *buffer, so both must stay
// alive and unchanged while it is used.
std::string_view StoreText(std::string_view value, Encoding encoding, std::string* buffer,
                           StoreNotes* notes) {
  if (IsPlainAscii(value)) return value;
  // Anything but kUtf8, kAuto included, is treated as CP932.
  if (encoding != Encoding::kUtf8) return StoreCp932(value, buffer, notes);

  std::string blanked;
  std::string_view source = value;
  if (BlankControls(value, &blanked)) {
    ++notes->controls;
    // This may point into the local string, which is fine because the returned view is of *buffer.
    source = blanked;
  }
  if (!port::Utf8ToCp932(source, buffer)) ++notes->unmappable;
  return *buffer;
}

}  // namespace importer
