/*
 * Translates between ADIF field numbers and upper-case names. Both directions rest on one array of
 * names: a number indexes it directly, while a name goes through a table built from it on the
 * first look-up and grouped by name length. What is not found gives kAdifFieldCount one way and an
 * empty string the other.
 */
#include "tools/import/adif_record.h"

#include <cstring>

namespace importer {
namespace {

constexpr const char* kNames[kAdifFieldCount] = {
    "CALL",          "QSO_DATE",      "TIME_ON",      "RST_SENT",     "RST_RCVD",
    "FREQ",          "BAND",          "MODE",         "SUBMODE",      "CNTY",
    "GRIDSQUARE",    "QSL_SENT",      "QSL_RCVD",     "QSL_SENT_VIA", "QSL_RCVD_VIA",
    "LOTW_QSL_RCVD", "EQSL_QSL_RCVD", "NAME",         "NAME_INTL",    "QTH",
    "QTH_INTL",      "COMMENT",       "COMMENT_INTL", "NOTES",        "NOTES_INTL",
};

}  // namespace

const char* AdifFieldName(AdifField field) { return field < kAdifFieldCount ? kNames[field] : ""; }

AdifField LookupAdifField(std::string_view upper_name) {
  // Each name as two zero-padded 8-byte words, built once; a look-up is two
  // word compares per field of the same length.
  struct Key {
    uint64_t a = 0, b = 0;
  };
  auto pack = [](std::string_view s) {
    char buf[16] = {};
    std::memcpy(buf, s.data(), s.size());
    Key k;
    std::memcpy(&k.a, buf, 8);
    std::memcpy(&k.b, buf + 8, 8);
    return k;
  };
  struct Table {
    uint8_t count[16] = {};
    uint8_t field[16][kAdifFieldCount];
    Key key[kAdifFieldCount];
  };
  static const Table table = [&] {
    Table t;
    for (int f = 0; f < kAdifFieldCount; ++f) {
      size_t n = std::strlen(kNames[f]);
      // Rows are indexed by name length: row 4 ends up holding 0, 5, 6, 7, 9 and 17 (CALL, FREQ,
      // BAND, MODE, CNTY, NAME).
      t.field[n][t.count[n]++] = static_cast<uint8_t>(f);
      t.key[f] = pack(kNames[f]);
    }
    return t;
  }();
  size_t n = upper_name.size();
  // Must come before pack and the row access: length 16 would index past count, and a longer text
  // would also overrun pack's buffer.
  if (n >= 16) return kAdifFieldCount;
  Key k = pack(upper_name);
  for (int i = 0; i < table.count[n]; ++i) {
    int f = table.field[n][i];
    if (table.key[f].a == k.a && table.key[f].b == k.b) return static_cast<AdifField>(f);
  }
  return kAdifFieldCount;
}

}  // namespace importer
