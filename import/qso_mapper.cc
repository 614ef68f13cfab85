// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "import/qso_mapper.h"

#include "port/cp932.h"

namespace importer {
namespace {

// The band names must be in upper case, since BandFrequency folds only the text it is given.
struct BandName {
  const char* band;
  const char* mhz;
};

// The names operators give the bands; the sixteen FreqPCheck knows first.
constexpr BandName kBands[] = {
    {"160M", "1.9"},  {"80M", "3.5"},     {"40M", "7"},      {"30M", "10"},       {"20M", "14"},
    {"17M", "18"},    {"15M", "21"},      {"12M", "24"},     {"10M", "28"},       {"6M", "50"},
    {"2M", "144"},    {"70CM", "430"},    {"23CM", "1200"},  {"13CM", "2400"},    {"6CM", "5600"},
    {"3CM", "10000"}, {"2190M", "0.136"}, {"630M", "0.472"}, {"60M", "5.3"},      {"4M", "70"},
    {"1.25M", "222"}, {"33CM", "902"},    {"9CM", "3400"},   {"1.25CM", "24000"},
};

// An empty text is not a number, although the loop alone would let it through.
bool AllDigits(std::string_view s) {
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return !s.empty();
}

// The value must be exactly one letter after trimming, so "Yes" does not count. "V" is accepted as
// a confirmation just like "Y".
bool IsYes(std::string_view v) {
  v = TrimBlanks(v);
  return v.size() == 1 && (v[0] == 'Y' || v[0] == 'y' || v[0] == 'V' || v[0] == 'v');
}

bool IsDirect(std::string_view v) {
  v = TrimBlanks(v);
  return v.size() == 1 && (v[0] == 'D' || v[0] == 'd');
}

// The one-letter QSL status as shown: the ADIF letter in upper case, '-'
// when absent, '?' for anything that is not a letter.
char QslLetter(std::string_view v) {
  // Only the first character counts: "y" and "yes" both give 'Y', "1" gives '?', and blanks alone
  // give '-'.
  v = TrimBlanks(v);
  if (v.empty()) return '-';
  char c = v[0];
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return (c >= 'A' && c <= 'Z') ? c : '?';
}

// MODE=SSB with SUBMODE USB or LSB: ADIF 3 writes the sideband as the
// submode, but operators (and the mode condition "SSB") mean the mode.
bool IsSidebandOfSsb(const AdifRecord& in) {
  auto is = [](std::string_view v, const char* upper) {
    v = TrimBlanks(v);
    if (v.size() != 3) return false;
    for (size_t i = 0; i < 3; ++i) {
      char c = v[i];
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      if (c != upper[i]) return false;
    }
    return true;
  };
  const bool sideband_submode = is(in[kSubmode], "USB") || is(in[kSubmode], "LSB");
  // Older loggers (ADIF 2) write the sideband as the mode, with no submode.
  const bool sideband_mode =
      TrimBlanks(in[kSubmode]).empty() && (is(in[kMode], "USB") || is(in[kMode], "LSB"));
  return (is(in[kMode], "SSB") && sideband_submode) || sideband_mode;
}

// The widths of the log's fixed fields that ADIF fields may overflow.
constexpr size_t kCodeWidth = 6;
constexpr size_t kGridWidth = 6;

}  // namespace

// The case numbers are the bit positions of MapIssue, so a new issue needs its bit, its text here
// and a higher kMapIssueKinds.
const char* MapIssueText(int bit) {
  switch (bit) {
    case 0:
      return "without a call sign";
    case 1:
      return "QSO_DATE not YYYYMMDD (stored as written)";
    case 2:
      return "TIME_ON not HHMM or HHMMSS (stored as written)";
    case 3:
      return "no FREQ and no BAND with a usual frequency (Freq left empty)";
    case 4:
      return "characters CP932 lacks (stored as '?')";
    case 5:
      return "control characters (stored as blanks)";
  }
  return "";
}

// The result refers to the constant table, so it stays valid for good. Blanks are trimmed at the
// ends only: " 20m " gives "14", but "20 m" is unknown.
std::string_view BandFrequency(std::string_view band) {
  band = TrimBlanks(band);
  for (const BandName& b : kBands) {
    std::string_view name(b.band);
    if (name.size() != band.size()) continue;
    bool same = true;
    for (size_t i = 0; i < name.size() && same; ++i) {
      char c = band[i];
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      same = c == name[i];
    }
    if (same) return b.mhz;
  }
  return {};
}

// Checks the form, not the calendar: "20240315" gives "24/03/15", and "20241399" passes as
// "24/13/99". The century is dropped, and out gets no terminating zero, so callers must carry the
// length of 8.
bool FormatAdifDate(std::string_view date, char out[8]) {
  if (date.size() != 8 || !AllDigits(date)) return false;
  out[0] = date[2];
  out[1] = date[3];
  out[2] = '/';
  out[3] = date[4];
  out[4] = date[5];
  out[5] = '/';
  out[6] = date[6];
  out[7] = date[7];
  return true;
}

// Seconds are cut off, not rounded: "123459" gives "12:34". Hours and minutes are not
// range-checked, so "2575" gives "25:75".
bool FormatAdifTime(std::string_view time, char out[5]) {
  if ((time.size() != 4 && time.size() != 6) || !AllDigits(time)) return false;
  out[0] = time[0];
  out[1] = time[1];
  out[2] = ':';
  out[3] = time[2];
  out[4] = time[3];
  return true;
}

std::string_view QsoMapper::Store(AdifField field, std::string_view value, Slot slot,
                                  uint32_t* issues) {
  // Printable ASCII, as the reader found: stored as it is (what StoreText
  // gives such a text), without looking at it again.
  if ((plain_ >> field) & 1) return TrimBlanks(value);
  // Fresh notes for each value, so the field recorded in text_fields_ is the one that caused the
  // issue; the issue bits alone do not tell which it was.
  StoreNotes notes;
  std::string_view stored = StoreText(TrimBlanks(value), encoding_, &buffers_[slot], &notes);
  if (notes.unmappable > 0) {
    *issues |= kIssueUnmappable;
    text_fields_ |= 1u << field;
  }
  if (notes.controls > 0) {
    *issues |= kIssueControls;
    text_fields_ |= 1u << field;
  }
  return stored;
}

// Gives back the same view when there is nothing to change. Otherwise the copy goes into upper_,
// not buffers_, because text may itself be a view of buffers_[slot].
std::string_view QsoMapper::UpperCase(std::string_view text, Slot slot) {
  // CP932-aware: the second byte of a double-byte character is left alone.
  bool lower = false;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (port::IsCp932LeadByte(c)) {
      // Steps over the second byte, which can lie in a-z without being a letter. A lead byte at
      // the very end just ends the loop.
      ++i;
    } else if (c >= 'a' && c <= 'z') {
      lower = true;
      break;
    }
  }
  if (!lower) return text;
  std::string& out = upper_[slot];
  out.assign(text);
  port::UpperCaseAscii(&out);
  return out;
}

