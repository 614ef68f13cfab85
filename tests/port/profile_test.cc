// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "port/profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

using testsupport::TempDir;

namespace {

using port::GetPrivateProfileStringA;
using port::WritePrivateProfileStringA;

// Returns the value as a string, cut to 1023 bytes by the buffer. With the default left empty, an
// absent key and an empty value look the same; tests that must tell them apart pass a default of
// their own.
std::string Get(const std::string& file, const char* section, const char* key,
                const char* def = "") {
  char buffer[1024];
  GetPrivateProfileStringA(section, key, def, buffer, sizeof buffer, file.c_str());
  return buffer;
}

// One file text and the single lookup made in it. The name becomes part of the test's name, so it
// holds only letters and digits.
struct ReadCase {
  const char* name;
  const char* text;
  const char* section;
  const char* key;
  const char* expected;  // with the default "DEF"
};

class ProfileReadTest : public testing::TestWithParam<ReadCase> {};

// "DEF" occurs in none of the texts, so getting it back means that the key was not found, while ""
// means that it was found with an empty value.
TEST_P(ProfileReadTest, FindsValueAsWindowsDoes) {
  TempDir dir;
  std::string file = dir.File("p.ini");
  TempDir::Write(file, GetParam().text);
  EXPECT_EQ(Get(file, GetParam().section, GetParam().key, "DEF"), GetParam().expected);
}

// Blanks are trimmed first and a pair of quotes is removed after that, which is how a value keeps
// blanks at its ends: "x y" loses those around it, the quoted " a " keeps its own. The first "="
// ends the key, so "/a=b/c.mst" stays whole as a value.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileReadTest,
    testing::Values(
        ReadCase{"Plain", "[Config]\nCall=JA1ABC\n", "Config", "Call", "JA1ABC"},
        ReadCase{"SectionAndKeyIgnoreCase", "[cOnFiG]\ncall=x\n", "CONFIG", "CaLL", "x"},
        ReadCase{"BlanksAroundNamesAndValue", "  [ Config ]\n\t Call \t=  x y \t\r\n", "Config",
                 "Call", "x y"},
        ReadCase{"QuotesAreRemoved", "[Config]\nCall=\" a \"\n", "Config", "Call", " a "},
        ReadCase{"LoneQuoteStays", "[Config]\nCall=\"a\n", "Config", "Call", "\"a"},
        ReadCase{"EmptyValueIsNotAbsent", "[Config]\nCall=\n", "Config", "Call", ""},
        ReadCase{"KeyOfOtherSection", "[Other]\nCall=x\n[Config]\nMode=CW\n", "Config", "Call",
                 "DEF"},
        ReadCase{"NoSuchSection", "[Other]\nCall=x\n", "Config", "Call", "DEF"},
        ReadCase{"FirstOfTwoKeys", "[Config]\nCall=first\nCall=second\n", "Config", "Call",
                 "first"},
        ReadCase{"CommentIsNoKey", "[Config]\n;Call=z\n", "Config", "Call", "DEF"},
        ReadCase{"CrLfAndNoFinalLineEnd", "[Config]\r\nMode=CW\r\nCall=x", "Config", "Call", "x"},
        ReadCase{"CrAloneEndsLines", "[Other]\rCall=y\r[Config]\rMode=CW\rCall=x\r", "Config",
                 "Call", "x"},
        ReadCase{"CrAloneAfterCrLfLines", "[Config]\r\nMode=CW\rCall=x\r\n", "Config", "Call", "x"},
        ReadCase{"ValueWithEquals", "[Config]\nDataPath=/a=b/c.mst\n", "Config", "DataPath",
                 "/a=b/c.mst"},
        // 表 is 0x95 0x5C: its second byte is a backslash; it passes unchanged.
        ReadCase{"Cp932PassesUnchanged", "[Config]\nDataPath=/\x95\x5C/x.mst\n", "Config",
                 "DataPath", "/\x95\x5C/x.mst"},
        ReadCase{"ByteOrderMarkBeforeSection", "\xEF\xBB\xBF[Config]\nCall=x\n", "Config", "Call",
                 "x"},
        ReadCase{"EmptyFile", "", "Config", "Call", "DEF"}),
    [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

// The file is not written, so each call falls back to the default. Only spaces at its end go; a
// tab there and spaces in front stay, unlike the blanks around a value read from a file.
TEST(ProfileRead, DefaultLosesTrailingSpacesOnly) {
  TempDir dir;
  const std::string file = dir.File("none.ini");
  struct {
    const char* def;
    const char* expected;
  } cases[] = {{"default  ", "default"},
               {"one two  ", "one two"},
               {"  lead", "  lead"},
               {"tab\t", "tab\t"},
               {"   ", ""},
               {"", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.def);
    char buffer[64];
    // The count returned is that of the characters copied, without the ending zero.
    uint32_t n =
        GetPrivateProfileStringA("Config", "Left", c.def, buffer, sizeof buffer, file.c_str());
    EXPECT_EQ(std::string(buffer), c.expected);
    EXPECT_EQ(n, std::string(c.expected).size());
  }
}

TEST(ProfileRead, AbsentFileGivesDefault) {
  TempDir dir;
  EXPECT_EQ(Get(dir.File("none.ini"), "Config", "Left", "100"), "100");
  EXPECT_EQ(Get("", "Config", "Left", "100"), "100");
}

TEST(ProfileRead, ValueIsCutToBufferLessOne) {
  TempDir dir;
  std::string file = dir.File("p.ini");
  std::string long_value(1500, 'a');
  // Marks the last character that fits: 1024 bytes hold indexes 0 to 1022 and the ending zero. A
  // cut one character too early would lose the Z.
  long_value[1022] = 'Z';
  TempDir::Write(file, "[Config]\nDataPath=" + long_value + "\n");
  char buffer[1024];
  uint32_t n = GetPrivateProfileStringA("Config", "DataPath", "", buffer, 1024, file.c_str());
  EXPECT_EQ(n, 1023u);
  EXPECT_EQ(std::string(buffer), long_value.substr(0, 1023));
  // The default is cut the same way.
  n = GetPrivateProfileStringA("Config", "Absent", long_value.c_str(), buffer, 1024, file.c_str());
  EXPECT_EQ(n, 1023u);
  EXPECT_EQ(std::string(buffer).size(), 1023u);
}

// On Linux a folder can be opened for reading and only the read itself fails, so that later
// failure has to lead to the default too.
TEST(ProfileRead, FolderAsFileGivesDefault) {
  TempDir dir;
  EXPECT_EQ(Get(dir.path(), "Config", "Left", "100"), "100");
}

class ProfileWriteTest : public testing::Test {
 protected:
  // Must stay declared before file_, whose initialiser uses it: members are set up in the order of
  // their declaration.
  TempDir dir_;
  // A path only; each test decides whether a file, a link or nothing stands there.
  std::string file_ = dir_.File("pemrick.ini");
};

// With no file to take line ends from, the new one gets LF.
TEST_F(ProfileWriteTest, CreatesFileSectionAndKey) {
  EXPECT_TRUE(WritePrivateProfileStringA("Config", "Call", "JA1ABC", file_.c_str()));
  EXPECT_EQ(TempDir::Read(file_), "[Config]\nCall=JA1ABC\n");
  EXPECT_EQ(Get(file_, "Config", "Call"), "JA1ABC");
}

// "LEFT" finds "left" and replaces its value only, so the file's own spelling stays. The Call in
// [Other] does not count for [Config]: a new line is added after Top=7, before the blank line that
// parts the sections. An unknown section goes to the end of the file.
TEST_F(ProfileWriteTest, KeepsCommentsOtherSectionsAndOrder) {
  TempDir::Write(file_,
                 "; settings\n[Other]\nCall=keep\n\n[config]\nleft=5\n; note\nTop=7\n\n[Last]\n"
                 "x=1\n");
  EXPECT_TRUE(WritePrivateProfileStringA("Config", "LEFT", "-20", file_.c_str()));
  EXPECT_TRUE(WritePrivateProfileStringA("Config", "Call", "JR1XYZ", file_.c_str()));
  EXPECT_TRUE(WritePrivateProfileStringA("New", "k", "v", file_.c_str()));
  EXPECT_EQ(TempDir::Read(file_),
            "; settings\n[Other]\nCall=keep\n\n[config]\nleft=-20\n; note\nTop=7\nCall=JR1XYZ\n\n"
            "[Last]\nx=1\n[New]\nk=v\n");
}

// An empty string is a value like others and leaves "Mode=" in the file; a null pointer is a
// different request, refused in a test below.
TEST_F(ProfileWriteTest, EmptyValueIsWrittenAndReadBackEmpty) {
  TempDir::Write(file_, "[Config]\nMode=CW\n");
  EXPECT_TRUE(WritePrivateProfileStringA("Config", "Mode", "", file_.c_str()));
  EXPECT_TRUE(WritePrivateProfileStringA("Config", "Freq", "", file_.c_str()));
  EXPECT_EQ(TempDir::Read(file_), "[Config]\nMode=\nFreq=\n");
  EXPECT_EQ(Get(file_, "Config", "Mode", "DEF"), "");
}

TEST_F(ProfileWriteTest, KeepsTheFilesLineEnds) {
  // Left replaces a line and Top adds one, so both ways of writing a line have to use the line end
  // found in the file.
  for (const std::string eol : {"\r\n", "\r"}) {
    SCOPED_TRACE(eol == "\r" ? "CR" : "CR LF");
    TempDir::Write(file_, "[Config]" + eol + "Left=1" + eol);
    EXPECT_TRUE(WritePrivateProfileStringA("Config", "Left", "5", file_.c_str()));
    EXPECT_TRUE(WritePrivateProfileStringA("Config", "Top", "2", file_.c_str()));
    EXPECT_EQ(TempDir::Read(file_), "[Config]" + eol + "Left=5" + eol + "Top=2" + eol);
  }
}

// Each text refused here would read back as something else. A line end in the value would start a
// line of its own, making DataPath a key; "Ca=ll" would be split at its "=" into key "Ca" and
// value "ll=x"; a "]" would end the section's name early.
TEST_F(ProfileWriteTest, RefusesWhatWouldChangeTheStructure) {
  const std::string before = "[Config]\nCall=A\n";
  TempDir::Write(file_, before);
  EXPECT_FALSE(WritePrivateProfileStringA("Config", "Call", "A\nDataPath=/x", file_.c_str()));
  EXPECT_FALSE(WritePrivateProfileStringA("Config", "Call", "A\rB", file_.c_str()));
  EXPECT_FALSE(WritePrivateProfileStringA("Config", "Ca=ll", "x", file_.c_str()));
  EXPECT_FALSE(WritePrivateProfileStringA("Con]fig", "Call", "x", file_.c_str()));
  // A key whose line would read as a section's, also behind an editor's
  // byte-order mark.
  EXPECT_FALSE(WritePrivateProfileStringA("Config", "[Other]", "x", file_.c_str()));
  EXPECT_FALSE(WritePrivateProfileStringA("Config", "\xEF\xBB\xBF[Other]", "x", file_.c_str()));
  // The Windows forms that remove a key or a section.
  EXPECT_FALSE(WritePrivateProfileStringA("Config", "Call", nullptr, file_.c_str()));
  EXPECT_FALSE(WritePrivateProfileStringA("Config", nullptr, nullptr, file_.c_str()));
  // Compared once after all the refusals: none of them may have touched a byte.
  EXPECT_EQ(TempDir::Read(file_), before);
}

TEST_F(ProfileWriteTest, ReplacesFileWholeAndLeavesNothingBeside) {
  TempDir::Write(file_, "[Config]\nLeft=1\n");
  // The rewritten file is a new one and would otherwise get a mode from the process's defaults;
  // 0640 has to be carried over from the old file.
  chmod(file_.c_str(), 0640);
  struct stat before, after;
  ASSERT_EQ(stat(file_.c_str(), &before), 0);
  EXPECT_TRUE(WritePrivateProfileStringA("Config", "Left", "2", file_.c_str()));
  ASSERT_EQ(stat(file_.c_str(), &after), 0);
  // Both files exist until the rename, so the new one cannot have been given the old one's inode
  // number.
  EXPECT_NE(before.st_ino, after.st_ino);  // a new file renamed over the old one
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  int entries = 0;
  // A temporary file left behind would show up as a second entry.
  for (const auto& e : std::filesystem::directory_iterator(dir_.path())) {
    ++entries;
    EXPECT_EQ(e.path().filename(), "pemrick.ini");
  }
  EXPECT_EQ(entries, 1);
}

// A rename onto the link's own path would put a plain file in place of the link and leave the
// target with Left=1, so the link has to be followed before the new file is put in place.
TEST_F(ProfileWriteTest, ThroughSymbolicLinkRewritesTarget) {
  std::string target = dir_.File("real.ini");
  TempDir::Write(target, "[Config]\nLeft=1\n");
  ASSERT_EQ(symlink(target.c_str(), file_.c_str()), 0);
  EXPECT_TRUE(WritePrivateProfileStringA("Config", "Left", "2", file_.c_str()));
  EXPECT_TRUE(std::filesystem::is_symlink(file_));
  EXPECT_EQ(TempDir::Read(target), "[Config]\nLeft=2\n");
}

TEST_F(ProfileWriteTest, UnwritablePlacesFailQuietly) {
  // A folder that is missing, one where no file can be made even by root, and
  // a file marked read-only.
  EXPECT_FALSE(WritePrivateProfileStringA("Config", "Left", "1", dir_.File("no/p.ini").c_str()));
  EXPECT_FALSE(WritePrivateProfileStringA("Config", "Left", "1", "/proc/pemrick-test.ini"));
  TempDir::Write(file_, "[Config]\nLeft=1\n");
  // Renaming over a file needs write permission on its folder, not on the file, and root passes
  // permission checks anyway. The refusal therefore depends on the writer looking at the file's
  // mode itself.
  chmod(file_.c_str(), 0444);
  EXPECT_FALSE(WritePrivateProfileStringA("Config", "Left", "2", file_.c_str()));
  EXPECT_EQ(TempDir::Read(file_), "[Config]\nLeft=1\n");
  // A folder and an empty name are refused for writing, where reading them gives the default.
  EXPECT_FALSE(WritePrivateProfileStringA("Config", "Left", "2", dir_.path().c_str()));
  EXPECT_FALSE(WritePrivateProfileStringA("Config", "Left", "2", ""));
}

}  // namespace
