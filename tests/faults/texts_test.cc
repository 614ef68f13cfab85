// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// Texts from other programs: call signs and names at and past every width
// the files and blocks give them, and bytes that are not valid CP932 (a lead
// byte without its second byte, bytes no character starts with, control
// characters), written by our writer or forged into the file after it.
// Every field stays within its width, ends where it must, is counted and
// listed by the same bytes, and turns into valid text for the screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "award/certificate_text.h"
#include "logaccess/qso_field_text.h"
#include "port/cp932.h"
#include "query/questions.h"
#include "tests/support/zn_test_support.h"
#include "zarnel50.h"
#include "zarnel50/src/check_table.h"

namespace {

using zntest::Contact;
using zntest::User;

const std::string kDbcs = "\x8e\x52";  // 山, two bytes

std::string Ascii(size_t n) { return std::string("JA1ABCDEFGHIJKLMNOPQRSTUVWXYZ").substr(0, n); }

// The longest prefix of at most n bytes that splits no character.
std::string Cut(const std::string& s, size_t n) {
  return s.substr(0, port::Cp932PrefixLength(s, n));
}

std::string Field(const char* f, size_t width) { return std::string(f, strnlen(f, width)); }

struct Counts {
  int32_t station, contacts, listed;
};

// Both awards and the list, by the walk: what each of them reads of a text.
Counts CountAll(zntest::OpenedFiles* files) {
  Conditions none;
  RecordTable table;
  std::unique_ptr<LogQuestions> walk = WalkQuestions(files->users(), files->log());
  return {walk->CountAward(AwardKind::kStation, none, nullptr),
          walk->CountAward(AwardKind::kContact, none, nullptr),
          walk->ScanLog(none, nullptr, &table)};
}

// Call signs around each width: 6 (the key the program compares), 7 (the
// user block's call field), 8 (the user index key), 19 (the log index
// key), 20 and 21 (the log's call field and its end), with a double-byte
// character straddling each of them.
std::vector<std::string> EdgeCalls() {
  std::vector<std::string> calls;
  for (size_t n : {1, 5, 6, 7, 8, 9, 18, 19, 20, 21, 22, 30}) calls.push_back(Ascii(n));
  for (size_t at : {5, 6, 7, 18, 19, 20}) calls.push_back(Ascii(at) + kDbcs + "Z");
  return calls;
}

TEST(FieldWidthTest, CallSignsAtAndPastEveryWidth) {
  for (const std::string& call : EdgeCalls()) {
    SCOPED_TRACE("call of " + std::to_string(call.size()) + " bytes: " + call);
    zntest::TempDir dir;
    // The user listed under the call, worked twice under it; a second
    // user whose call differs only after 6 characters shares the count.
    auto files = zntest::MakeFiles(dir, {{call, "name"}},
                                   {Contact(call, "7.05", "CW"), Contact(call, "14.1", "SSB")});
    LogBlock* log = files->log();
    UserListBlock* users = files->users();
    ASSERT_EQ(int32_t{log->RecordCount}, 2);
    ASSERT_EQ(int32_t{users->UserCount}, 1);

    auto view = std::make_unique<QsoView>();
    ASSERT_EQ(ZNW_readv(log, 1, view.get()), 0);
    // The log keeps 20 bytes at most, at a character boundary.
    EXPECT_EQ(Field(view->Call, sizeof view->Call), Cut(call, 20));
    EXPECT_EQ(QsoFieldText(*view, 1), Cut(call, 20));
    ASSERT_EQ(ZNW_read(log, 2, ZN_READ_MODE), 0);
    EXPECT_EQ(std::string(log->ReadCall), Cut(call, 20));
    // The user block gets the call's first 7 bytes, as they stand.
    ASSERT_EQ(User_Read(ZN_USER_READ_MODE, 1, users), 0);
    EXPECT_EQ(Field(users->UserCall, 7), call.substr(0, 7));
    EXPECT_EQ(User_Seek(users, call.c_str()), 1);
    // The program compares 6 characters: the user is worked, twice.
    Counts c = CountAll(files.get());
    EXPECT_EQ(c.station, 1);
    EXPECT_EQ(c.contacts, 2);
    EXPECT_EQ(c.listed, 2);
  }
}

TEST(FieldWidthTest, NamesAtAndPastTheirWidth) {
  // The user block's name field is 13 bytes; the certificate shows the name
  // with " 様" behind it.
  const std::string sama = " \x97\x6c";                                   // " 様"
  const std::string six = kDbcs + kDbcs + kDbcs + kDbcs + kDbcs + kDbcs;  // 12 bytes
  struct Case {
    std::string name, field;
  } cases[] = {
      {"", ""},
      {std::string(12, 'n'), std::string(12, 'n')},
      {std::string(13, 'n'), std::string(13, 'n')},
      {std::string(14, 'n'), std::string(13, 'n')},
      {std::string(12, 'n') + kDbcs, std::string(12, 'n')},  // 山 would be split
      {"n" + six, "n" + six},                                // 13 bytes exactly
      {six + kDbcs, six},                                    // 14 bytes: 6 characters
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("name of " + std::to_string(c.name.size()) + " bytes");
    zntest::TempDir dir;
    auto files = zntest::MakeFiles(dir, {{"JA1ABC", c.name}}, {Contact("JA1ABC", "7", "CW")});
    UserListBlock* users = files->users();
    ASSERT_EQ(User_Seek(users, "JA1ABC"), 1);
    EXPECT_EQ(Field(users->UserName, 13), c.field);
    std::string shown = NameText(std::string_view(users->UserName, 13));
    EXPECT_EQ(shown, c.field + sama);
    EXPECT_TRUE(port::IsValidCp932(shown));
  }
}

// Bytes that make no CP932 character, as another program might leave them.
const std::vector<std::string>& BadTexts() {
  static const std::vector<std::string> texts = {
      "JA1\x81",         // a lead byte at the end
      "\x81 JA1",        // a lead byte before a blank
      "JA\x80\xA0\xFD",  // bytes no character starts with
      "\xFF\xFE\xFF",    // likewise, as a UTF-16 mark would begin
      "JA1\x1b[2J",      // a control sequence
      "\x82\xa0\x82",    // a whole character, then half of one
  };
  return texts;
}

TEST(InvalidTextTest, WrittenByTheWriterEveryFieldReadsAndCounts) {
  for (const std::string& bad : BadTexts()) {
    SCOPED_TRACE(bad);
    zntest::TempDir dir;
    Contact c(bad, bad, bad);
    c.date = c.time = c.code = c.grid_loc = c.qsl = c.his = c.my = bad;
    c.name = c.qth = c.remarks1 = c.remarks2 = bad;
    auto files = zntest::MakeFiles(dir, {{bad, bad}}, {c});
    ASSERT_EQ(int32_t{files->log()->RecordCount}, 1);
    auto view = std::make_unique<QsoView>();
    ASSERT_EQ(ZNW_readv(files->log(), 1, view.get()), 0);
    for (int f = 1; f <= 15; ++f) {
      std::string text = QsoFieldText(*view, f);
      // What the grid draws is valid text, whatever the bytes.
      EXPECT_TRUE(port::IsValidUtf8(port::Cp932ToUtf8(text))) << "field " << f;
    }
    ASSERT_EQ(User_Seek(files->users(), bad.c_str()), 1);
    EXPECT_TRUE(port::IsValidUtf8(port::Cp932ToUtf8(
        NameText(std::string_view(files->users()->UserName, sizeof files->users()->UserName)))));
    // Counted and listed by the same bytes: the user's call sign against
    // the logged one, which the writer kept up to its last whole character.
    std::string logged = Cut(bad, 20);
    EXPECT_EQ(QsoFieldText(*view, 1), logged);
    int32_t worked = std::strncmp(bad.c_str(), logged.c_str(), 6) == 0 ? 1 : 0;
    Counts n = CountAll(files.get());
    EXPECT_EQ(n.station, worked);
    EXPECT_EQ(n.contacts, worked);
    EXPECT_EQ(n.listed, worked);
  }
}

TEST(InvalidTextTest, ForgedIntoTheFileAfterTheWriter) {
  // The writer cuts a trailing half character; another program need not.
  // Each fixed field of record 1 is overwritten with bytes that end in a
  // lead byte right before its terminator, or fill the field to its end.
  zntest::TempDir dir;
  std::string error;
  std::string mst = dir.File("log.mst"), usr = dir.File("UserList.usr");
  ASSERT_TRUE(zntest::WriteLog(mst, {Contact("JA1ABC", "7", "CW")}, &error)) << error;
  ASSERT_TRUE(zntest::WriteUsers(usr, {{"JA1AB\x81", "x"}}, &error)) << error;
  std::string bytes;
  {
    FILE* f = std::fopen(mst.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char b[4096];
    size_t n;
    while ((n = std::fread(b, 1, sizeof b, f)) > 0) bytes.append(b, n);
    std::fclose(f);
  }
  size_t table = bytes.size() - 72 - 4;  // the one record entry, then its check, end the file
  struct Fixed {
    size_t pos, width;
  } fields[] = {{0, 21}, {21, 9}, {30, 7}, {37, 7}, {44, 7}, {51, 4}};
  for (const Fixed& f : fields) {
    std::string value(f.width - 1, '\x81');  // lead bytes up to the terminator
    value[0] = 'J';
    if (f.pos == 0) value = std::string("JA1AB\x81") + std::string(f.width - 6, '\0');
    bytes.replace(table + f.pos, f.width, value + std::string(f.width - value.size(), '\0'));
  }
  // Written so, with its check to match: not damage, a file another writer made.
  ASSERT_TRUE(
      zarnel50::checks::RecomputeChecks(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size()));
  {
    FILE* f = std::fopen(mst.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  zntest::OpenedFiles files;
  // The index still belongs (same file, same size): it is used as it is.
  ASSERT_TRUE(files.Open(usr, mst));
  auto view = std::make_unique<QsoView>();
  ASSERT_EQ(ZNW_readv(files.log(), 1, view.get()), 0);
  EXPECT_EQ(QsoFieldText(*view, 1), "JA1AB\x81");
  for (int f = 1; f <= 15; ++f) {
    EXPECT_TRUE(port::IsValidUtf8(port::Cp932ToUtf8(QsoFieldText(*view, f)))) << "field " << f;
  }
  // The user "JA1AB\x81" and the forged call agree over 6 bytes: the list
  // scan (which reads the record's call) finds it; the award count walks
  // the index, whose key is still the old call, and a record reached
  // through the index must carry its key, so it finds nothing.
  Counts n = CountAll(&files);
  EXPECT_EQ(n.listed, 1);
  EXPECT_EQ(n.station, 0);
}

}  // namespace
