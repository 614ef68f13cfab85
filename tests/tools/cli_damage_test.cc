// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// pemrick-cli on damaged files: every command either gives exactly the
// answer of the undamaged files or exits with 1 and says which file is
// damaged; a damaged index is said, and the answer is still exact.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "import/import_service.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zn_test_support.h"

namespace {

using testsupport::TempDir;
using zntest::Contact;
using zntest::User;

struct CliRun {
  int status = -1;
  std::string out, err;
};

class CliDamageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<User> users = {{"JA1ABC", "A"}, {"JE1PSK", "E"}, {"JR3ZZZ", "Z"}, {"JH1AAA", "H"}};
    std::vector<Contact> log = {
        {"JR3ZZZ", "7.010", "CW"},   {"JA1ABC", "14.070", "FT8"}, {"JE1PSK", "14.070", "PSK31"},
        {"K1ABC", "7.020", "CW"},    {"JA1ABC/1", "7.015", "CW"}, {"JH1AAA", "430.00", "FM"},
        {"JR3ZZZ", "21.200", "SSB"}, {"JA9XYZ", "7.030", "CW"},   {"JE1PSK", "7.001", "CW"},
    };
    std::string error;
    ASSERT_TRUE(zntest::WriteUsers(usr_, users, &error)) << error;
    ASSERT_TRUE(zntest::WriteLog(mst_, log, &error)) << error;
    for (const std::string& f : Files()) original_.push_back(testsupport::TempDir::Read(f));
    sound_ = RunAll();
    for (const CliRun& r : sound_) ASSERT_EQ(r.status, 0) << r.err;
  }
  std::vector<std::string> Files() const {
    return {mst_, dir_.File("log.ndx"), usr_, dir_.File("UserList.udx")};
  }
  void Restore() {
    for (size_t i = 0; i < original_.size(); ++i) {
      testsupport::TempDir::Write(Files()[i], original_[i]);
    }
  }

  std::vector<CliRun> RunAll() {
    const std::vector<std::vector<std::string>> commands = {
        {"award", "--call", "JA1ABC"},
        {"award", "--call", "JA1ABC", "--contacts", "--freq", "7", "--mode", "CW"},
        {"list"},
        {"list", "--freq", "7", "--mode", "CW"},
        {"missing"},
        {"summary", "--contacts", "--tsv"},
    };
    std::vector<CliRun> runs;
    for (const auto& command : commands) {
      std::vector<std::string> args = {command[0], "--users", usr_, "--log", mst_};
      args.insert(args.end(), command.begin() + 1, command.end());
      CliRun r;
      r.status = zntest::RunCli(args, &r.out, &r.err);
      runs.push_back(r);
    }
    return runs;
  }

  zntest::TempDir dir_;
  std::string usr_ = dir_.File("UserList.usr");
  std::string mst_ = dir_.File("log.mst");
  std::vector<std::string> original_;
  std::vector<CliRun> sound_;
};