uint32_t QsoMapper::Map(const AdifRecord& in, zarnel50::LogRecord* out) {
  uint32_t issues = 0;
  text_fields_ = 0;
  plain_ = in.plain;
  *out = zarnel50::LogRecord();

  out->call = UpperCase(Store(kCall, in[kCall], kSCall, &issues), kSCall);
  if (out->call.empty()) return issues | kIssueNoCall;

  std::string_view date = TrimBlanks(in[kQsoDate]);
  if (FormatAdifDate(date, date_)) {
    out->date = std::string_view(date_, 8);
  } else {
    out->date = Store(kQsoDate, date, kSDate, &issues);
    if (!date.empty()) issues |= kIssueDate;
  }
  std::string_view time = TrimBlanks(in[kTimeOn]);
  if (FormatAdifTime(time, time_)) {
    out->time = std::string_view(time_, 5);
  } else {
    out->time = Store(kTimeOn, time, kSTime, &issues);
    if (!time.empty()) issues |= kIssueTime;
  }

  out->his = Store(kRstSent, in[kRstSent], kSHis, &issues);
  out->my = Store(kRstRcvd, in[kRstRcvd], kSMy, &issues);

  out->freq = Store(kFreq, in[kFreq], kSFreq, &issues);
  if (out->freq.empty()) {
    out->freq = BandFrequency(in[kBand]);
    if (out->freq.empty()) issues |= kIssueNoFreq;
  }

  if (IsSidebandOfSsb(in)) {
    out->mode = "SSB";
  } else {
    AdifField mode = TrimBlanks(in[kSubmode]).empty() ? kMode : kSubmode;
    out->mode = UpperCase(Store(mode, in[mode], kSMode, &issues), kSMode);
  }
  // A county too long for the code field (a US county, "MO,MACON") is a
  // place: it goes with the QTH below.  Japanese city and county codes fit.
  std::string_view county = Store(kCnty, in[kCnty], kSCode, &issues);
  if (county.size() <= kCodeWidth) {
    out->code = county;
    county = {};
  }
  // A locator finer than the subsquare is kept to its subsquare ("PM95vq12"
  // to "PM95vq"), itself a locator, which is what the field holds.
  std::string_view grid = Store(kGridsquare, in[kGridsquare], kSGrid, &issues);
  out->grid_loc = grid.substr(0, port::Cp932PrefixLength(grid, kGridWidth));

  std::string_view sent = in[kQslSent], rcvd = in[kQslRcvd];
  if (!TrimBlanks(sent).empty() || !TrimBlanks(rcvd).empty()) {
    qsl_[0] = QslLetter(sent);
    qsl_[1] = '/';
    qsl_[2] = QslLetter(rcvd);
    out->qsl = std::string_view(qsl_, 3);
  }

  uint16_t flags = 0;
  if (IsDirect(in[kQslSentVia]) || IsDirect(in[kQslRcvdVia])) flags |= kFlagDirect;
  if (IsYes(rcvd)) flags |= kFlagCard;
  if (IsYes(in[kLotwQslRcvd])) flags |= kFlagLotw;
  if (IsYes(in[kEqslQslRcvd])) flags |= kFlagEqsl;
  out->flags = flags;

  auto text = [&](AdifField plain, AdifField intl, Slot slot) {
    AdifField f = TrimBlanks(in[plain]).empty() ? intl : plain;
    return Store(f, in[f], slot, &issues);
  };
  out->name = text(kName, kNameIntl, kSName);
  out->qth = text(kQth, kQthIntl, kSQth);
  if (!county.empty()) {
    if (out->qth.empty()) {
      out->qth = county;
    } else {
      qth_county_.assign(out->qth);
      qth_county_ += " (";
      qth_county_ += county;
      qth_county_ += ")";
      out->qth = qth_county_;
    }
  }
  out->remarks1 = text(kComment, kCommentIntl, kSRemarks1);
  out->remarks2 = text(kNotes, kNotesIntl, kSRemarks2);
  return issues;
}

}  // namespace importer
