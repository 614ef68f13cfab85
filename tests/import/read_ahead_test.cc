// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// Records read ahead come out exactly as the reader gives them: results,
// values, places and errors, across many batches, and after the last
// result that result again.
#include "import/read_ahead.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/adi_reader.h"

namespace importer {
namespace {

// One result of Next() and what came with it, copied into owned strings and numbers so that it
// outlives the record it was read from. Direct and Ahead each turn a text into a list of these,
// and the lists are compared whole.
struct Step {
  int result;
  std::vector<std::string> values;
  int64_t number, offset;
  std::string what;
  int64_t error_offset, error_line;

  bool operator==(const Step&) const = default;
};

Step StepOf(int result, const AdifRecord& record, const ParseError& error) {
  // Fields that do not belong to the result keep these fixed values: the defaulted comparison
  // looks at every member, so leftovers in the record or the error must not tell two equal steps
  // apart.
  Step s{result, {}, 0, -1, "", -1, 0};
  if (result == kNextRecord) {
    for (std::string_view v : record.values) s.values.emplace_back(v);
    s.number = record.number;
    s.offset = record.offset;
  }
  if (result == kNextDamaged || result == kNextBad) {
    s.what = error.what;
    s.error_offset = error.offset;
    s.error_line = error.line;
  }
  return s;
}

std::vector<Step> Direct(const std::string& text, bool skip) {
  AdiReader reader(text, true);
  if (skip) reader.SkipDamagedRecords();
  std::vector<Step> steps;
  AdifRecord record;
  int r;
  do {
    r = reader.Next(&record);
    steps.push_back(StepOf(r, record, reader.error()));
  } while (r > 0);
  return steps;
}

std::vector<Step> Ahead(const std::string& text, bool skip) {
  AdiReader reader(text, true);
  if (skip) reader.SkipDamagedRecords();
  // Declared after the reader and so destroyed before it, as it works through a pointer to that
  // reader.
  ReadAhead ahead(&reader);
  std::vector<Step> steps;
  const AdifRecord* record = nullptr;
  const ParseError* error = nullptr;
  int r;
  do {
    r = ahead.Next(&record, &error);
    // Both pointers are followed whatever the result, so neither may still be null after the first
    // Next(), even when that gives no record or no error.
    steps.push_back(StepOf(r, *record, *error));
  } while (r > 0);
  // The last result again.
  EXPECT_EQ(ahead.Next(&record, &error), r);
  return steps;
}

std::string Records(int n, int damaged_every = 0) {
  std::string s = "<ADIF_VER:5>3.1.4<EOH>\n";
  for (int i = 0; i < n; ++i) {
    // Counted from 0, an interval of 100 damages records 7, 107, 207 and so on; an interval of 1
    // to 7 would damage none.
    if (damaged_every > 0 && i % damaged_every == 7) {
      s += "<CALL:x>JA1ZZZ <MODE:2>CW<EOR>\n";
      continue;
    }
    // 10 + i % 90 stays at two digits, so the call always fills the six bytes its length declares.
    s += "<CALL:6>JA1A" + std::to_string(10 + i % 90) + " <QTH:6>東京 <FREQ:1>7<EOR>\n";
  }
  return s;
}

TEST(ReadAheadTest, GivesWhatTheReaderGives) {
  const std::string cases[] = {
      "",
      "<CALL:3>JA1<EOR>",
      Records(1000),
      Records(1500, 100),
      Records(1030) + "<CALL:6>JA1",  // cut short
      "<CALL:3>JA1<EOR><CALL:9>JA1<EOR>",
  };
  for (const std::string& text : cases) {
    for (bool skip : {false, true}) {
      SCOPED_TRACE(text.substr(0, 60) + (skip ? " (skipping)" : ""));
      EXPECT_EQ(Ahead(text, skip), Direct(text, skip));
    }
  }
}

TEST(ReadAheadTest, StopsWhereverTheCallerStops) {
  const std::string text = Records(20000);
  for (int taken : {0, 1, 300, 1024, 5000}) {
    AdiReader reader(text, true);
    ReadAhead ahead(&reader);
    const AdifRecord* record = nullptr;
    const ParseError* error = nullptr;
    for (int i = 0; i < taken; ++i) {
      ASSERT_EQ(ahead.Next(&record, &error), kNextRecord);
      ASSERT_EQ(record->number, i + 1);
    }
  }  // each destroyed with the reader still reading ahead
}

}  // namespace
}  // namespace importer
