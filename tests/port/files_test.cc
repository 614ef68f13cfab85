// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "port/files.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_dir.h"

using testsupport::TempDir;

namespace {

// The name becomes part of the test's name, so it must be unique in its table and hold only
// letters and digits.
struct PathCase {
  const char* name;
  const char* path;
  const char* directory;
  const char* file_name;
};

class DirectoryPartTest : public testing::TestWithParam<PathCase> {};

TEST_P(DirectoryPartTest, FolderWithoutTrailingSlashExceptRoot) {
  EXPECT_EQ(port::DirectoryPart(GetParam().path), GetParam().directory);
  EXPECT_EQ(port::FileNamePart(GetParam().path), GetParam().file_name);
}

// The split falls at the last slash. One slash before the name is dropped, "a/b" giving "a", but
// the root keeps its slash and a doubled one stays whole: "/a//b" gives "/a//" and "b".
INSTANTIATE_TEST_SUITE_P(
    Cases, DirectoryPartTest,
    testing::Values(
        PathCase{"InFolder", "/home/op/zarnel/UserList.usr", "/home/op/zarnel", "UserList.usr"},
        PathCase{"InRoot", "/UserList.usr", "/", "UserList.usr"},
        PathCase{"NameOnly", "UserList.usr", "", "UserList.usr"}, PathCase{"Empty", "", "", ""},
        PathCase{"Relative", "a/b", "a", "b"}, PathCase{"DoubleSlash", "/a//b", "/a//", "b"},
        PathCase{"TrailingSlash", "/a/", "/a", ""},
        // ソ is 0x83 0x5C, 表 0x95 0x5C: no separators.
        PathCase{"Cp932TrailBytes", "/\x83\x5C/\x95\x5C.mst", "/\x83\x5C", "\x95\x5C.mst"}),
    [](const testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

struct ExtCase {
  const char* name;
  const char* path;
  const char* ext;
  const char* expected;
};

class ChangeFileExtTest : public testing::TestWithParam<ExtCase> {};

// A dot counts only after the last slash: "/d.x/UserList" gains ".udx" at its end, while
// "/d/a.b.usr" loses only ".usr". The new extension brings its own dot.
TEST_P(ChangeFileExtTest, ReplacesLastExtensionOfLastPart) {
  EXPECT_EQ(port::ChangeFileExt(GetParam().path, GetParam().ext), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeFileExtTest,
    testing::Values(
        ExtCase{"NoExtension", "/opt/pemrick/pemrick", ".ini", "/opt/pemrick/pemrick.ini"},
        ExtCase{"Exe", "/opt/pemrick/pemrick.exe", ".html", "/opt/pemrick/pemrick.html"},
        ExtCase{"Usr", "/d/UserList.usr", ".udx", "/d/UserList.udx"},
        ExtCase{"DotInFolder", "/d.x/UserList", ".udx", "/d.x/UserList.udx"},
        ExtCase{"TwoDots", "/d/a.b.usr", ".udx", "/d/a.b.udx"}),
    [](const testing::TestParamInfo<ExtCase>& info) { return std::string(info.param.name); });

TEST(Files, ExistsAndDelete) {
  TempDir dir;
  std::string file = dir.File("UserList.udx");
  // File() only names a path; nothing is there until Write.
  EXPECT_FALSE(port::FileExists(file));
  TempDir::Write(file, "x");
  EXPECT_TRUE(port::FileExists(file));
  EXPECT_TRUE(port::DeleteFile(file));
  EXPECT_FALSE(port::FileExists(file));
  // The second deletion finds nothing and says so.
  EXPECT_FALSE(port::DeleteFile(file));
  EXPECT_FALSE(port::FileExists(""));
}

TEST(Files, Cp932NamesReachUtf8FileSystem) {
  TempDir dir;
  // ログ in CP932 is 0x83 0x8D 0x83 0x4F; on disk it is UTF-8.
  TempDir::Write(dir.File("\xE3\x83\xAD\xE3\x82\xB0.mst"), "x");
  // Asked with the CP932 bytes although the folder entry is UTF-8, so the name has to be converted
  // before the lookup.
  EXPECT_TRUE(port::FileExists(dir.path() + "/\x83\x8D\x83\x4F.mst"));
  std::string back;
  // The way back: a UTF-8 path becomes its CP932 form, the six bytes of the name turning into
  // four, with the slash kept.
  EXPECT_TRUE(port::ProgramPath("/\xE3\x83\xAD\xE3\x82\xB0", &back));
  EXPECT_EQ(back, "/\x83\x8D\x83\x4F");
}

// A name that comes in the file system's own encoding (a settings file
// edited as UTF-8) is found as the bytes given, as the library finds it.
TEST(Files, NamesInTheFileSystemsOwnEncodingAreFoundToo) {
  TempDir dir;
  const std::string utf8 = dir.File("\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF.udx");  // データ
  TempDir::Write(utf8, "x");
  EXPECT_TRUE(port::FileExists(utf8));
  // Deletion has to accept the same forms of a name as FileExists, or a file could be seen but not
  // removed.
  EXPECT_TRUE(port::DeleteFile(utf8));
  EXPECT_FALSE(port::FileExists(utf8));
  EXPECT_FALSE(port::DeleteFile(utf8));
}

}  // namespace
