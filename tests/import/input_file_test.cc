// An export cut short beneath an import (a logger writing it afresh): the
// mapping reads zeros instead of faulting, and the import fails with
// nothing written.
#include "import/input_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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
  EXPECT_FALSE(input.damaged());

  ASSERT_EQ(truncate(path.c_str(), 4096), 0);
  // Past the new end: a zero, not SIGBUS.
  EXPECT_EQ(input.text()[(size_t{2} << 20) + 5], '\0');
  EXPECT_TRUE(input.damaged());
  EXPECT_NE(input.DamagedStatus().message().find("cut short"), std::string::npos);
}

TEST(InputFileTest, EmptyAndMissingFiles) {
  TempDir dir;
  InputFile input;
  WriteFile(dir.File("empty.adi"), "");
  ASSERT_TRUE(input.Open(dir.File("empty.adi")).ok());
  EXPECT_TRUE(input.text().empty());
  EXPECT_FALSE(input.damaged());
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

class ImportCutShortTest : public testing::TestWithParam<CutCase> {};

TEST_P(ImportCutShortTest, FailsAndWritesNothing) {
  TempDir dir;
  const std::string in = dir.File("export");
  const std::string out = dir.File("out/log.mst");
  ASSERT_EQ(mkdir(dir.File("out").c_str(), 0700), 0);
  WriteFile(in, GetParam().text());
  ImportOptions options;
  bool cut = false;
  options.progress = [&](const ImportProgress&) {
    if (!cut) cut = truncate(in.c_str(), 100) == 0;
  };
  zarnel50::Status s = GetParam().import(in, out, options);
  ASSERT_TRUE(cut);
  EXPECT_FALSE(s.ok());
  EXPECT_NE(s.message().find("cut short"), std::string::npos) << s.message();
  EXPECT_TRUE(testsupport::FolderNames(dir.File("out")).empty());

  // The same file, whole again, imports.
  WriteFile(in, GetParam().text());
  options.progress = nullptr;
  EXPECT_TRUE(GetParam().import(in, out, options).ok());
}

INSTANTIATE_TEST_SUITE_P(Importers, ImportCutShortTest, testing::ValuesIn(kCutCases),
                         [](const testing::TestParamInfo<CutCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace importer
