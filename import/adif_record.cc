// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "import/adif_record.h"

#include <bit>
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
      t.field[n][t.count[n]++] = static_cast<uint8_t>(f);
      t.key[f] = pack(kNames[f]);
    }
    return t;
  }();
  size_t n = upper_name.size();
  if (n >= 16) return kAdifFieldCount;
  Key k = pack(upper_name);
  for (int i = 0; i < table.count[n]; ++i) {
    int f = table.field[n][i];
    if (table.key[f].a == k.a && table.key[f].b == k.b) return static_cast<AdifField>(f);
  }
  return kAdifFieldCount;
}

namespace {

constexpr uint64_t kHigh = 0x8080808080808080ull;
constexpr uint64_t kOnes = 0x0101010101010101ull;

// The name's bytes as two zero-padded little-endian words.
void PackName(const char* p, size_t n, uint64_t* a, uint64_t* b) {
  unsigned char buf[16] = {};
  std::memcpy(buf, p, n);
  uint64_t w[2] = {0, 0};
  for (int i = 0; i < 16; ++i) w[i / 8] |= uint64_t{buf[i]} << (8 * (i % 8));
  *a = w[0];
  *b = w[1];
}

// ASCII lower-case letters of a word to upper case, eight at a time; the
// bytes must all be below 0x80 (no carry crosses a byte).
uint64_t UpperWord(uint64_t w) {
  uint64_t ge_a = (w + (0x80 - 'a') * kOnes) & kHigh;
  uint64_t gt_z = (w + (0x80 - 'z' - 1) * kOnes) & kHigh;
  return w - ((ge_a & ~gt_z) >> 2);
}

}  // namespace

// A multiplier under which the names fall into distinct slots, found once.
const AdifNameHash& AdifNameHashTable() {
  static const AdifNameHash table = [] {
    AdifNameHash t;
    for (uint64_t mult = 0xD6E8FEB86659FD93ull;; mult += 0x5851F42D4C957F2Eull) {
      t = AdifNameHash();
      t.mult = mult | 1;
      std::memset(t.field, kAdifFieldCount, sizeof t.field);
      bool distinct = true;
      for (int f = 0; f < kAdifFieldCount && distinct; ++f) {
        uint64_t a, b;
        PackName(kNames[f], std::strlen(kNames[f]), &a, &b);
        uint32_t s = t.Slot(a, b);
        if (t.field[s] != kAdifFieldCount) distinct = false;
        t.a[s] = a;
        t.b[s] = b;
        t.field[s] = static_cast<uint8_t>(f);
      }
      if (distinct) return t;
    }
  }();
  return table;
}

AdifField LookupAdifFieldAnyCase(std::string_view name, size_t readable) {
  size_t n = name.size();
  if (n == 0 || n >= 16) return kAdifFieldCount;
  uint64_t a, b;
  if constexpr (std::endian::native == std::endian::little) {
    if (readable >= 16) {
      // Two loads straight from the text, the bytes past the name masked off.
      std::memcpy(&a, name.data(), 8);
      std::memcpy(&b, name.data() + 8, 8);
      AdifNameHash::KeepName(n, &a, &b);
    } else {
      unsigned char buf[16] = {};
      std::memcpy(buf, name.data(), n);
      std::memcpy(&a, buf, 8);
      std::memcpy(&b, buf + 8, 8);
    }
  } else {
    PackName(name.data(), n, &a, &b);
  }
  if (((a | b) & kHigh) != 0) return kAdifFieldCount;  // no name of ours
  return AdifNameHashTable().Find(UpperWord(a), UpperWord(b));
}

}  // namespace importer
