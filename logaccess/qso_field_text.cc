// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "logaccess/qso_field_text.h"

#include <cstring>
#include <iterator>

namespace {

// Turns one numbered field of a contact record into text. QsoFieldText picks the member by its
// number and hands it to one of three helpers: one for character arrays, one for pointers that may
// be null, one for the flag word. The result is a string of its own, so it does not depend on the
// record afterwards.
std::string FixedField(const char* field, size_t width) {
  return std::string(field, strnlen(field, width));
}

std::string PointedText(const char* text) { return text ? std::string(text) : std::string(); }

std::string FlagText(uint16_t flags) {
  // One blank for each entry of kQsoFlagLetters; a set bit overwrites its own place, so
  // ZN_FLAG_CARD with ZN_FLAG_EQSL gives " C 2".
  std::string text(4, ' ');
  for (size_t i = 0; i < std::size(kQsoFlagLetters); ++i) {
    if (flags & kQsoFlagLetters[i].bit) text[i] = kQsoFlagLetters[i].letter;
  }
  return text;
}

}  // namespace

std::string QsoFieldText(const QsoView& view, int32_t field) {
  switch (field) {
    case 1:
      // sizeof is the field's width only for an array member; pointer members go through
      // PointedText.
      return FixedField(view.Call, sizeof view.Call);
    case 2:
      return FixedField(view.Date, sizeof view.Date);
    case 3:
      return FixedField(view.Time, sizeof view.Time);
    case 4:
      return FixedField(view.TextArea, sizeof view.TextArea);
    case 5:
      return PointedText(view.My);
    case 6:
      return PointedText(view.Freq);
    case 7:
      return PointedText(view.Mode);
    case 8:
      return FixedField(view.Code, sizeof view.Code);
    case 9:
      return FixedField(view.GridLoc, sizeof view.GridLoc);
    case 10:
      return FixedField(view.Qsl, sizeof view.Qsl);
    case 11:
      return PointedText(view.Name);
    case 12:
      return PointedText(view.Qth);
    case 13:
      return PointedText(view.Remarks1);
    case 14:
      return PointedText(view.Remarks2);
    case 15: {
      uint16_t flags;  // the record is packed: read the word without assuming alignment
      std::memcpy(&flags, reinterpret_cast<const char*>(&view) + offsetof(QsoView, Flags),
                  sizeof flags);
      return FlagText(flags);
    }
    default:
      return std::string();
  }
}
