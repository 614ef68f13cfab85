// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "import/demo_data.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>

#include "import/qso_mapper.h"
#include "port/cp932.h"

namespace importer {
namespace {

// The demo's texts are written here as UTF-8 and turned into CP932 as they
// are used (J() below), so that the source stays readable.
std::string J(const char* utf8) {
  std::string out;
  port::Utf8ToCp932(utf8, &out);
  return out;
}

// A small generator of our own (splitmix64), so that the demo is the same on
// every platform and library version.
class Random {
 public:
  // The same seed gives the same sequence, so a draw added, dropped or moved changes the demo's
  // contents from there on.
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    // The state moves by a fixed odd step and so takes all 2^64 values before it repeats; the
    // shifts and multiplications below mix the output and do not touch the state.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 .. n-1.
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
  // Below(100) gives 0 to 99, so Chance(12) holds for the 12 values 0 to 11. It uses up one draw
  // whatever the answer.
  bool Chance(int percent) { return Below(100) < percent; }
  template <typename T, size_t N>
  const T& Pick(const T (&items)[N]) {
    return items[Below(static_cast<int>(N))];
  }

 private:
  uint64_t state_;
};

constexpr const char* kPrefixes[] = {"JA", "JH", "JR", "JE", "JF", "JG", "JI", "JJ",
                                     "JK", "JL", "JM", "JN", "JO", "JP", "JQ", "JS"};
// Kept apart from kPrefixes because Area gives these the digits 1 to 4 only; MakeCall takes one
// for about 12 calls in 100.
constexpr const char* kSevenPrefixes[] = {"7K", "7L", "7M", "7N"};

constexpr const char* kFamilyNames[] = {
    "佐藤",   "鈴木", "高橋",   "田中", "伊藤", "渡辺", "山本", "中村", "小林", "加藤",
    "吉田",   "山田", "佐々木", "山口", "松本", "井上", "木村", "林",   "清水", "山崎",
    "森",     "阿部", "池田",   "橋本", "石川", "前田", "藤田", "小川", "岡田", "後藤",
    "長谷川", "村上", "近藤",   "石井", "坂本", "遠藤", "青木", "藤井", "西村", "福田"};
constexpr const char* kGivenNames[] = {
    "太郎", "一郎", "健一", "誠",   "浩",   "修",   "茂",   "進",   "博",     "勇",
    "和夫", "正男", "清",   "明",   "豊",   "隆",   "勝",   "実",   "昭",     "弘",
    "花子", "洋子", "恵子", "幸子", "和子", "裕子", "直美", "由美", "久美子", "真理"};
constexpr const char* kQths[] = {
    "東京都新宿区",     "東京都八王子市", "横浜市港北区",   "川崎市中原区", "千葉県船橋市",
    "さいたま市浦和区", "群馬県前橋市",   "栃木県宇都宮市", "茨城県水戸市", "静岡県浜松市",
    "名古屋市中区",     "岐阜県岐阜市",   "大阪市北区",     "京都市左京区", "神戸市灘区",
    "奈良県奈良市",     "広島市中区",     "岡山県倉敷市",   "松山市",       "高知県高知市",
    "福岡市博多区",     "熊本県熊本市",   "那覇市",         "仙台市青葉区", "岩手県盛岡市",
    "札幌市中央区",     "北海道旭川市",   "新潟県長岡市",   "金沢市",       "長野県松本市"};
constexpr const char* kRemarks1[] = {"コンテスト",   "移動運用", "FB QSO", "初交信",
                                     "ロールコール", "QRM多し",  "再会",   "ＱＳＢあり"};
constexpr const char* kRemarks2[] = {"eQSL済", "ビューロー経由", "直接交換", "LoTW済",
                                     "次回スケジュール"};
constexpr const char* kGrids[] = {"PM53", "PM63", "PM74", "PM85", "PM95", "PM96", "QM05",
                                  "QM06", "QM07", "QM08", "QN01", "QN02", "QN23", "PM42"};

// A row for PickBand. The weight counts against the sum of the table, now 102, so band "7" comes
// up in about 22 of 102 draws; the weights need not add up to 100.
struct Band {
  const char* name;  // what an operator types
  const char* cw;    // a usual frequency for CW
  const char* ft8;   // and for FT8 (nullptr: not used there)
  bool vhf;
  int weight;
};
constexpr Band kBandTable[] = {
    {"1.9", "1.810", "1.840", false, 3},     {"3.5", "3.520", "3.573", false, 8},
    {"7", "7.010", "7.041", false, 22},      {"10", "10.110", "10.136", false, 5},
    {"14", "14.020", "14.074", false, 14},   {"18", "18.080", "18.100", false, 4},
    {"21", "21.030", "21.074", false, 8},    {"24", "24.900", "24.915", false, 3},
    {"28", "28.030", "28.074", false, 6},    {"50", "50.080", "50.313", true, 8},
    {"144", "144.050", "144.460", true, 10}, {"430", "430.050", nullptr, true, 9},
    {"1200", "1294.000", nullptr, true, 2},
};

// A row for PickMode, with one weight for bands marked vhf and one for the others. A weight of 0
// keeps the mode off that side: FM is not drawn on HF, nor RTTY on VHF.
struct Mode {
  const char* name;
  int hf_weight, vhf_weight;
};
constexpr Mode kModes[] = {{"CW", 30, 15},  {"SSB", 25, 15}, {"FT8", 25, 10}, {"RTTY", 4, 0},
                           {"PSK31", 3, 0}, {"FM", 0, 50},   {"AM", 1, 2},    {"FT4", 3, 0}};

std::string Area(Random& r, const char* prefix) {
  // 7K..7N calls are issued in areas 1 to 4 only.
  int area = prefix[0] == '7' ? 1 + r.Below(4) : r.Below(10);
  return std::string(prefix) + static_cast<char>('0' + area);
}

// Builds prefix, area digit and letters, at most six characters. About 30 in 100 of the JA calls
// get two letters, all other calls three. Repeats are possible here; fresh_call in MakeDemoData
// sorts them out.
std::string MakeCall(Random& r) {
  std::string call;
  if (r.Chance(12)) {
    call = Area(r, r.Pick(kSevenPrefixes));
  } else {
    call = Area(r, r.Pick(kPrefixes));
  }
  int letters = (call[0] == 'J' && call[1] == 'A' && r.Chance(30)) ? 2 : 3;
  for (int i = 0; i < letters; ++i) call.push_back(static_cast<char>('A' + r.Below(26)));
  return call;
}

std::string MakeName(Random& r) { return J(r.Pick(kFamilyNames)) + J(r.Pick(kGivenNames)); }

// Days since 1970-01-01 to "YY/MM/DD".
std::string DateText(int64_t days) {
  // Counts from 1 March of year 0, so that a leap day is the last day of its year, in eras of 400
  // years (146097 days). For 17897: z is 737365, era 5, doe 6880, yoe 18, doy 306 and mp 10, which
  // gives day 1 of month 1; as January belongs to the year begun last March, 2018 becomes 2019 and
  // the text is "19/01/01".
  int64_t z = days + 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t y = yoe + era * 400;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  int64_t d = doy - (153 * mp + 2) / 5 + 1;
  int64_t m = mp < 10 ? mp + 3 : mp - 9;
  if (m <= 2) ++y;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", static_cast<int>(y % 100), static_cast<int>(m),
                static_cast<int>(d));
  return buf;
}

// Weighted draw: k starts at 0 to total - 1, each row takes its weight off, and the row that
// brings k below 0 is chosen. On VHF with k = 20, CW leaves 5 and SSB makes it -10, so SSB is the
// mode.
const Mode& PickMode(Random& r, bool vhf) {
  int total = 0;
  for (const Mode& m : kModes) total += vhf ? m.vhf_weight : m.hf_weight;
  int k = r.Below(total);
  for (const Mode& m : kModes) {
    k -= vhf ? m.vhf_weight : m.hf_weight;
    if (k < 0) return m;
  }
  // Not reached while the weights add up to total, as k is then below 0 by the last row.
  return kModes[0];
}

// The same draw as in PickMode: with k = 11, "1.9" leaves 8, "3.5" leaves 0 and "7" makes it -22,
// so "7" is the band. A 0 left over is not yet a hit.
const Band& PickBand(Random& r) {
  int total = 0;
  for (const Band& b : kBandTable) total += b.weight;
  int k = r.Below(total);
  for (const Band& b : kBandTable) {
    k -= b.weight;
    if (k < 0) return b;
  }
  return kBandTable[0];
}

// FT8 and FT4 give a level from -20 to 5, voice modes 55 to 59, and the rest 559 to 599.
std::string Report(Random& r, const std::string& mode) {
  char buf[16];
  if (mode == "FT8" || mode == "FT4") {
    std::snprintf(buf, sizeof buf, "%d", -20 + r.Below(26));
  } else if (mode == "SSB" || mode == "FM" || mode == "AM") {
    std::snprintf(buf, sizeof buf, "5%d", 5 + r.Below(5));
  } else {
    std::snprintf(buf, sizeof buf, "5%d9", 5 + r.Below(5));
  }
  return buf;
}

}  // namespace

