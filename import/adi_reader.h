// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// adi_reader.h - records of an ADIF file in its tagged form (".adi").
//
// The reader walks the mapped file once and hands out views of the values;
// nothing is copied.  Tags are read in any case, with or without a type
// indicator (<FREQ:6:N>), with blanks around their parts; text between
// fields is ignored.  A header is text up to <EOH>; a file whose first
// non-blank character is '<' has none, except that fields before an <EOH>
// that comes ahead of the first <EOR> are taken as a header too.  In a
// header a '<' that starts no tag is free text; elsewhere it is an error.
// Without <EOH>, text before the first field is a comment.
//
// A value's length counts bytes.  Some loggers write UTF-8 files with the
// length in characters; in a UTF-8 file a value that holds non-ASCII bytes
// and whose byte count ends inside a character, or is followed by anything
// but blanks before the next '<', is read again as that many characters, and
// that reading is taken when it ends cleanly (at a character boundary, with
// only blanks up to the next '<' or the end of the file).
//
// Told to skip damaged records, the reader reads past a record with a bad
// tag or a length beyond the file up to the next <EOR>, and past an
// unfinished record at the end of the file, reporting each (kNextDamaged).
#ifndef PEMRICK_IMPORT_ADI_READER_H_
#define PEMRICK_IMPORT_ADI_READER_H_

#include <string_view>

#include "import/adif_record.h"

namespace importer {

// The 1-based line of byte offsets in a text, counted on from the offset
// asked for last: offsets asked for in order cost one pass over the text.
class LineCounter {
 public:
  explicit LineCounter(std::string_view text) : text_(text) {}
  int64_t LineOf(size_t offset);

 private:
  std::string_view text_;
  size_t pos_ = 0;
  int64_t line_ = 1;
};

class AdiReader : public RecordSource {
 public:
  struct Stats {
    int64_t lengths_in_characters = 0;    // values read as characters
    int64_t values_cut_at_character = 0;  // byte counts ending inside a character
    bool header = false;                  // the file has a header (<EOH> seen)
  };

  // text is the whole file (a UTF-8 byte-order mark is read past); utf8
  // tells whether it is UTF-8.
  AdiReader(std::string_view text, bool utf8);

  int Next(AdifRecord* record) override;
  const ParseError& error() const override { return error_; }
  int64_t LineOf(const AdifRecord& record) override;
  const Stats& stats() const { return stats_; }

  // Reads on from `pos` as a reader does just after it handed out a
  // record whose <EOR> ended there (so an <EOH> from there on is no
  // header's end); the records' numbers then count from 2.  Before the
  // first Next.
  void StartAfterRecord(size_t pos);
  // Leaves the lines of errors 0, for a caller that counts them itself.
  void CountNoLines() { count_lines_ = false; }
  // Where reading goes on: just past what the last Next read.
  size_t position() const { return pos_; }

 private:
  enum Bare : uint8_t { kOtherBare, kEoh, kEor };
  struct Tag {
    std::string_view name;  // as written, trimmed
    int64_t length = -1;    // -1 when the tag has none (EOH, EOR)
    size_t end = 0;         // just past '>'
    // What the name names (NameTag): for a tag with a length the field of
    // ours it gives (kAdifFieldCount for any other), for a bare one which.
    AdifField field = kAdifFieldCount;
    Bare bare = kOtherBare;
  };

  // Reads the tag at pos (text_[pos] == '<').  False with *why when it is
  // malformed.
  bool ReadTag(size_t pos, Tag* tag, const char** why) const;
  // The same for the usual "<NAME:DIGITS>" and "<NAME>" with a name of 1 to
  // 15 bytes and 16 bytes of text behind the '<', with the name named as
  // well, in one look at those 16 bytes; false for anything else, which
  // ReadTag and NameTag then read.  Both give the same tag.
  bool ReadUsualTag(size_t pos, Tag* tag) const;
  // Sets tag->field and tag->bare from tag->name.
  void NameTag(Tag* tag) const;
  // The end of the value of a UTF-8 file that starts at start with the
  // given length and holds bytes other than ASCII; *resume is where
  // reading goes on.
  size_t ValueEnd(size_t start, size_t length, size_t* resume);
  bool EndsCleanly(size_t end) const;
  // Bad input at pos: kNextBad, or with damaged records skipped
  // kNextDamaged, reading on after the record's end (at_end: the damage is
  // the file's end itself).
  int Fail(size_t pos, std::string what, bool at_end = false);
  // The position just past the next <EOR> from `from` on (or past an <EOH>
  // where the header's fields could still end); false when there is none.
  bool SkipToNextRecord(size_t from, size_t* resume);
  int64_t CountLines(size_t offset) { return count_lines_ ? lines_.LineOf(offset) : 0; }

  std::string_view text_;
  bool utf8_;
  const AdifNameHash& names_;
  size_t pos_ = 0;
  bool in_header_ = false;
  // The first bad tag after a field while in what may be the header: the
  // first record's damage when its <EOR> comes before any <EOH>.
  const char* header_damage_ = nullptr;
  size_t header_damage_at_ = 0;
  int64_t records_ = 0;  // records handed out
  int64_t damaged_ = 0;  // damaged records read past; they have numbers too
  ParseError error_;
  Stats stats_;
  LineCounter lines_{text_};
  bool count_lines_ = true;
};

}  // namespace importer

#endif  // PEMRICK_IMPORT_ADI_READER_H_
