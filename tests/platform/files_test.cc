/*
 * Checks the path functions of the port namespace, partly as plain string work and partly against
 * real files. Two tables drive the folder-part and extension cases, which need nothing on disk.
 * The other tests make a fresh folder each and compare what the functions report with the files in
 * it. Names go in as CP932 bytes while the disk holds UTF-8, so both directions of that conversion
 * are covered.
 */
#include "platform/port/files.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

using testsupport::TempDir;

namespace {

struct PathCase {
  const char* path;
  const char* directory;
};

class DirectoryPartTest : public testing::TestWithParam<PathCase> {};

TEST_P(DirectoryPartTest, FolderWithoutTrailingSlashExceptRoot) {
  EXPECT_EQ(port::DirectoryPart(GetParam().path), GetParam().directory);
}

// A slash that follows another slash is kept: "/a//b" gives "/a//", while "/a/" loses its single
// slash and gives "/a". A bare name gives an empty folder, not ".".
INSTANTIATE_TEST_SUITE_P(
    Cases, DirectoryPartTest,
    testing::Values(PathCase{"/home/op/zarnel/UserList.usr", "/home/op/zarnel"},
                    PathCase{"/UserList.usr", "/"}, PathCase{"UserList.usr", ""}, PathCase{"", ""},
                    PathCase{"a/b", "a"}, PathCase{"/a//b", "/a//"}, PathCase{"/a/", "/a"},
                    // ソ is 0x83 0x5C, 表 0x95 0x5C: no separators.
                    PathCase{"/\x83\x5C/\x95\x5C.mst", "/\x83\x5C"}));

struct ExtCase {
  const char* path;
  const char* ext;
  const char* expected;
};

class ChangeFileExtTest : public testing::TestWithParam<ExtCase> {};

TEST_P(ChangeFileExtTest, ReplacesLastExtensionOfLastPart) {
  EXPECT_EQ(port::ChangeFileExt(GetParam().path, GetParam().ext), GetParam().expected);
}

// In "/d.x/UserList" the dot belongs to the folder, so ".udx" is appended, and "a.b.usr" loses
// just ".usr".
INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeFileExtTest,
    testing::Values(ExtCase{"/opt/pemrick/pemrick", ".ini", "/opt/pemrick/pemrick.ini"},
                    ExtCase{"/opt/pemrick/pemrick.exe", ".html", "/opt/pemrick/pemrick.html"},
                    ExtCase{"/d/UserList.usr", ".udx", "/d/UserList.udx"},
                    ExtCase{"/d.x/UserList", ".udx", "/d.x/UserList.udx"},
                    ExtCase{"/d/a.b.usr", ".udx", "/d/a.b.udx"}));

TEST(Files, ExistsAndDelete) {
  TempDir dir;
  std::string file = dir.File("UserList.udx");
  EXPECT_FALSE(port::FileExists(file));
  TempDir::Write(file, "x");
  EXPECT_TRUE(port::FileExists(file));
  EXPECT_TRUE(port::DeleteFile(file));
  EXPECT_FALSE(port::FileExists(file));
  // Deleting reports whether a file was removed, so the second call on the same name fails.
  EXPECT_FALSE(port::DeleteFile(file));
  EXPECT_FALSE(port::FileExists(""));
}

TEST(Files, Cp932NamesReachUtf8FileSystem) {
  TempDir dir;
  // ログ in CP932 is 0x83 0x8D 0x83 0x4F; on disk it is UTF-8.
  TempDir::Write(dir.File("\xE3\x83\xAD\xE3\x82\xB0.mst"), "x");
  EXPECT_TRUE(port::FileExists(dir.path() + "/\x83\x8D\x83\x4F.mst"));
  std::string back;
  // The other direction: a UTF-8 path goes in and its CP932 form comes back through the pointer.
  EXPECT_TRUE(port::ProgramPath("/\xE3\x83\xAD\xE3\x82\xB0", &back));
  EXPECT_EQ(back, "/\x83\x8D\x83\x4F");
}

}  // namespace
