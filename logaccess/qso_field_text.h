// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// qso_field_text.h - one field of a displayed contact as text.
#ifndef PEMRICK_LOGACCESS_QSO_FIELD_TEXT_H_
#define PEMRICK_LOGACCESS_QSO_FIELD_TEXT_H_

#include <cstdint>
#include <string>

#include "zarnel50.h"

// The text of field `field` (1 to 15, the contact list's column numbers) of
// `view`, as CP932 bytes.  Fixed fields are read up to their first zero byte
// and at most their width; pointer fields to their terminating zero (a null
// pointer reads as empty); field 15 is the four flag characters "DC12", a
// blank for each clear bit.  Any other field number gives an empty text.
std::string QsoFieldText(const QsoView& view, int32_t field);

// The flag bits of a contact, each with the letter the contact list and
// the log's CSV show for it, in the order they are shown.
struct QsoFlagLetter {
  uint16_t bit;
  char letter;
};
inline constexpr QsoFlagLetter kQsoFlagLetters[4] = {
    {ZN_FLAG_DIRECT, 'D'}, {ZN_FLAG_CARD, 'C'}, {ZN_FLAG_LOTW, '1'}, {ZN_FLAG_EQSL, '2'}};

#endif  // PEMRICK_LOGACCESS_QSO_FIELD_TEXT_H_
