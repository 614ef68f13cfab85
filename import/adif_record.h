// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// adif_record.h - the ADIF fields the importer reads, as one record.
#ifndef PEMRICK_IMPORT_ADIF_RECORD_H_
#define PEMRICK_IMPORT_ADIF_RECORD_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace importer {

// The fields that feed a log record; all others are read past.
enum AdifField : uint8_t {
  kCall,
  kQsoDate,
  kTimeOn,
  kRstSent,
  kRstRcvd,
  kFreq,
  kBand,
  kMode,
  kSubmode,
  kCnty,
  kGridsquare,
  kQslSent,
  kQslRcvd,
  kQslSentVia,
  kQslRcvdVia,
  kLotwQslRcvd,
  kEqslQslRcvd,
  kName,
  kNameIntl,
  kQth,
  kQthIntl,
  kComment,
  kCommentIntl,
  kNotes,
  kNotesIntl,
  kAdifFieldCount
};

// The ADIF name of a field, upper case.
const char* AdifFieldName(AdifField field);

// The field of an ADIF name given in upper case; kAdifFieldCount for any
// field the importer does not read.
AdifField LookupAdifField(std::string_view upper_name);

// The same for a name in any case (ASCII letters compared without case);
// one hash probe and one compare of two words.
// `readable` is how many bytes from name.data() on may be read (at least
// name.size()); with 16 or more the name is read without a copy.
AdifField LookupAdifFieldAnyCase(std::string_view name, size_t readable = 0);

// The table behind LookupAdifFieldAnyCase, for a reader that packs and
// upper-cases names itself: a name of 1 to 15 bytes as two little-endian
// words (its first byte the low byte of `a`, zeros past its end), in upper
// case, falls into one slot, which holds it when it is the name of a field.
struct AdifNameHash {
  static constexpr int kSlotBits = 7;
  uint64_t mult = 0;
  uint64_t a[1 << kSlotBits] = {};
  uint64_t b[1 << kSlotBits] = {};
  uint8_t field[1 << kSlotBits];

  uint32_t Slot(uint64_t wa, uint64_t wb) const {
    return static_cast<uint32_t>(((wa ^ (wb * 0x9E3779B97F4A7C15ull)) * mult) >> (64 - kSlotBits));
  }
  AdifField Find(uint64_t wa, uint64_t wb) const {
    const uint32_t s = Slot(wa, wb);
    return a[s] == wa && b[s] == wb ? static_cast<AdifField>(field[s]) : kAdifFieldCount;
  }
  // Two words loaded from a text, kept to the name's first `length` bytes
  // (1 to 15), zeros past its end.
  static void KeepName(size_t length, uint64_t* wa, uint64_t* wb) {
    if (length < 8) {
      *wa &= (uint64_t{1} << (8 * length)) - 1;
      *wb = 0;
    } else {
      *wb &= length == 8 ? 0 : (uint64_t{1} << (8 * (length - 8))) - 1;
    }
  }
};
const AdifNameHash& AdifNameHashTable();

static_assert(kAdifFieldCount <= 32, "AdifRecord::plain has a bit per field");

// One record: the values of the fields it holds (an absent field and an
// empty one both read as empty).  Values are views into the input, or into
// storage the reader keeps until its next record.
struct AdifRecord {
  std::array<std::string_view, kAdifFieldCount> values;
  // Bit f set: every byte of values[f] is printable ASCII (0x20 to 0x7E), as
  // the reader found while reading it past; clear when it did not look.
  uint32_t plain = 0;
  int64_t number = 0;   // 1, 2, ... in file order
  int64_t line = 0;     // line of the record's first field; 0 until asked (LineOf)
  int64_t offset = -1;  // byte offset of the record's first field; -1 when unknown

  std::string_view operator[](AdifField f) const { return values[f]; }
  void Clear() {
    values.fill(std::string_view());
    plain = 0;
  }
};

// Where reading stopped on bad input.
struct ParseError {
  int64_t line = 0;     // 1-based; 0 when unknown
  int64_t offset = -1;  // byte offset from the start of the file; -1 when unknown
  std::string what;
  // The damage runs to the end of the file (a file cut short): nothing after
  // it was read.
  bool to_end = false;
};

// What RecordSource::Next returns.
enum NextResult : int {
  kNextBad = -1,     // bad input: reading stops (error() says where)
  kNextEnd = 0,      // no more records
  kNextRecord = 1,   // *record holds the next record
  kNextDamaged = 2,  // a damaged record was read past (error() says where and
                     // why); the next call goes on after it
};

// A reader of records from one file (ADI or ADX).
class RecordSource {
 public:
  virtual ~RecordSource() = default;
  // A NextResult: 1 when *record holds the next record, 0 at the end, -1 on
  // bad input (error() says where).  Only a source told to skip damaged
  // records returns 2, for each record it read past.
  virtual int Next(AdifRecord* record) = 0;
  // From now on a damaged record is read past (kNextDamaged) instead of
  // ending the reading, wherever the format lets the reader find the next
  // record.
  void SkipDamagedRecords() { skip_damaged_ = true; }
  virtual const ParseError& error() const = 0;
  // The 1-based line on which a record read last began.
  virtual int64_t LineOf(const AdifRecord& record) = 0;

 protected:
  bool skip_damaged_ = false;
};

}  // namespace importer

#endif  // PEMRICK_IMPORT_ADIF_RECORD_H_