DemoData MakeDemoData() {
  Random r(0x50454D5249434Bull);  // "PEMRICK"
  DemoData data;

  // Shared by the listed users and the stations off the list, so no generated call is given out
  // twice; fresh_call draws again until the insert succeeds.
  std::set<std::string> taken;
  auto fresh_call = [&]() {
    std::string c;
    do {
      c = MakeCall(r);
    } while (!taken.insert(c).second);
    return c;
  };

  constexpr int kUsers = 320;
  for (int i = 0; i < kUsers; ++i) data.users.push_back({fresh_call(), MakeName(r)});
  // A few stations that are not on the list.
  std::vector<DemoUser> others;
  for (int i = 0; i < 60; ++i) others.push_back({fresh_call(), MakeName(r)});
  // These do not go through `taken`, but generated calls start with J or 7, so none can be the
  // same. Their empty name is what marks them as dx further down.
  constexpr const char* kDx[] = {"VK2QXZ", "W7QXJ", "DL9QZX", "BV2QXY", "HL5QXW", "ZL3QXV"};
  for (const char* dx : kDx) others.push_back({dx, ""});

  // Users 0..5 are worked very often, the last eighth of the list never,
  // the others now and then.
  const int kNeverFrom = kUsers - kUsers / 8;
  constexpr int kContacts = 3200;
  int64_t minutes = 0;
  const int64_t kStartDay = 17897;  // 2019-01-01
  for (int i = 0; i < kContacts; ++i) {
    DemoQso q;
    // Points into data.users or others. Both are filled by now; adding to them inside this loop
    // could move their elements and leave the pointer dangling.
    const DemoUser* who;
    bool listed = true;
    // Of 100 contacts about 25 go to users 0 to 5, 63 to users 6 to 279 and 12 to stations off the
    // list. Users 280 to 319 are never drawn.
    int pick = r.Below(100);
    if (pick < 25) {
      who = &data.users[r.Below(6)];
    } else if (pick < 88) {
      who = &data.users[6 + r.Below(kNeverFrom - 6)];
    } else {
      who = &others[r.Below(static_cast<int>(others.size()))];
      listed = false;
    }
    q.call = who->call;
    // About 8 contacts in 100 are portable: 60 in 100 of those get a digit, the others "/P". The
    // longest call then has eight characters.
    if (r.Chance(8) && q.call.size() <= 6) {
      q.call += r.Chance(60) ? std::string("/") + static_cast<char>('0' + r.Below(10)) : "/P";
    }
    // A step is 20 to 919 minutes, so the log runs in time order and no two contacts share a
    // minute. At 1500 minutes the contact falls on the second day at 01:00.
    minutes += 20 + r.Below(900);
    int64_t day = kStartDay + minutes / 1440;
    int minute_of_day = static_cast<int>(minutes % 1440);
    q.date = DateText(day);
    char t[16];
    std::snprintf(t, sizeof t, "%02d:%02d", minute_of_day / 60, minute_of_day % 60);
    q.time = t;

    const Band& band = PickBand(r);
    const Mode& mode = PickMode(r, band.vhf);
    q.mode = mode.name;
    bool digital = q.mode == "FT8" || q.mode == "FT4";
    if (digital && band.ft8 != nullptr) {
      q.freq = band.ft8;
    } else if (digital) {
      // The bands 430 and 1200 have no FT8 frequency, so the contact becomes CW. This must come
      // before Report, which picks the form of the reports by q.mode.
      q.mode = "CW";
      q.freq = band.cw;
    } else {
      // Operators mostly type the band's name, sometimes the exact frequency.
      q.freq = r.Chance(70) ? band.name : band.cw;
    }
    q.his = Report(r, q.mode);
    q.my = Report(r, q.mode);

    bool dx = who->name.empty();
    // A listed user's name is always noted, another station's about half the time.
    if (listed || r.Chance(50)) q.name = who->name;
    if (!dx && r.Chance(80)) q.qth = J(r.Pick(kQths));
    char code[32];
    std::snprintf(code, sizeof code, "%02d%02d", 1 + r.Below(48), 1 + r.Below(30));
    if (!dx) q.code = code;
    q.grid_loc = dx ? "" : r.Pick(kGrids);
    if (!dx && r.Chance(40)) {
      // The last two letters of a six-character locator run from a to x, 24 of them.
      q.grid_loc.push_back(static_cast<char>('a' + r.Below(24)));
      q.grid_loc.push_back(static_cast<char>('a' + r.Below(24)));
    }

    int qsl = r.Below(10);
    // One entry in ten is drawn, so the repeats act as weights: "Y/Y" comes up three times in ten.
    const char* kQsl[] = {"Y/Y", "Y/Y", "Y/Y", "Y/N", "Y/N", "N/N", "R/-", "Q/-", "-/Y", ""};
    q.qsl = kQsl[qsl];
    // "Y/Y" and "-/Y" set the flag, four entries of the ten. The length is tested first because
    // the text may be empty.
    if (q.qsl.size() == 3 && q.qsl[2] == 'Y') q.flags |= kFlagCard;
    if (r.Chance(10)) q.flags |= kFlagDirect;
    if (r.Chance(25)) q.flags |= kFlagLotw;
    if (r.Chance(15)) q.flags |= kFlagEqsl;
    if (r.Chance(15)) q.remarks1 = J(r.Pick(kRemarks1));
    if (r.Chance(8)) q.remarks2 = J(r.Pick(kRemarks2));
    data.log.push_back(std::move(q));
  }
  return data;
}

