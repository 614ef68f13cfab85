// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/zn_test_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <random>

#include "port/cp932.h"

// Builds test logs and user lists on disk, opens them through the Zn() operation table and works
// out expected answers straight from the arrays. MakeRandomData makes the input, and
// ReferenceAward and ReferenceList scan it with the band codes of KnownFrequencies. CountingOps
// replaces entries of the table with wrappers that count a call and pass it on; the saved table
// and the counters are shared by the whole process, so two CountingOps must not overlap.
// RunProgram starts a program and collects its output, for RunCli and others.
extern char** environ;

namespace zntest {

bool WriteLog(const std::string& mst_path, const std::vector<Contact>& contacts,
              std::string* error) {
  // Contact adds constructors but no fields to QsoTexts, so copying just the base part loses
  // nothing.
  std::vector<testsupport::QsoTexts> qsos(contacts.begin(), contacts.end());
  zarnel50::Status s = testsupport::WriteLog(mst_path, qsos, /*replace=*/true);
  if (!s.ok()) *error = s.ToString();
  return s.ok();
}

bool WriteUsers(const std::string& usr_path, const std::vector<User>& users, std::string* error) {
  std::vector<zarnel50::UserEntry> entries;
  for (const User& u : users) entries.push_back({u.call, u.name});
  zarnel50::Status s = testsupport::WriteUsers(usr_path, entries, /*replace=*/true);
  if (!s.ok()) *error = s.ToString();
  return s.ok();
}

OpenedFiles::OpenedFiles() : users_(new UserListBlock()), log_(new LogBlock()) {}

OpenedFiles::~OpenedFiles() {
  // The log closes before the user list, the reverse of opening. Each is closed only if its own
  // open succeeded, so this also holds after a failed Open.
  if (log_open_) Zn().ZarnelClose(log_.get(), 0);
  if (users_open_) Zn().User_close(users_.get());
}

bool OpenedFiles::Open(const std::string& usr_path, const std::string& mst_path) {
  users_->UserCount = -1;
  users_->AccessValue = ZN_ACCESS_VALUE;
  users_open_ = Zn().User_open(0, 0, users_.get(), usr_path.c_str()) == 0;
  if (!users_open_) return false;
  // If the log fails to open, users_open_ stays true and the destructor still closes the user
  // list.
  log_open_ = Zn().ZarnelOpen(0, log_.get(), mst_path.c_str(), 0) == 0;
  return log_open_;
}

std::unique_ptr<OpenedFiles> MakeFiles(const TempDir& dir, const std::vector<User>& users,
                                       const std::vector<Contact>& contacts) {
  std::string error;
  std::string usr = dir.File("UserList.usr");
  std::string mst = dir.File("log.mst");
  EXPECT_TRUE(WriteUsers(usr, users, &error)) << error;
  EXPECT_TRUE(WriteLog(mst, contacts, &error)) << error;
  auto files = std::make_unique<OpenedFiles>();
  // EXPECT records the failure and goes on, so the caller gets an object, not null, even when
  // writing or opening failed.
  EXPECT_TRUE(files->Open(usr, mst));
  return files;
}

void RecordingProgress::Show(int32_t minimum, int32_t maximum) {
  events.push_back("show " + std::to_string(minimum) + " " + std::to_string(maximum));
}
void RecordingProgress::SetPosition(int32_t position) {
  events.push_back("pos " + std::to_string(position));
}
void RecordingProgress::Hide() { events.push_back("hide"); }

namespace {

// The table as CountingOps found it. The wrappers call through this copy, because a call through
// Zn() would come back to the wrapper itself.
ZnOps g_inner;

int32_t CUserRead(int32_t m, int32_t n, UserListBlock* b) {
  // Counted before the call is passed on, so calls that fail count as well; the other wrappers do
  // the same.
  ++CountingOps::counts().user_read;
  return g_inner.User_Read(m, n, b);
}
int32_t CUserSeek(UserListBlock* b, const char* c) {
  ++CountingOps::counts().user_seek;
  return g_inner.User_Seek(b, c);
}
int32_t CRead(LogBlock* b, int32_t n, int32_t m) {
  ++CountingOps::counts().znw_read;
  return g_inner.ZNW_read(b, n, m);
}
int32_t CReadv(LogBlock* b, int32_t n, QsoView* v) {
  ++CountingOps::counts().znw_readv;
  return g_inner.ZNW_readv(b, n, v);
}
int32_t CSeek(LogBlock* b, const char* k, int32_t o) {
  ++CountingOps::counts().znw_seek;
  return g_inner.ZNW_seek(b, k, o);
}
int32_t CSkip(LogBlock* b, int32_t c, int32_t o) {
  ++CountingOps::counts().znw_skip;
  return g_inner.ZNW_skip(b, c, o);
}
int32_t CSearch(CallIndexBlock* i, const char* k, int32_t n) {
  ++CountingOps::counts().idx_search;
  return g_inner.idx_search(i, k, n);
}
int32_t CNext(CallIndexBlock* i) {
  ++CountingOps::counts().idx_next;
  return g_inner.idx_next(i);
}
int32_t CKeyRead(char* buf, LogBlock* b, int32_t o) {
  ++CountingOps::counts().idx_keyread;
  return g_inner.Idx_KeyRead(buf, b, o);
}
int32_t CFreq(const char* t) {
  ++CountingOps::counts().freq_p_check;
  return g_inner.FreqPCheck(t);
}

}  // namespace

OpCounts& CountingOps::counts() {
  // The counts outlive the CountingOps object and stay readable until the next one resets them.
  static OpCounts counts;
  return counts;
}

CountingOps::CountingOps() {
  counts() = OpCounts();
  // The copy must come before the replacements below, or the wrappers would call themselves
  // without end. The member restore_ is constructed before this body runs, so ahead of any change
  // to the table.
  g_inner = Zn();
  ZnOps& zn = Zn();
  zn.User_Read = CUserRead;
  zn.User_Seek = CUserSeek;
  zn.ZNW_read = CRead;
  zn.ZNW_readv = CReadv;
  zn.ZNW_seek = CSeek;
  zn.ZNW_skip = CSkip;
  zn.idx_search = CSearch;
  zn.idx_next = CNext;
  zn.Idx_KeyRead = CKeyRead;
  zn.FreqPCheck = CFreq;
}

CountingOps::~CountingOps() = default;

const std::vector<std::pair<std::string, int32_t>>& KnownFrequencies() {
  // Codes 0 to 15 are bands and 16 is none: "7.3" still has code 2, while "7.5" has 16. Texts are
  // matched character for character, so " 7.05 " with its blanks is an entry of its own.
  static const std::vector<std::pair<std::string, int32_t>> known = {
      {"1.9", 0},   {"1.8", 0},   {"3.5", 1},    {"3.8", 1},    {"3.525", 1},  {"7", 2},
      {"7.050", 2}, {"7.3", 2},   {" 7.05 ", 2}, {"10.1", 3},   {"14", 4},     {"14.074", 4},
      {"18.1", 5},  {"21", 6},    {"21.2", 6},   {"24.9", 7},   {"28", 8},     {"28.5", 8},
      {"50", 9},    {"50.1", 9},  {"144", 10},   {"145.5", 10}, {"430", 11},   {"433", 11},
      {"1200", 12}, {"1295", 12}, {"2400", 13},  {"5600", 14},  {"10000", 15}, {"10.5", 16},
      {"", 16},     {"abc", 16},  {"7.5", 16},   {"0", 16},     {"100", 16},   {"MHz", 16},
  };
  return known;
}

namespace {

int32_t KnownBand(const std::string& text) {
  for (const auto& [freq, band] : KnownFrequencies()) {
    if (freq == text) return band;
  }
  // A text must be in the table to be used in a reference run: "7.050" is there, but "7.05"
  // without blanks is not and fails the test.
  ADD_FAILURE() << "frequency text without a known band: '" << text << "'";
  return 16;
}

struct ReferenceConditions {
  int32_t band = 16;
  std::string mode_key;
  bool by_band = false, by_mode = false;
  uint16_t confirmations = 0;  // 0x10 card, 0x20 LoTW, 0x40 eQSL
};

ReferenceConditions ReferenceFor(const std::string& freq_box, const std::string& mode_box,
                                 uint16_t confirmations) {
  ReferenceConditions c;
  c.confirmations = confirmations;
  c.band = KnownBand(freq_box);
  // Only 4 characters of the mode take part: "PSK31" becomes "PSK3", which "PSK63" does not match.
  c.mode_key = mode_box.substr(0, 4);
  // A text that names no band, such as "" or "abc", switches the band condition off; it does not
  // reject every contact.
  c.by_band = c.band < 16;
  // A mode is a condition only when it begins with A to Z, so an empty text or "cw" in lower case
  // lets every mode through.
  c.by_mode = !c.mode_key.empty() && c.mode_key[0] >= 'A' && c.mode_key[0] <= 'Z';
  return c;
}

bool ReferencePasses(const ReferenceConditions& c, const Contact& contact) {
  if (c.by_band && KnownBand(contact.freq) != c.band) return false;
  // strncmp also compares the end of a text, so the key "CW" takes "CW" but not "CWR", and "PSK"
  // does not take "PSK31".
  if (c.by_mode && strncmp(contact.mode.c_str(), c.mode_key.c_str(), 4) != 0) return false;
  if (c.confirmations != 0) {
    const bool card = contact.flags & 0x10, lotw = contact.flags & 0x20,
               eqsl = contact.flags & 0x40;
    // One of the requested confirmations is enough: with 0x30, a contact with flag 0x20 passes and
    // one with only 0x40 does not.
    const bool confirmed = (card && (c.confirmations & 0x10)) ||
                           (lotw && (c.confirmations & 0x20)) || (eqsl && (c.confirmations & 0x40));
    if (!confirmed) return false;
  }
  return true;
}

}  // namespace

int64_t ReferenceAward(const RandomData& data, bool contact_award, const std::string& freq_box,
                       const std::string& mode_box, uint16_t confirmations) {
  ReferenceConditions c = ReferenceFor(freq_box, mode_box, confirmations);
  int64_t count = 0;
  // Goes user by user, so a call sign listed twice counts twice, and users who agree in their
  // first 6 characters each count the same contacts.
  for (const User& user : data.users) {
    std::string key = user.call.substr(0, 6);
    int64_t passing = 0;
    for (const Contact& contact : data.contacts) {
      // The key "JA1ABC" takes "JA1ABC/P", but the shorter key "JA1AB" does not take "JA1ABC",
      // since its end is compared too.
      if (strncmp(contact.call.c_str(), key.c_str(), 6) == 0 && ReferencePasses(c, contact)) {
        ++passing;
      }
    }
    // With three passing contacts a user adds 3 to a contact award and 1 otherwise.
    count += contact_award ? passing : (passing > 0 ? 1 : 0);
  }
  return count;
}

std::vector<int32_t> ReferenceList(const RandomData& data, const std::string& freq_box,
                                   const std::string& mode_box, uint16_t confirmations) {
  ReferenceConditions c = ReferenceFor(freq_box, mode_box, confirmations);
  std::vector<int32_t> rows;
  // Goes contact by contact, unlike ReferenceAward, so a contact appears once however many users
  // match it. The rows are record numbers from 1, in log order.
  for (size_t i = 0; i < data.contacts.size(); ++i) {
    const Contact& contact = data.contacts[i];
    std::string key = contact.call.substr(0, 6);
    bool listed = false;
    for (const User& user : data.users) {
      if (strncmp(user.call.c_str(), key.c_str(), 6) == 0) {
        listed = true;
        break;
      }
    }
    if (listed && ReferencePasses(c, contact)) rows.push_back(static_cast<int32_t>(i + 1));
  }
  return rows;
}

RandomData MakeRandomData(uint32_t seed, int user_count, int record_count) {
  std::mt19937 rng(seed);
  // mt19937 with a plain remainder gives the same numbers with every standard library, which the
  // std distributions do not promise. All picks draw from one sequence, so adding, dropping or
  // moving one changes the data that follows for a given seed. n must be above 0.
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };
  static const char* const kPrefixes[] = {"JA", "JH", "JR", "JE", "JF", "JG", "JI", "JJ", "JK",
                                          "JL", "JM", "JN", "JO", "JP", "7J", "7K", "8J"};
  auto random_call = [&]() {
    std::string call = kPrefixes[pick(17)];
    call += static_cast<char>('0' + pick(10));
    // Two prefix characters and a digit make 3; with 0 to 5 letters the call has 3 to 8.
    int letters = pick(100) < 70 ? 3 : pick(6);  // 3 to 8 characters in all
    for (int i = 0; i < letters; ++i) call += static_cast<char>('A' + pick(26));
    return call;
  };
  static const char* const kNames[] = {"山田 太郎", "佐藤花子", "  鈴木  ",
                                       "Tanaka",    "",         "高橋ジロウ"};
  RandomData data;
  for (int i = 0; i < user_count; ++i) {
    User user;
    // Of 100 values, 0 to 7 repeat an earlier call, 8 to 15 build on one and the rest make a new
    // call. The first user has no earlier one to draw on, so it is always new.
    int kind = pick(100);
    if (kind < 8 && !data.users.empty()) {
      user.call = data.users[pick(static_cast<int>(data.users.size()))].call;  // listed twice
    } else if (kind < 16 && !data.users.empty()) {
      // Agrees with an earlier one in its first 6 characters.
      std::string base = data.users[pick(static_cast<int>(data.users.size()))].call;
      if (base.size() < 6) base += std::string(6 - base.size(), 'Q');
      user.call = base.substr(0, 6) + static_cast<char>('A' + pick(26));
    } else {
      user.call = random_call();
    }
    port::Utf8ToCp932(kNames[pick(6)], &user.name);
    data.users.push_back(user);
  }
  static const char* const kModes[] = {"CW",    "CWR", "SSB",  "FT8", "FT4", "PSK31",
                                       "PSK63", "PSK", "RTTY", "FM",  "AM",  "",
                                       "cw",    "C",   "CW-R", "SSTV"};
  static const char* const kSuffixes[] = {"/1", "/P", "/QRP", "/MM", "/7"};
  const auto& freqs = KnownFrequencies();
  for (int i = 0; i < record_count; ++i) {
    Contact contact;
    // About 60 in 100 contacts start from a listed call, and a form of 38 or more leaves that call
    // as it is. With no users, all calls are random.
    int kind = pick(100);
    if (kind < 60 && !data.users.empty()) {
      std::string call = data.users[pick(static_cast<int>(data.users.size()))].call;
      int form = pick(100);
      if (form < 15) {
        call += kSuffixes[pick(5)];  // portable
      } else if (form < 20) {
        // "JA1ABC" becomes "7J1/JA1ABC", whose first 6 characters are "7J1/JA".
        call = "7J1/" + call;  // operating abroad: another first 6 characters
      } else if (form < 25) {
        for (char& ch : call) ch = static_cast<char>(tolower(static_cast<unsigned char>(ch)));
      } else if (form < 32 && call.size() > 4) {
        // Calls of 4 characters or fewer do not get here; they fall to the next branch and gain a
        // character instead.
        call.pop_back();  // a listed call's prefix
      } else if (form < 38) {
        call += static_cast<char>('A' + pick(26));  // one character more
      }
      // The longest call is 12 characters, 8 with "/QRP" or "7J1/" added, so the cut at 20 leaves
      // these calls whole.
      contact.call = call.substr(0, 20);
    } else {
      contact.call = random_call();
    }
    contact.freq = freqs[pick(static_cast<int>(freqs.size()))].first;
    contact.mode = kModes[pick(16)];
    // The name carries the record number from 1, the same number that ReferenceList returns for
    // the contact.
    contact.name = "N" + std::to_string(i + 1);
    contact.remarks1 = pick(10) == 0 ? "a,b \"q\"\tx" : "";
    // All 16 bits are random, so each confirmation flag is set in about half of the contacts and
    // bits outside 0x70 occur too.
    contact.flags = static_cast<uint16_t>(rng());
    data.contacts.push_back(contact);
  }
  return data;
}

