// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "import/adi_reader.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "import/text_encoding.h"

namespace importer {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

bool EndsName(char c) { return c == ':' || c == '>' || c == '<' || IsBlank(c); }

// The first position from i on (before n) that holds a byte ending a tag's
// name (':', '>', '<' or a blank); n when there is none.
size_t NameEnd(const char* t, size_t i, size_t n) {
#if defined(__SSE2__)
  // Names are short: one look at sixteen bytes mostly finds the end.
  if (i + 16 <= n) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
    __m128i m = _mm_or_si128(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(':')),
                                                       _mm_cmpeq_epi8(v, _mm_set1_epi8('>'))),
                                          _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('<')),
                                                       _mm_cmpeq_epi8(v, _mm_set1_epi8(' ')))),
                             _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\t')),
                                          _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')),
                                                       _mm_cmpeq_epi8(v, _mm_set1_epi8('\n')))));
    unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(m));
    if (bits != 0) return i + static_cast<size_t>(std::countr_zero(bits));
    i += 16;
  }
#endif
  while (i < n && !EndsName(t[i])) ++i;
  return i;
}

// The end of the run of digits from d on (before n), with its number in
// *value; counting stops once the number is past any length the file can
// hold, so that it never overflows.
size_t ReadDigits(const char* t, size_t d, size_t n, int64_t* value) {
  int64_t v = 0;
  for (; d < n && t[d] >= '0' && t[d] <= '9'; ++d) {
    if (v <= static_cast<int64_t>(n)) v = v * 10 + (t[d] - '0');
  }
  *value = v;
  return d;
}

// "EOH" and "EOR" in upper case, as ReadUsualTag packs a name.
constexpr uint64_t kEohWord = 'E' | 'O' << 8 | 'H' << 16;
constexpr uint64_t kEorWord = 'E' | 'O' << 8 | 'R' << 16;

// The byte length of the UTF-8 character that starts with c (1 for a stray
// byte, so that a walk always moves on).
size_t Utf8Width(unsigned char c) {
  if (c >= 0xF0 && c <= 0xF7) return 4;
  if (c >= 0xE0) return 3;
  if (c >= 0xC0) return 2;
  return 1;
}

// Whether t[from, to) is all printable ASCII (0x20 to 0x7E); *ascii when
// none of its bytes is 0x80 or above.  t holds n bytes.
inline bool IsPrintable(const char* t, size_t n, size_t from, size_t to, bool* ascii) {
  unsigned high = 0, bad = 0;
#if defined(__SSE2__)
  // Sixteen bytes at a time; a byte of 0x80 or above is negative as a signed
  // byte, so "below 0x20" catches it too.
  const __m128i space = _mm_set1_epi8(0x20), del = _mm_set1_epi8(0x7F);
  auto look = [&](size_t at, unsigned keep) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + at));
    high |= static_cast<unsigned>(_mm_movemask_epi8(v)) & keep;
    bad |= static_cast<unsigned>(
               _mm_movemask_epi8(_mm_or_si128(_mm_cmplt_epi8(v, space), _mm_cmpeq_epi8(v, del)))) &
           keep;
  };
  for (; from + 16 <= to; from += 16) look(from, 0xFFFF);
  // The rest in one look, when sixteen bytes from there stay in the text.
  if (from < to && from + 16 <= n) {
    look(from, (1u << (to - from)) - 1);
    from = to;
  }
#endif
  for (; from < to; ++from) {
    const auto c = static_cast<unsigned char>(t[from]);
    high |= c >= 0x80;
    bad |= c < 0x20 || c >= 0x7F;
  }
  *ascii = high == 0;
  return bad == 0;
}

}  // namespace

AdiReader::AdiReader(std::string_view text, bool utf8)
    : text_(text), utf8_(utf8), names_(AdifNameHashTable()) {
  pos_ = Utf8BomLength(text_);
  // A header is any text before the first field that is not blank.
  size_t i = pos_;
  while (i < text_.size() && IsBlank(text_[i])) ++i;
  in_header_ = i < text_.size() && text_[i] != '<';
}

void AdiReader::StartAfterRecord(size_t pos) {
  pos_ = pos < text_.size() ? pos : text_.size();
  in_header_ = false;
  records_ = 1;
}

