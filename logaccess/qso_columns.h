// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// qso_columns.h - the columns of the contact list: the record number, then
// the fields 1 to 15 of QsoFieldText, titled alike in the window's title row
// and in pemrick-cli list.
#ifndef PEMRICK_LOGACCESS_QSO_COLUMNS_H_
#define PEMRICK_LOGACCESS_QSO_COLUMNS_H_

#include <cstdint>

inline constexpr int32_t kQsoFieldCount = 15;
inline constexpr int32_t kQsoColumns = kQsoFieldCount + 1;

// Column 0 titles the record number, column n field n.  UTF-8.
inline constexpr const char* kQsoColumnTitles[kQsoColumns] = {
    "No",   "Call", "Date", "Time", "His",    "My",        "Freq",      "Mode",
    "Code", "G･L",  "QSL",  "Name", "ＱＴＨ", "Remarks１", "Remarks２", "DC12",
};

#endif  // PEMRICK_LOGACCESS_QSO_COLUMNS_H_
