// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// An ADIF export that grew, imported into its copy again: by its added
// records alone where only records were added behind those imported before,
// otherwise whole; either way the copy holds what a full import of the
// grown export writes (the same data file and index, bar the file id).
#include "import/append_import.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/import_service.h"
#include "tests/support/temp_dir.h"
#include "zarnel50.h"

namespace importer {
namespace {

using testsupport::TempDir;

// One record; names in Japanese, so that the file is UTF-8 beyond ASCII.
std::string Record(int i, const std::string& call = "") {
  std::string c = call.empty() ? "JA" + std::to_string(1 + i % 9) + "A" +
                                     std::string(1, static_cast<char>('A' + i % 26))
                               : call;
  std::string name = "名前" + std::to_string(i);
  return "<CALL:" + std::to_string(c.size()) + ">" + c + " <QSO_DATE:8>20240101 <TIME_ON:4>1200" +
         " <BAND:3>20m <MODE:3>SSB <SUBMODE:3>USB <NAME:" + std::to_string(name.size()) + ">" +
         name + " <EOR>\n";
}

std::string Records(int from, int to) {
  std::string s;
  for (int i = from; i < to; ++i) s += Record(i);
  return s;
}

const std::string kHeader = "Logger export\n<ADIF_VER:5>3.1.4 <EOH>\n";

class AppendImportTest : public testing::Test {
 protected:
  ImportOutcome Import(const std::string& data) {
    ImportRequest r;
    r.export_path = dir_.File("log.adi");
    r.data_folder = dir_.File(data);
    return ImportExport(r);
  }
  // The copy in `data` equals a fresh full import of the export as it is.
  void ExpectAsFullImport(const ImportOutcome& o) {
    ImportOutcome full = Import("full" + std::to_string(++fulls_));
    ASSERT_EQ(full.state, ImportState::kImported);
    ASSERT_FALSE(full.appended);
    const std::string pairs[2][2] = {
        {o.library_path, full.library_path},
        {zarnel50::LogIndexPath(o.library_path), zarnel50::LogIndexPath(full.library_path)}};
    for (const auto& pair : pairs) {
      const std::string a = TempDir::Read(pair[0]), b = TempDir::Read(pair[1]);
      ASSERT_GT(a.size(), 64u);
      EXPECT_EQ(a.size(), b.size()) << pair[0];
      // Past the header (the file ids differ) every byte is the same.
      EXPECT_TRUE(a.compare(64, std::string::npos, b, 64, std::string::npos) == 0) << pair[0];
    }
  }