int AdiReader::Fail(size_t pos, std::string what, bool at_end) {
  header_damage_ = nullptr;  // in the record given up here
  error_.offset = static_cast<int64_t>(pos);
  error_.line = CountLines(pos);
  error_.what = std::move(what);
  if (!skip_damaged_) {
    error_.to_end = false;
    return kNextBad;
  }
  // Read past the damaged record: on after the next <EOR>, or to the end of
  // the file when there is none (the file was cut short there).
  bool found = !at_end && SkipToNextRecord(pos + 1, &pos_);
  if (!found) pos_ = text_.size();
  error_.to_end = !found;
  ++damaged_;
  return kNextDamaged;
}

bool AdiReader::SkipToNextRecord(size_t from, size_t* resume) {
  const size_t n = text_.size();
  while (from < n) {
    const void* lt = std::memchr(text_.data() + from, '<', n - from);
    if (lt == nullptr) break;
    size_t at = static_cast<size_t>(static_cast<const char*>(lt) - text_.data());
    Tag tag;
    const char* why = nullptr;
    if (ReadTag(at, &tag, &why) && tag.length < 0) {
      bool eor = EqualsIgnoreCase(tag.name, "EOR");
      // Damage among the header's fields ends with the header.
      bool eoh = !eor && EqualsIgnoreCase(tag.name, "EOH") && records_ == 0 && !stats_.header;
      if (eor || eoh) {
        in_header_ = false;
        if (eoh) stats_.header = true;
        *resume = tag.end;
        return true;
      }
    }
    from = at + 1;
  }
  return false;
}

int64_t LineCounter::LineOf(size_t offset) {
  if (offset > text_.size()) offset = text_.size();
  if (offset < pos_) {
    pos_ = 0;
    line_ = 1;
  }
  const char* p = text_.data() + pos_;
  const char* end = text_.data() + offset;
  while (p < end) {
    const void* nl = std::memchr(p, '\n', static_cast<size_t>(end - p));
    if (nl == nullptr) break;
    ++line_;
    p = static_cast<const char*>(nl) + 1;
  }
  pos_ = offset;
  return line_;
}

int64_t AdiReader::LineOf(const AdifRecord& record) {
  return record.offset < 0 ? 0 : CountLines(static_cast<size_t>(record.offset));
}

bool AdiReader::ReadUsualTag(size_t pos, Tag* tag) const {
#if defined(__SSE2__)
  if constexpr (std::endian::native == std::endian::little) {
    const size_t n = text_.size();
    if (pos + 17 > n) return false;
    const char* t = text_.data();
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + pos + 1));
    // The name runs to the first ':' or '>'; a blank, a control character,
    // a '<' or a byte of 0x80 or above (negative as a signed byte) before it
    // is left to ReadTag.
    const unsigned stops = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
        _mm_cmpeq_epi8(v, _mm_set1_epi8(':')), _mm_cmpeq_epi8(v, _mm_set1_epi8('>')))));
    const unsigned others = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
        _mm_cmplt_epi8(v, _mm_set1_epi8(0x21)), _mm_cmpeq_epi8(v, _mm_set1_epi8('<')))));
    if (stops == 0) return false;  // a name of 16 bytes or more
    const size_t length = static_cast<size_t>(std::countr_zero(stops));
    if (length == 0 || (others & ((1u << length) - 1)) != 0) return false;
    // The name in upper case, as two words with zeros past its end.
    const __m128i lower = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8('a' - 1)),
                                        _mm_cmplt_epi8(v, _mm_set1_epi8('z' + 1)));
    const __m128i upper = _mm_sub_epi8(v, _mm_and_si128(lower, _mm_set1_epi8(0x20)));
    uint64_t a = static_cast<uint64_t>(_mm_cvtsi128_si64(upper));
    uint64_t b = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(upper, upper)));
    AdifNameHash::KeepName(length, &a, &b);
    const size_t i = pos + 1 + length;  // t[i] ends the name
    tag->name = text_.substr(pos + 1, length);
    if (t[i] == '>') {
      tag->length = -1;
      tag->end = i + 1;
      tag->field = kAdifFieldCount;
      tag->bare = b != 0 ? kOtherBare : a == kEohWord ? kEoh : a == kEorWord ? kEor : kOtherBare;
      return true;
    }
    int64_t value = 0;
    const size_t d = ReadDigits(t, i + 1, n, &value);
    if (d == i + 1 || d >= n || t[d] != '>') return false;
    tag->length = value;
    tag->end = d + 1;
    tag->field = names_.Find(a, b);
    tag->bare = kOtherBare;
    return true;
  }
