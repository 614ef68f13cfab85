// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// cover_table.h - making the cover table of a log index (docs/file-formats.md,
// "The cover table"): per index entry, what a walk along the index makes
// current, so that the walk reads the index alone and no record.
//
// Invariants of a table made here: entry i belongs to index entry i and
// holds bytes 0 to 56 of that entry's record and the record's cover text;
// a record whose frequency and mode do not fit, or cannot be read, gets
// text length 0 ("read the record").  A reader checks an entry as it checks
// a record, so a damaged table never gives more than its own bytes.
#ifndef ZARNEL50_SRC_COVER_TABLE_H_
#define ZARNEL50_SRC_COVER_TABLE_H_

#include <cstdint>
#include <vector>

#include "zarnel50/src/format.h"
#include "zarnel50/src/log_index.h"
#include "zarnel50/src/log_record.h"

namespace zarnel50 {

// The cover texts of every record of a checked log, from its heap: length 0
// for a record whose frequency and mode do not fit, or cannot be read.
port::LargeVector<format::CoverText> LogCoverTexts(const LogLayout& log);

// The cover table of the sorted `entries` of a record table (72-byte
// records): per entry bytes 0 to 56 of its record and the record's cover
// text, texts[record - 1].  Every entry's record must lie in the table.
port::LargeVector<uint8_t> BuildLogCover(const uint8_t* table, const format::CoverText* texts,
                                         const LogIndexEntries& entries);
// The same for the `n` sorted entries from `entries` on, into `out`
// (n x kCoverSize bytes): a piece of the cover table, gathered as it is
// written.
void GatherLogCover(const uint8_t* table, const format::CoverText* texts,
                    const LogIndexEntry* entries, size_t n, uint8_t* out);

}  // namespace zarnel50

#endif  // ZARNEL50_SRC_COVER_TABLE_H_
