// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// An export cut short or written again beneath an import (a logger saving
// it afresh): the mapping reads zeros instead of faulting, and the import
// fails with nothing written.
#include "import/input_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "import/adif_import.h"
#include "import/log_csv_import.h"
#include "tests/support/temp_dir.h"

namespace importer {
namespace {

using testsupport::TempDir;

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

TEST(InputFileTest, ReadsZerosAndIsDamagedOnceCutShort) {
  TempDir dir;
  const std::string path = dir.File("export.adi");
  WriteFile(path, std::string(3 << 20, 'x'));  // several pages
  InputFile input;
  ASSERT_TRUE(input.Open(path).ok());
  ASSERT_EQ(input.text().size(), size_t{3} << 20);
  EXPECT_EQ(input.text()[100], 'x');
  EXPECT_TRUE(input.CheckRead().ok());

  ASSERT_EQ(truncate(path.c_str(), 4096), 0);
  // Past the new end: a zero, not SIGBUS.
  EXPECT_EQ(input.text()[(size_t{2} << 20) + 5], '\0');
  EXPECT_NE(input.CheckRead().message().find("cut short"), std::string::npos);
}

TEST(InputFileTest, EmptyAndMissingFiles) {
  TempDir dir;
  InputFile input;
  WriteFile(dir.File("empty.adi"), "");
  ASSERT_TRUE(input.Open(dir.File("empty.adi")).ok());
  EXPECT_TRUE(input.text().empty());
  EXPECT_TRUE(input.CheckRead().ok());
  EXPECT_FALSE(input.Open(dir.File("missing.adi")).ok());
  EXPECT_FALSE(input.Open(dir.path()).ok());  // a folder
}

// Records enough for several progress reports; the export is cut at the
// first, while the importer is reading it.
struct CutCase {
  const char* name;
  std::string (*text)();
  std::function<zarnel50::Status(const std::string&, const std::string&, const ImportOptions&)>
      import;
};

std::string Adif() {
  std::string s = "<ADIF_VER:5>3.1.4<EOH>\n";
  for (int i = 0; i < 3 * kProgressEvery; ++i) {
    s += "<CALL:6>JA1A" + std::to_string(10 + i % 90) + "<FREQ:1>7<MODE:2>CW<EOR>\n";
  }
  return s;
}

std::string LogCsv() {
  std::string s;
  for (int i = 0; i < 3 * kProgressEvery; ++i) {
    s += "JA1A" + std::to_string(10 + i % 90) + "\t26/01/02\t12:00\t599\t599\t7\tCW\n";
  }
  return s;
}

const CutCase kCutCases[] = {
    {"Adif", Adif,
     [](const std::string& in, const std::string& out, const ImportOptions& o) {
       AdifImportResult r;
       return ImportAdif(in, out, o, &r);
     }},
    {"LogCsv", LogCsv,
     [](const std::string& in, const std::string& out, const ImportOptions& o) {
       LogCsvImportResult r;
       return ImportLogCsv(in, out, o, &r);
     }},
};

// What another program does to the export at the first progress report:
// cut it short, or write it again in place with other calls, at the same
// size.  Either way the import fails, saying which, and writes nothing.
struct Change {
  const char* what;
  const char* said;  // null: the import goes on (the text read was one file's)
  bool (*make)(const std::string& path, const std::string& text);
};
const Change kChanges[] = {
    {"cut short", "cut short",
     [](const std::string& path, const std::string&) { return truncate(path.c_str(), 100) == 0; }},
    // Over its bytes, never shorter meanwhile (a write that empties the
    // file first may also be caught as cut short).
    {"written again", "changed",
     [](const std::string& path, const std::string& text) {
       std::string other = text;
       for (size_t at = other.find("JA1A"); at != std::string::npos; at = other.find("JA1A", at))
         other[at + 2] = '2';
       const int fd = open(path.c_str(), O_WRONLY);
       const bool written = fd >= 0 && pwrite(fd, other.data(), other.size(), 0) ==
                                           static_cast<ssize_t>(other.size());
       return close(fd) == 0 && written;
     }},
    // Saved afresh beside it and renamed over it, as many loggers save: the
    // file being read is no longer the name's, but it is read whole.
    {"saved beside it and renamed over it", nullptr,
     [](const std::string& path, const std::string& text) {
       WriteFile(path + ".new", text);
       return std::rename((path + ".new").c_str(), path.c_str()) == 0;
     }},
};

class ImportCutShortTest : public testing::TestWithParam<CutCase> {};

TEST_P(ImportCutShortTest, FailsAndWritesNothing) {
  TempDir dir;
  const std::string in = dir.File("export");
  const std::string out = dir.File("out/log.mst");
  ASSERT_EQ(mkdir(dir.File("out").c_str(), 0700), 0);
  const std::string text = GetParam().text();
  for (const Change& change : kChanges) {
    SCOPED_TRACE(change.what);
    WriteFile(in, text);
    // Saved a while ago, as an export usually is (the clock of a file's
    // times may not move between two writes close together).
    const struct timeval earlier[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimes(in.c_str(), earlier), 0);
    ImportOptions options;
    bool changed = false;
    options.progress = [&](const ImportProgress&) {
      if (!changed) changed = change.make(in, text);
    };
    zarnel50::Status s = GetParam().import(in, out, options);
    ASSERT_TRUE(changed);
    if (change.said == nullptr) {
      EXPECT_TRUE(s.ok()) << s.message();
      for (const std::string& f : testsupport::FolderNames(dir.File("out")))
        std::remove(dir.File("out/" + f).c_str());
      continue;
    }
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.message().find(change.said), std::string::npos) << s.message();
    EXPECT_TRUE(testsupport::FolderNames(dir.File("out")).empty());
  }

  // The same file, whole again, imports.
  WriteFile(in, text);
  EXPECT_TRUE(GetParam().import(in, out, ImportOptions()).ok());
}

INSTANTIATE_TEST_SUITE_P(Importers, ImportCutShortTest, testing::ValuesIn(kCutCases),
                         [](const testing::TestParamInfo<CutCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace importer