  TempDir dir_;
  int fulls_ = 0;
};

int32_t RecordsIn(const std::string& mst) {
  LogBlock log{};
  if (ZarnelOpen(0, &log, mst.c_str(), 0) != 0) return -1;
  const int32_t n = log.RecordCount;
  ZarnelClose(&log, 0);
  return n;
}

TEST_F(AppendImportTest, AddedRecordsAloneAreReadAndJoinedToTheCopy) {
  TempDir::Write(dir_.File("log.adi"), kHeader + Records(0, 300));
  ImportOutcome first = Import("data");
  ASSERT_EQ(first.state, ImportState::kImported);
  EXPECT_FALSE(first.appended);

  // The logger appends contacts one at a time, the last one without a
  // call sign: each import reads only what was added.
  std::string text = kHeader + Records(0, 300);
  for (int step = 0; step < 3; ++step) {
    text += step < 2 ? Record(300 + step) : "<QSO_DATE:8>20240101 <MODE:2>CW <EOR>\n";
    TempDir::Write(dir_.File("log.adi"), text);
    ImportOutcome o = Import("data");
    ASSERT_EQ(o.state, ImportState::kImported) << o.error;
    EXPECT_TRUE(o.appended) << step;
    EXPECT_EQ(o.counts.read, 1) << step;
    EXPECT_EQ(o.counts.imported, step < 2 ? 1 : 0);
    EXPECT_EQ(RecordsIn(o.library_path), 301 + std::min(step, 1));
    if (step == 2) {
      // Numbered and placed in the whole file.
      ASSERT_EQ(o.warnings.size(), 1u);
      EXPECT_NE(o.warnings[0].find(":305: record 303"), std::string::npos) << o.warnings[0];
      EXPECT_EQ(o.message.rfind(AppendedNote(302), 0), 0u) << o.message;
      EXPECT_NE(o.summary.find("302 records read before, then 1 records read, 0 imported"),
                std::string::npos)
          << o.summary;
    }
    ExpectAsFullImport(o);
  }
}

TEST_F(AppendImportTest, AnyOtherChangeImportsTheExportWhole) {
  struct Case {
    const char* what;
    std::string before, after;
  };
  const std::string base = kHeader + Records(0, 200);
  std::string changed = base + Record(200);
  changed[changed.find("名前7")] = 'X';  // a byte of an old record, not only added ones
  const std::vector<Case> cases = {
      {"a record changed before the added one", base, changed},
      {"the last record was unfinished", base + "<CALL:5>JA1ZZ <MODE:2>CW",
       base + "<CALL:5>JA1ZZ <MODE:2>CW <EOR>\n" + Record(201)},
      {"the added bytes are not UTF-8", base, base + "<CALL:5>JA1ZZ <NAME:2>\x96\xbc <EOR>\n"},
      {"cut short", base, kHeader + Records(0, 150)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir::Write(dir_.File("log.adi"), c.before);
    ASSERT_EQ(Import("data").state, ImportState::kImported);
    TempDir::Write(dir_.File("log.adi"), c.after);
    ImportOutcome o = Import("data");
    ASSERT_EQ(o.state, ImportState::kImported) << o.error;
    EXPECT_FALSE(o.appended);
    ExpectAsFullImport(o);
  }
}

TEST_F(AppendImportTest, ACopyMadeByAnotherImportIsNotAppendedTo) {
  TempDir::Write(dir_.File("log.adi"), kHeader + Records(0, 100));
  ImportOutcome first = Import("data");
  ASSERT_EQ(first.state, ImportState::kImported);
  // Another copy put in its place (as a program of an older version would).
  TempDir::Write(dir_.File("other.adi"), kHeader + Records(500, 520));
  ImportRequest r;
  r.export_path = dir_.File("other.adi");
  r.data_folder = dir_.File("other");
  ImportOutcome other = ImportExport(r);
  ASSERT_EQ(other.state, ImportState::kImported);
  ASSERT_EQ(std::rename(other.library_path.c_str(), first.library_path.c_str()), 0);
  ASSERT_EQ(std::rename(zarnel50::LogIndexPath(other.library_path).c_str(),
                        zarnel50::LogIndexPath(first.library_path).c_str()),
            0);
  TempDir::Write(dir_.File("log.adi"), kHeader + Records(0, 101));
  ImportOutcome o = Import("data");
  ASSERT_EQ(o.state, ImportState::kImported);
  EXPECT_FALSE(o.appended);
  EXPECT_EQ(RecordsIn(o.library_path), 101);
  ExpectAsFullImport(o);
}

TEST(ContentCheckTest, ThePrefixCheckIsTheCheckOfThePrefixAlone) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += static_cast<char>('a' + i * 7 % 26);
  for (size_t mark : {0, 1, 7, 8, 31, 32, 33, 64, 299, 300}) {
    uint64_t at_mark = 0;
    const uint64_t whole = ContentCheck(text, mark, &at_mark);
    EXPECT_EQ(at_mark, ContentCheck(text.substr(0, mark), 0, nullptr)) << mark;
    EXPECT_EQ(whole, ContentCheck(text, 0, nullptr)) << mark;
  }
  // Each byte, and the length, counts.
  const uint64_t whole = ContentCheck(text, 0, nullptr);
  for (size_t i : {0, 8, 31, 32, 299}) {
    std::string other = text;
    other[i] ^= 1;
    EXPECT_NE(ContentCheck(other, 0, nullptr), whole) << i;
  }
  EXPECT_NE(ContentCheck(text + std::string(1, '\0'), 0, nullptr), whole);
}

}  // namespace
}  // namespace importer