#endif
  (void)pos;
  (void)tag;
  return false;
}

void AdiReader::NameTag(Tag* tag) const {
  tag->field = kAdifFieldCount;
  tag->bare = kOtherBare;
  if (tag->length < 0) {
    tag->bare = EqualsIgnoreCase(tag->name, "EOH")   ? kEoh
                : EqualsIgnoreCase(tag->name, "EOR") ? kEor
                                                     : kOtherBare;
  } else {
    tag->field = LookupAdifFieldAnyCase(
        tag->name, text_.size() - static_cast<size_t>(tag->name.data() - text_.data()));
  }
}

bool AdiReader::ReadTag(size_t pos, Tag* tag, const char** why) const {
  size_t n = text_.size();
  // The usual tags, "<NAME:DIGITS>" and "<NAME>" without blanks, in one
  // short pass; anything else (blanks, a type, a malformed tag) takes the
  // general reading below, which gives these the same result.
  {
    const char* t = text_.data();
    size_t i = NameEnd(t, pos + 1, n);
    if (i > pos + 1 && i < n) {
      if (t[i] == '>') {
        tag->name = text_.substr(pos + 1, i - pos - 1);
        tag->length = -1;
        tag->end = i + 1;
        return true;
      }
      if (t[i] == ':') {
        int64_t length = 0;
        const size_t d = ReadDigits(t, i + 1, n, &length);
        if (d > i + 1 && d < n && t[d] == '>') {
          tag->name = text_.substr(pos + 1, i - pos - 1);
          tag->length = length;
          tag->end = d + 1;
          return true;
        }
      }
    }
  }
  // One pass to the first '>', noting the colons; a '<' before it means
  // this is no tag.
  size_t colon1 = 0, colon2 = 0, colons = 0;
  size_t i = pos + 1;
  for (; i < n; ++i) {
    char c = text_[i];
    if (c == '>' || c == '<') break;
    if (c == ':') {
      ++colons;
      if (colons == 1) colon1 = i;
      if (colons == 2) colon2 = i;
    }
  }
  if (i >= n) {
    *why = "the file ends inside a tag";
    return false;
  }
  if (text_[i] == '<') {
    *why = "a tag is not closed with '>'";
    return false;
  }
  tag->end = i + 1;
  size_t name_end = colons > 0 ? colon1 : i;
  tag->name = TrimBlanks(text_.substr(pos + 1, name_end - pos - 1));
  if (tag->name.empty()) {
    *why = "a tag has no field name";
    return false;
  }
  tag->length = -1;
  if (colons == 0) return true;
  if (colons > 2) {
    *why = "a tag has more than two ':'";
    return false;
  }
  size_t length_end = colons == 2 ? colon2 : i;
  std::string_view digits = TrimBlanks(text_.substr(colon1 + 1, length_end - colon1 - 1));
  if (digits.empty()) {
    *why = "a field has no length";
    return false;
  }
  int64_t length = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') {
      *why = "a field's length is not a number";
      return false;
    }
    // Anything longer than the file is too long; stop counting there.
    if (length <= static_cast<int64_t>(n)) length = length * 10 + (c - '0');
  }
  tag->length = length;
  return true;
}

bool AdiReader::EndsCleanly(size_t end) const {
  if (end >= text_.size()) return true;
  if (IsContinuation(text_[end])) return false;
  while (end < text_.size() && IsBlank(text_[end])) ++end;
  return end >= text_.size() || text_[end] == '<';
}

size_t AdiReader::ValueEnd(size_t start, size_t length, size_t* resume) {
  size_t byte_end = start + length;
  *resume = byte_end;
  if (EndsCleanly(byte_end)) return byte_end;

  // Try the length as a count of characters.
  size_t p = start;
  size_t k = 0;
  for (; k < length && p < text_.size(); ++k) {
    p += Utf8Width(static_cast<unsigned char>(text_[p]));
  }
  if (k == length && p <= text_.size() && EndsCleanly(p)) {
    ++stats_.lengths_in_characters;
    *resume = p;
    return p;
  }

  // Neither reading ends cleanly: keep the byte count, but not half a
  // character at its end.
  size_t e = byte_end;
  if (e < text_.size() && IsContinuation(text_[e])) {
    while (e > start && IsContinuation(text_[e])) --e;
    ++stats_.values_cut_at_character;
  }
  return e;
}