// The faults the damage gave silently before: each is now said.
TEST_F(CliDamageTest, TheFaultsOnceSilentAreSaid) {
  struct Case {
    const char* what;
    size_t file;
    // Where the byte is, from the end of the file's header: in the first
    // entry of the user index, in the texts of the log's second record.
    size_t at;
    bool drop_log_index;  // the list then takes the walk, not the tally section
    bool answers_exact;   // a damaged index: the answer is still the undamaged one
    const char* said;
  };
  const Case cases[] = {
      {"a flipped bit in the user index", 3, 64 + 2, false, true, "the index of the user list"},
      {"a changed byte in a record's texts, tally path", 0, 64 + 12, false, false, "the log"},
      {"a changed byte in a record's texts, walk", 0, 64 + 12, true, false, "the log"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = original_[c.file];
    bytes[c.at] = static_cast<char>(bytes[c.at] ^ 0x08);
    testsupport::TempDir::Write(Files()[c.file], bytes);
    if (c.drop_log_index) {
      ASSERT_EQ(unlink(Files()[1].c_str()), 0);
    }
    std::vector<CliRun> got = RunAll();
    bool said = false;
    for (size_t i = 0; i < got.size(); ++i) {
      SCOPED_TRACE(i);
      if (c.answers_exact) {
        EXPECT_EQ(got[i].status, 0);
        EXPECT_EQ(got[i].out, sound_[i].out);
      } else if (got[i].out != sound_[i].out) {
        EXPECT_EQ(got[i].status, 1);
      }
      if (got[i].err.find(c.said) != std::string::npos &&
          got[i].err.find("damaged") != std::string::npos) {
        said = true;
      }
    }
    EXPECT_TRUE(said);
    // The list reads every record it shows: it says so, and fails.
    if (!c.answers_exact) {
      EXPECT_EQ(got[2].status, 1);
      EXPECT_NE(got[2].err.find("the log " + mst_ + " is damaged"), std::string::npos)
          << got[2].err;
    }
    Restore();
  }
}

// Single-byte changes spread over every part of each file, and cuts: every
// command either answers as on the sound files or fails with a message.
TEST_F(CliDamageTest, EveryDamagedVariantGivesTheSoundAnswerOrFails) {
  for (size_t f = 0; f < 4; ++f) {
    const std::string& file = original_[f];
    std::vector<std::string> variants;
    const size_t step = std::max<size_t>(1, file.size() / 40);
    for (size_t at = f % step; at < file.size(); at += step) {
      std::string bytes = file;
      bytes[at] = static_cast<char>(bytes[at] ^ (1 << (at % 8)));
      variants.push_back(bytes);
    }
    for (size_t cut : {size_t{0}, size_t{63}, file.size() / 2, file.size() - 1}) {
      variants.push_back(file.substr(0, cut));
    }
    for (size_t v = 0; v < variants.size(); ++v) {
      SCOPED_TRACE(Files()[f] + " variant " + std::to_string(v));
      testsupport::TempDir::Write(Files()[f], variants[v]);
      std::vector<CliRun> got = RunAll();
      for (size_t i = 0; i < got.size(); ++i) {
        if (got[i].status == 0 && got[i].out == sound_[i].out) continue;
        EXPECT_EQ(got[i].status, 1) << i << " " << got[i].out;
        EXPECT_NE(got[i].err, "") << i;
      }
    }
    testsupport::TempDir::Write(Files()[f], file);
  }
}

// The program's copy of an export, damaged: the run that finds it imports
// the export again and says so; the next run answers from the sound copy.
TEST_F(CliDamageTest, ADamagedCopyOfAnExportIsImportedAgain) {
  testsupport::ScopedEnv data_home("XDG_DATA_HOME", dir_.File("data"));
  const std::string adif = dir_.File("my log.adi");
  std::string text = "<ADIF_VER:5>3.1.4<EOH>\n";
  for (const char* call : {"JA1ABC", "JE1PSK", "K1ABC", "JR3ZZZ"}) {
    text += "<CALL:" + std::to_string(std::strlen(call)) + ">" + call +
            "<FREQ:5>7.010<MODE:2>CW<QSO_DATE:8>20240301<EOR>\n";
  }
  TempDir::Write(adif, text);
  const std::vector<std::string> args = {"list", "--users", usr_, "--log", adif};
  CliRun sound;
  sound.status = zntest::RunCli(args, &sound.out, &sound.err);
  ASSERT_EQ(sound.status, 0) << sound.err;
  const std::string copy =
      importer::CopyPathOf(adif, importer::ExportKind::kLog, dir_.File("data/pemrick"));
  std::string bytes = TempDir::Read(copy);
  ASSERT_FALSE(bytes.empty()) << copy;
  bytes[64 + 3] ^= 0x01;  // the first record's texts
  TempDir::Write(copy, bytes);

  CliRun damaged;
  damaged.status = zntest::RunCli(args, &damaged.out, &damaged.err);
  EXPECT_EQ(damaged.status, 1);
  EXPECT_NE(damaged.err.find("the copy " + copy + " of " + adif +
                             " was damaged (what could not be read is left out of the answer); "
                             "it has been imported again: run the command again"),
            std::string::npos)
      << damaged.err;
  CliRun again;
  again.status = zntest::RunCli(args, &again.out, &again.err);
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out, sound.out);
  EXPECT_EQ(again.err, "");
}

}  // namespace
