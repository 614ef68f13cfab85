// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// The records of an ADIF file read in pieces on several threads are those
// of one reader and one mapper: results, numbers, places, errors, mapped
// texts and the reader's counts, for files whose records cross the
// pieces' edges at every byte, hold an <EOR> inside a value, are cut or
// damaged, or have a header; and an import that way writes the same files.
#include "import/parallel_read.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "import/adi_reader.h"
#include "import/adif_import.h"
#include "import/qso_mapper.h"
#include "tests/support/temp_dir.h"

namespace importer {
namespace {

// Reads each text in two ways, in order through one AdiReader and one QsoMapper (ReadOnce) and
// through ParallelAdiRead (ReadInPieces), and compares the two lists of results with ==. StepOf
// turns a result into a Step that owns its texts, and a Reading holds the Steps down to the last
// result together with two counts taken after it. OddFiles supplies the texts. The last test goes
// a level higher and compares whole ImportAdif runs: status, summary, warnings and the bytes of
// both written files.
struct Step {
  int result;
  int64_t number, offset;
  uint32_t issues, text_fields;
  std::vector<std::string> texts;
  std::string what;
  int64_t error_offset, error_line;
  bool to_end;

  bool operator==(const Step&) const = default;
};

Step StepOf(const MappedRecord& r) {
  Step s{r.result, 0, -1, 0, 0, {}, "", -1, 0, false};
  if (r.result == kNextRecord) {
    s.number = r.number;
    s.offset = r.offset;
    s.issues = r.issues;
    s.text_fields = r.text_fields;
    const zarnel50::LogRecord& o = r.out;
    for (std::string_view v : {o.call, o.date, o.time, o.code, o.grid_loc, o.qsl, o.his, o.my,
                               o.freq, o.mode, o.name, o.qth, o.remarks1, o.remarks2}) {
      // Copied, since the reader and the mapper that produced the texts are gone when the Readings
      // are compared.
      s.texts.emplace_back(v);
    }
    s.texts.push_back(std::to_string(o.flags));
  }
  if (r.result == kNextDamaged || r.result == kNextBad) {
    s.what = r.error.what;
    s.error_offset = r.error.offset;
    s.error_line = r.error.line;
    s.to_end = r.error.to_end;
  }
  return s;
}

struct Reading {
  std::vector<Step> steps;
  int64_t in_characters = 0, cut = 0;
  bool operator==(const Reading&) const = default;
};

Reading ReadOnce(std::string_view text, bool utf8, bool skip) {
  AdiReader reader(text, utf8);
  if (skip) reader.SkipDamagedRecords();
  QsoMapper mapper(utf8 ? Encoding::kUtf8 : Encoding::kCp932);
  Reading out;
  AdifRecord record;
  for (;;) {
    MappedRecord r;
    r.result = reader.Next(&record);
    if (r.result == kNextRecord) {
      r.number = record.number;
      r.offset = record.offset;
      r.issues = mapper.Map(record, &r.out);
      r.text_fields = mapper.text_fields();
    } else if (r.result != kNextEnd) {
      r.error = reader.error();
    }
    // Stored before the test below, so the result that ends the reading, zero or less, is compared
    // as well.
    out.steps.push_back(StepOf(r));
    if (r.result <= 0) break;
  }
  out.in_characters = reader.stats().lengths_in_characters;
  out.cut = reader.stats().values_cut_at_character;
  return out;
}

// The records arrive already mapped, so no mapper is needed here. ReadOnce fills the same members
// of a MappedRecord by hand, and both go through StepOf.
Reading ReadInPieces(std::string_view text, bool utf8, bool skip, int threads, size_t piece) {
  ParallelAdiRead read(text, utf8, skip, utf8 ? Encoding::kUtf8 : Encoding::kCp932, threads, piece);
  Reading out;
  const MappedRecord* r = nullptr;
  int result;
  do {
    result = read.Next(&r);
    out.steps.push_back(StepOf(*r));
  } while (result > 0);
  // After the last result, that result again.
  EXPECT_EQ(read.Next(&r), result);
  out.in_characters = read.stats().lengths_in_characters;
  out.cut = read.stats().values_cut_at_character;
  return out;
}

struct File {
  const char* what;
  std::string text;
};

// The length of the call is computed, the others are fixed. With a five-character call and no
// extra fields a record is 82 bytes.
std::string Record(const std::string& call, const std::string& extra = "") {
  return "<CALL:" + std::to_string(call.size()) + ">" + call +
         " <QSO_DATE:8>20240501 <TIME_ON:4>1234 <FREQ:5>7.010 <MODE:2>CW " + extra + "<EOR>\n";
}

std::vector<File> OddFiles() {
  std::string many;
  for (int i = 0; i < 40; ++i)
    many += Record("JA1A" + std::string(1, static_cast<char>('A' + i % 26)));
  // The lengths cover the markers: <COMMENT:12> takes "xx<EOR>yy<e " with its blank, 2 + 5 + 2 + 2
  // + 1 bytes. Read from the start, that <EOR> is text; a search that begins inside the value
  // would take it for the end of a record.
  const std::string eor_in_value = Record("JA1AAA", "<COMMENT:12>xx<EOR>yy<e ") +
                                   Record("JA1AAB", "<NOTES:5><EOR> ") + Record("JA1AAC") +
                                   Record("JA1AAD", "<COMMENT:10><eor><EOR> ") + Record("JA1AAE");
  // The 40 records of 82 bytes make 3280. Dropping 20 bytes ends the last record at <FREQ:5>7.0,
  // and half plus 3 is 1643, twenty whole records and then "<CA". A Japanese character is 3 bytes
  // here, so <NAME:2> fits 田中 only as a count of characters, while 4 counted in bytes ends one
  // byte into the second character.
  return {
      {"many short records", many},
      {"a header", "exported by a logger <ADIF_VER:5>3.1.4 <PROGRAMID:4>test <EOH>\n" + many},
      {"a header of fields only", "<ADIF_VER:5>3.1.4 <EOH>" + many},
      {"fields before the first <EOH>, after records", Record("JA1ZZZ") + "<EOH>" + many},
      {"an <EOR> inside values", eor_in_value + eor_in_value},
      {"cut inside a record", many.substr(0, many.size() - 20)},
      {"cut inside a tag", many.substr(0, many.size() / 2 + 3)},
      {"a damaged tag in the middle", many.substr(0, 300) + "<CALL:x>" + many.substr(300)},
      {"a length past the end", many.substr(0, 400) + "<COMMENT:99999>abc"},
      {"a damaged first record", "<CALL:4>JA1A <QSO_DATE:q>1 <EOR>" + many},
      {"an <EOH> after a damaged first record",
       "<CALL:4>JA1A <QSO_DATE:q>1 <EOR><CALL:4>JA1B <EOH>" + many},
      {"a stray '<' in the header",
       "text < more <ADIF_VER:5>3.1.4 <EOH>" + many.substr(0, 200) + " < " + many.substr(200)},
      {"no call signs", "<QSO_DATE:8>20240501 <EOR><MODE:2>CW <EOR>" + many},
      {"lengths in characters", Record("JA1AAA", "<NAME:2>田中 ") +
                                    Record("JA1AAB", "<QTH:3>横浜市 <NAME:4>田中太郎 ") + many},
      {"a value cut inside a character", Record("JA1AAA", "<NAME:4>田中 x") + many},
      {"lower-case tags", "<call:6>JA1AAA <mode:2>CW <eor>" + many + "<Call:6>JA1AAB <Eor>"},
      {"fields cut to fit",
       Record("JA1AAA/JA1AAB/JA1AAC/JA1AAD/JA1AAE",
              "<COMMENT:900>" + std::string(900, 'c') + " <NOTES:6>田中 <NAME:4>田中太郎 ") +
           many + Record("JA1AAF", "<QTH:3>横浜市 <NOTES:800>" + std::string(800, 'n') + " ")},
      {"nothing but blanks after the last record", many + "\n\n   \n"},
      {"no record at all", "just text, no tags"},
      {"empty", ""},
  };
}

TEST(ParallelAdiReadTest, GivesWhatOneReaderGivesAtEveryPieceSize) {
  for (const File& f : OddFiles()) {
    for (bool utf8 : {true, false}) {
      for (bool skip : {true, false}) {
        SCOPED_TRACE(std::string(f.what) + (utf8 ? ", UTF-8" : ", CP932") +
                     (skip ? ", skipping damage" : ", strict"));
        // The yardstick for this file, encoding and skip setting. Neither the piece size nor the
        // thread count may show in a Reading, and one thread still goes through ParallelAdiRead.
        const Reading once = ReadOnce(f.text, utf8, skip);
        // Every piece size up to a few records puts an edge at every byte
        // of some record.
        for (size_t piece : {size_t{1}, size_t{2}, size_t{3}, size_t{5}, size_t{17}, size_t{64},
                             size_t{97}, size_t{150}, size_t{1000}, size_t{1} << 20}) {
          for (int threads : {1, 3}) {
            SCOPED_TRACE("piece " + std::to_string(piece) + ", threads " + std::to_string(threads));
            EXPECT_EQ(ReadInPieces(f.text, utf8, skip, threads, piece), once);
          }
        }
      }
    }
  }
}

// The text is 2000 records of 83 bytes in pieces of 64, so an early stop leaves many pieces unread
// when the destructor runs; with 0 it runs before the first Next. A destructor that waited for the
// remaining results to be taken would hang here rather than fail an expectation.
TEST(ParallelAdiReadTest, TheCallerMayStopAnywhere) {
  std::string many;
  for (int i = 0; i < 2000; ++i) many += Record("JA1AAA");
  for (int stop : {0, 1, 500, 1999}) {
    ParallelAdiRead read(many, true, true, Encoding::kUtf8, 3, 64);
    const MappedRecord* r = nullptr;
    for (int i = 0; i < stop; ++i) ASSERT_EQ(read.Next(&r), kNextRecord);
  }  // the workers stop with the reading
}

// The same files, byte for byte but the file id, and the same report,
// whichever way the file is read.
TEST(ParallelAdiReadTest, AnImportInPiecesWritesTheFilesOfOneThread) {
  testsupport::TempDir dir;
  // Works on its own copy of the bytes. Positions past the end are skipped, so a short or empty
  // text is compared as it stands.
  auto normalized = [](std::string bytes) {
    // The file id (bytes 16 to 23) and the header's CRC over it.
    for (size_t i : {16, 17, 18, 19, 20, 21, 22, 23, 60, 61, 62, 63}) {
      if (i < bytes.size()) bytes[i] = 0;
    }
    return bytes;
  };
  for (const File& f : OddFiles()) {
    SCOPED_TRACE(f.what);
    const std::string in = dir.File("in.adi");
    testsupport::TempDir::Write(in, f.text);
    struct Outcome {
      std::string status, summary, mst, ndx;
      std::vector<std::string> warnings;
      bool operator==(const Outcome&) const = default;
    };
    auto import = [&](int threads, size_t piece, bool strict) {
      ImportOptions options;
      options.replace_existing = true;
      options.read_threads = threads;
      options.read_piece_bytes = piece;
      options.strict = strict;
      // Far above the 40-odd records of a file, so that warnings late in the file are compared
      // too, in their order.
      options.warnings_per_kind = 1000;
      Outcome o;
      options.warn = [&](const std::string& w) { o.warnings.push_back(w); };
      AdifImportResult result;
      const std::string out = dir.File("out.mst");
      // Every run uses the same output names. Without removing both files, a run that fails and
      // writes nothing would be compared by the files of the run before it.
      std::remove(out.c_str());
      std::remove(dir.File("out.ndx").c_str());
      o.status = ImportAdif(in, out, options, &result).ToString();
      o.summary = result.Summary(in);
      o.mst = normalized(testsupport::TempDir::Read(out));
      o.ndx = normalized(testsupport::TempDir::Read(dir.File("out.ndx")));
      return o;
    };
    for (bool strict : {false, true}) {
      // One thread and a piece larger than any of the files, so the text is not divided; the runs
      // below use three threads and small pieces.
      const Outcome once = import(1, size_t{1} << 20, strict);
      for (size_t piece : {size_t{1}, size_t{7}, size_t{100}}) {
        SCOPED_TRACE("piece " + std::to_string(piece) + (strict ? ", strict" : ""));
        EXPECT_EQ(import(3, piece, strict), once);
      }
    }
  }
}

}  // namespace
}  // namespace importer