int AdiReader::Next(AdifRecord* record) {
  record->Clear();
  bool any = false;
  size_t first = 0;
  const size_t n = text_.size();
  while (true) {
    // The next tag is mostly a blank or two away: look there before memchr.
    const char* lt = nullptr;
    size_t near_end = pos_ + 8 < n ? pos_ + 8 : n;
    size_t i = pos_;
    while (i < near_end && text_[i] != '<') ++i;
    if (i < near_end) {
      lt = text_.data() + i;
    } else if (i < n) {
      lt = static_cast<const char*>(std::memchr(text_.data() + i, '<', n - i));
    }
    if (lt == nullptr) {
      pos_ = n;
      if (any) {
        return Fail(first,
                    in_header_ ? "the file ends before <EOH> or <EOR>"
                               : "the file ends inside a record (no <EOR>; truncated?)",
                    /*at_end=*/true);
      }
      return 0;
    }
    size_t at = static_cast<size_t>(lt - text_.data());
    Tag tag;
    if (!ReadUsualTag(at, &tag)) {
      const char* why = nullptr;
      if (!ReadTag(at, &tag, &why)) {
        // A header's free text may hold a stray '<'.  After a field, that
        // '<' is damage in the first record should no <EOH> come (the text
        // in front then was only a comment): it is kept for the <EOR>.
        if (in_header_) {
          if (any && header_damage_ == nullptr) {
            header_damage_ = why;
            header_damage_at_ = at;
          }
          pos_ = at + 1;
          continue;
        }
        return Fail(at, why);
      }
      NameTag(&tag);
    }
    pos_ = tag.end;
    if (tag.length < 0) {
      if (tag.bare == kEoh) {
        // Fields before the first <EOH> are the header's, even in a file
        // that starts with '<' (as some loggers write them).
        if (in_header_ || records_ == 0) {
          in_header_ = false;
          stats_.header = true;
          record->Clear();
          any = false;
          header_damage_ = nullptr;
        }
      } else if (tag.bare == kEor) {
        // Without <EOH> the text before the first field was only a comment,
        // and what was taken for the header's stray text, the record's damage.
        in_header_ = false;
        if (header_damage_ != nullptr) {
          // Damaged, and the record ends here: the reading goes on after
          // this <EOR> (a search from the damage could find one inside a
          // value read since).
          error_.offset = static_cast<int64_t>(header_damage_at_);
          error_.line = CountLines(header_damage_at_);
          error_.what = header_damage_;
          error_.to_end = false;
          header_damage_ = nullptr;
          if (!skip_damaged_) return kNextBad;
          ++damaged_;
          return kNextDamaged;
        }
        if (any) {
          // Numbered in file order, the damaged records read past counted.
          record->number = ++records_ + damaged_;
          record->offset = static_cast<int64_t>(first);
          record->line = 0;
          return 1;
        }
      }
      continue;  // any other bare tag is not ours
    }

    size_t start = tag.end;
    if (static_cast<uint64_t>(tag.length) > n - start) {
      return Fail(at, "the value of " + std::string(tag.name) + " (" + std::to_string(tag.length) +
                          " bytes) runs past the end of the file (" + std::to_string(n - start) +
                          " bytes left; truncated?)");
    }
    const size_t length = static_cast<size_t>(tag.length);
    size_t end = start + length;
    bool ascii;
    const bool plain = IsPrintable(text_.data(), n, start, end, &ascii);
    pos_ = end;
    if (utf8_ && !ascii) end = ValueEnd(start, length, &pos_);
    if (!any) {
      any = true;
      first = at;
    }
    const AdifField f = tag.field;
    if (f != kAdifFieldCount) {
      record->values[f] = text_.substr(start, end - start);
      // A field given twice keeps its last value, and that value's mark.
      record->plain = (record->plain & ~(1u << f)) | (uint32_t{plain} << f);
    }
  }
}

}  // namespace importer