std::string Sjis(const std::string& utf8) {
  std::string out;
  EXPECT_TRUE(port::Utf8ToCp932(utf8, &out));
  return out;
}

std::string CliPath() { return PEMRICK_CLI_PATH; }

int RunCli(const std::vector<std::string>& args, std::string* out, std::string* err) {
  std::vector<std::string> words;
  // The program's path goes first, because RunProgram takes the first word as the program to
  // start.
  words.push_back(CliPath());
  words.insert(words.end(), args.begin(), args.end());
  return RunProgram(words, out, err);
}

void ExpectCliRefuses(const std::vector<std::vector<std::string>>& cases) {
  for (const auto& args : cases) {
    // Adds the arguments to any failure message below, since the loop carries on after a case that
    // fails.
    SCOPED_TRACE(testing::PrintToString(args));
    std::string out, err;
    EXPECT_EQ(RunCli(args, &out, &err), 1);
    EXPECT_EQ(out, "");
    EXPECT_NE(err, "");
  }
}

int RunProgram(std::vector<std::string> words, std::string* out, std::string* err) {
  // Output goes to files in place of pipes, so the program cannot stall on a full pipe while
  // waitpid blocks here. Its stdin is not redirected and stays that of the test.
  TempDir dir;
  std::string out_path = dir.File("stdout"), err_path = dir.File("stderr");
  std::vector<char*> argv;
  // argv points into the texts of `words`, which is this function's own copy and must not change
  // until the program is started.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  pid_t pid;
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns the error number itself. On this path `out` and `err` keep what they held
  // before.
  if (rc != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  *out = TempDir::Read(out_path);
  *err = TempDir::Read(err_path);
  // A program ended by a signal has no exit status and gives -1, though its output has been read
  // by then.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace zntest
