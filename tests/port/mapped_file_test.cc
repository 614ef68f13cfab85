// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "port/mapped_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "tests/support/temp_dir.h"

using testsupport::TempDir;

namespace {

std::string Bytes(const port::MappedFile& file) {
  return {reinterpret_cast<const char*>(file.data()), file.size()};
}

// A mapping whose pages were given back reads its file's bytes again; cut
// short beneath it afterwards, it reads zeros and says it is damaged, as a
// mapping whose pages were never given back does.
TEST(MappedFileTest, PagesGivenBackReadTheFileAgain) {
  TempDir dir;
  const std::string path = dir.File("text");
  std::string bytes;
  for (int i = 0; bytes.size() < 3 * 4096 + 100; ++i)
    bytes += "<CALL:6>JA1ABC " + std::to_string(i);
  TempDir::Write(path, bytes);
  for (bool populate : {false, true}) {
    SCOPED_TRACE(populate);
    port::MappedFile file;
    ASSERT_TRUE(file.Open(path, populate));
    EXPECT_EQ(Bytes(file), bytes);
    file.DropPages();
    EXPECT_EQ(Bytes(file), bytes);
    EXPECT_FALSE(file.damaged());
    file.DropPages();
    ASSERT_EQ(::truncate(path.c_str(), 100), 0);
    EXPECT_EQ(Bytes(file).substr(3 * 4096), std::string(file.size() - 3 * 4096, '\0'));
    EXPECT_TRUE(file.damaged());
    TempDir::Write(path, bytes);
  }
}

}  // namespace
