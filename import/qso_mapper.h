// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// qso_mapper.h - one ADIF record as a log record.
//
// CALL (upper case) gives Call; QSO_DATE Date as "YY/MM/DD"; TIME_ON Time as
// "HH:MM" (UTC, as ADIF has it); RST_SENT the "His" text and RST_RCVD "My";
// FREQ Freq as written, or without it the band's usual name in MHz from BAND
// ("20m" gives "14"); SUBMODE, else MODE, Mode (upper case), except that
// MODE SSB with SUBMODE USB or LSB, and MODE USB or LSB without a SUBMODE,
// give "SSB"; CNTY Code when it fits its 6 bytes, else after the QTH in
// Qth ("QTH (CNTY)"); GRIDSQUARE GridLoc, to its subsquare (6 characters); QSL_SENT and QSL_RCVD
// Qsl as "S/R" (each the ADIF letter, '-' when absent; empty when both are); NAME, QTH, COMMENT and
// NOTES Name, Qth, Remarks1 and Remarks2 (their _INTL forms when the plain field is absent).  Flag
// bits: 3 "D" a card went direct (QSL_SENT_VIA or QSL_RCVD_VIA "D"), 4 "C" card received (QSL_RCVD
// "Y"), 5 "1" confirmed on LoTW (LOTW_QSL_RCVD "Y"), 6 "2" confirmed on eQSL (EQSL_QSL_RCVD "Y").
#ifndef PEMRICK_IMPORT_QSO_MAPPER_H_
#define PEMRICK_IMPORT_QSO_MAPPER_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "import/adif_record.h"
#include "import/text_encoding.h"
#include "zarnel50.h"
#include "zarnel50_writer.h"

namespace importer {

// Flag bits of a log record (zarnel50.h), as the mapper sets them.
enum QsoFlag : uint16_t {
  kFlagDirect = ZN_FLAG_DIRECT,
  kFlagCard = ZN_FLAG_CARD,
  kFlagLotw = ZN_FLAG_LOTW,
  kFlagEqsl = ZN_FLAG_EQSL,
};

// What a record needed beyond the plain mapping (bits of MapIssues).
enum MapIssue : uint32_t {
  kIssueNoCall = 1 << 0,      // no call sign: the record is skipped
  kIssueDate = 1 << 1,        // QSO_DATE not YYYYMMDD: stored as written
  kIssueTime = 1 << 2,        // TIME_ON not HHMM[SS]: stored as written
  kIssueNoFreq = 1 << 3,      // no FREQ, and no BAND with a usual frequency
  kIssueUnmappable = 1 << 4,  // characters CP932 lacks became '?'
  kIssueControls = 1 << 5,    // control characters became blanks
};
constexpr int kMapIssueKinds = 6;
const char* MapIssueText(int bit);  // bit 0 .. kMapIssueKinds-1

// The band's usual name in MHz ("20m" -> "14"), any case; empty if unknown.
std::string_view BandFrequency(std::string_view band);

// "YYYYMMDD" -> "YY/MM/DD"; false (and nothing written) for other forms.
bool FormatAdifDate(std::string_view date, char out[8]);
// "HHMM" or "HHMMSS" -> "HH:MM"; false for other forms.
bool FormatAdifTime(std::string_view time, char out[5]);

class QsoMapper {
 public:
  explicit QsoMapper(Encoding encoding) : encoding_(encoding) {}

  // Fills *out from in and returns the MapIssue bits.  With kIssueNoCall set
  // *out is not to be written.  The views in *out point into in's values or
  // into this mapper, and stay valid until the next Map.
  uint32_t Map(const AdifRecord& in, zarnel50::LogRecord* out);

  // The ADIF fields behind kIssueUnmappable and kIssueControls of the last
  // Map, as a bit set of AdifField.
  uint32_t text_fields() const { return text_fields_; }

 private:
  enum Slot {
    kSCall,
    kSDate,
    kSTime,
    kSHis,
    kSMy,
    kSFreq,
    kSMode,
    kSCode,
    kSGrid,
    kSName,
    kSQth,
    kSRemarks1,
    kSRemarks2,
    kSlotCount
  };
  // `value` is in[field] of the record being mapped, or a part of it.
  std::string_view Store(AdifField field, std::string_view value, Slot slot, uint32_t* issues);
  std::string_view UpperCase(std::string_view text, Slot slot);

  Encoding encoding_;
  uint32_t text_fields_ = 0;
  uint32_t plain_ = 0;  // AdifRecord::plain of the record being mapped
  std::array<std::string, kSlotCount> buffers_;
  std::array<std::string, kSlotCount> upper_;
  char date_[8];
  char time_[5];
  char qsl_[3];
  std::string qth_county_;  // "QTH (CNTY)"
};

}  // namespace importer

#endif  // PEMRICK_IMPORT_QSO_MAPPER_H_