zarnel50::Status WriteDemo(const std::string& dir, bool replace_existing, DemoFiles* files) {
  // Make the folder and its parents.
  for (size_t i = 1; i <= dir.size(); ++i) {
    // Stops in front of each '/' and at the end, so "a/b" makes "a" and then "a/b". An empty dir
    // skips the loop and means the current folder.
    if (i < dir.size() && dir[i] != '/') continue;
    std::string part = dir.substr(0, i);
    if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) {
      return zarnel50::Status::IOError(part + ": " + std::strerror(errno));
    }
  }
  std::string base = dir.empty() || dir.back() == '/' ? dir : dir + "/";
  files->user_list = base + "UserList.usr";
  files->log = base + "demo.mst";

  DemoData data = MakeDemoData();
  zarnel50::WriteOptions options;
  options.replace_existing = replace_existing;

  // Both writers are made first, so that an existing file stops the demo
  // before anything is written.
  std::unique_ptr<zarnel50::UserListWriter> users;
  zarnel50::Status s = zarnel50::UserListWriter::Create(files->user_list, options, &users);
  if (!s.ok()) return s;
  std::unique_ptr<zarnel50::LogWriter> log;
  s = zarnel50::LogWriter::Create(files->log, options, &log);
  if (!s.ok()) return s;

  for (const DemoUser& u : data.users) {
    s = users->Add(zarnel50::UserEntry{u.call, u.name});
    if (!s.ok()) return s;
  }
  for (const DemoQso& q : data.log) {
    s = log->Add(q.View());
    if (!s.ok()) return s;
  }
  s = users->Commit();
  if (!s.ok()) return s;
  s = log->Commit();
  if (!s.ok()) {
    // Leave no half demo behind.
    std::remove(files->user_list.c_str());
    std::remove(zarnel50::UserIndexPath(files->user_list).c_str());
    return s;
  }
  // The counts are set only after both commits, the paths before the writers are made; after a
  // failure the paths may name files that do not exist.
  files->users = static_cast<int64_t>(data.users.size());
  files->records = static_cast<int64_t>(data.log.size());
  return zarnel50::Status::OK();
}

}  // namespace importer
