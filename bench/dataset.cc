// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// dataset.cc - the benchmark's data set (see dataset.h).
//
// Japanese texts are written here as UTF-8 literals: the ADIF file is UTF-8,
// and the user names are converted to CP932 (port::Utf8ToCp932) before the
// library's writer gets them.
#include "bench/dataset.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>
#include <unordered_set>

#include "import/adif_import.h"
#include "port/cp932.h"

namespace bench {
namespace {

// splitmix64: small, fast and the same everywhere (the standard library's
// distributions are not).
class Rng {
 public:
  // The same seed gives the same numbers on any machine. The data therefore depends on the order
  // of the draws: one more call to the generator anywhere changes what is drawn after it from the
  // same object.
  explicit Rng(uint64_t seed) : state_(seed) {}
  // The state advances by an odd constant, so it passes through all 2^64 values before it repeats;
  // the shifts and multiplications then spread the bits of the result.
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, n).
  uint32_t Below(uint32_t n) { return static_cast<uint32_t>(((Next() >> 32) * n) >> 32); }
  // Uniform in [0, 1).
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
  // True with probability p.
  bool Chance(double p) { return Unit() < p; }

 private:
  uint64_t state_;
};

// A stable pseudo-random number for an item, so that every contact with one
// station gets the same name and place.
uint64_t Hash(uint64_t x) { return Rng(x * 0x2545F4914F6CDD1Dull + 1).Next(); }

// Fisher-Yates from the back: each position swaps with a random one at or before it. It is written
// out here because the result of std::shuffle may differ between standard libraries. Vectors of
// fewer than two elements draw no number.
template <typename T>
void Shuffle(std::vector<T>* v, Rng* rng) {
  for (size_t i = v->size(); i > 1; --i) std::swap((*v)[i - 1], (*v)[rng->Below(i)]);
}

// Picks an index by weight.
size_t Pick(const double* weights, size_t n, Rng* rng) {
  // The weights need not add up to 1, since the draw is scaled by their sum. With weights 3, 6 and
  // 20 and a draw of 0.2, x is 5.8: it is not below 3, the remaining 2.8 is below 6, and index 1
  // is returned.
  double total = 0;
  for (size_t i = 0; i < n; ++i) total += weights[i];
  double x = rng->Unit() * total;
  for (size_t i = 0; i < n; ++i) {
    if (x < weights[i]) return i;
    x -= weights[i];
  }
  // Reached only when rounding leaves x at or just above the last weight.
  return n - 1;
}

// ---------------------------------------------------------------------------
// Call signs.

const char* const kJaPrefixes[] = {"JA", "JE", "JF", "JG", "JH", "JI", "JJ", "JK", "JL", "JM",
                                   "JN", "JO", "JP", "JQ", "JR", "JS", "7K", "7L", "7M", "7N"};
// No entry may begin with J or 7, because AppendRecord and WriteUsers recognise Japanese calls by
// that first character. MakeCall has the entry counts, 20 and 30, written in as numbers, so a
// change in either list must be made there too.
const char* const kDxPrefixes[] = {"K",  "W",  "N",  "AA", "AB", "KD", "KE", "KG", "DL", "G",
                                   "F",  "I",  "EA", "VK", "ZL", "BV", "HL", "BY", "UA", "YB",
                                   "DU", "VE", "PY", "LU", "ON", "PA", "OH", "SM", "HS", "9V"};

// Builds a prefix, a digit and one to three letters; about four calls in five are Japanese. The
// same call can come out twice, and MakeUniverse takes care of that.
std::string MakeCall(Rng* rng) {
  std::string call;
  int letters;
  if (rng->Chance(0.8)) {
    call = kJaPrefixes[rng->Below(20)];
    letters = rng->Chance(0.85) ? 3 : 2;
  } else {
    call = kDxPrefixes[rng->Below(30)];
    letters = 1 + static_cast<int>(rng->Below(3));
    // A prefix of one character gets at least two letters, so the shortest calls have four
    // characters, such as K1AB or AA1A.
    if (call.size() == 1 && letters < 2) letters = 2;
  }
  call += static_cast<char>('0' + rng->Below(10));
  for (int i = 0; i < letters; ++i) call += static_cast<char>('A' + rng->Below(26));
  return call;
}

// The calls of the whole universe: the stations of the million-record log
// first (index 0 .. kStationsOfLargest-1), then the users who are in no log,
// then the holder; the stations a larger log works beyond those (station
// kStationsOfLargest + i) are more[i], drawn after all of them, so that the
// logs up to a million records are the same whatever larger ones are made.
struct Universe {
  std::vector<std::string> calls;
  std::vector<uint32_t> users;  // indices into calls, in joining order
  std::vector<std::string> more;
  std::unordered_set<std::string> seen;
  Rng more_rng{0x5CA1E000u};

  const std::string& Station(uint32_t i) const {
    return i < kStationsOfLargest ? calls[i] : more[i - kStationsOfLargest];
  }
  // Draws stations until the universe has `stations` of them.
  void Grow(uint32_t stations) {
    while (kStationsOfLargest + more.size() < stations) {
      std::string call = MakeCall(&more_rng);
      if (seen.insert(call).second) more.push_back(std::move(call));
    }
  }
};

// The users among the largest log's stations.
int32_t UsersInLog(Mix mix) { return mix == Mix::kClub ? 49000 : kUsers / 3 + 1; }

Universe MakeUniverse(Mix mix) {
  Rng rng(20240501);
  const int32_t kUsersInLog = UsersInLog(mix);               // 16,667 today, 49,000 in a club
  const int32_t kUsersElsewhere = kUsers - kUsersInLog - 1;  // and the holder
  Universe u;
  std::unordered_set<std::string>& seen = u.seen;
  seen.insert(kHolderCall);
  const size_t total = kStationsOfLargest + kUsersElsewhere;
  while (u.calls.size() < total) {
    std::string call = MakeCall(&rng);
    if (seen.insert(call).second) u.calls.push_back(std::move(call));
  }
  u.calls.push_back(kHolderCall);

  std::vector<uint32_t> stations(kStationsOfLargest);
  for (uint32_t i = 0; i < stations.size(); ++i) stations[i] = i;
  Shuffle(&stations, &rng);
  u.users.assign(stations.begin(), stations.begin() + kUsersInLog);
  for (int32_t i = 0; i < kUsersElsewhere; ++i) u.users.push_back(kStationsOfLargest + i);
  Shuffle(&u.users, &rng);
  u.users.insert(u.users.begin(), static_cast<uint32_t>(u.calls.size() - 1));  // the holder first
  return u;
}

// ---------------------------------------------------------------------------
// Texts.

const char* const kFamilyNames[] = {"佐藤", "鈴木", "高橋", "田中", "伊藤", "渡辺",   "山本",
                                    "中村", "小林", "加藤", "吉田", "山田", "佐々木", "山口",
                                    "松本", "井上", "木村", "林",   "斎藤", "清水"};
// The index into this list is taken modulo 12, a number written out in both AppendRecord and
// WriteUsers, so the length has to stay in step with them.
const char* const kGivenNames[] = {"太郎", "一郎", "健", "誠", "明",   "花子",
                                   "裕子", "浩",   "隆", "修", "美紀", "進"};
// The names of kGivenNames in the same order; AppendRecord picks from both with the same bits of
// the hash.
const char* const kRomaji[] = {"Taro", "Ichiro",  "Ken",     "Makoto", "Akira", "Hanako",
                               "Yuko", "Hiroshi", "Takashi", "Osamu",  "Miki",  "Susumu"};
const char* const kDxNames[] = {"John", "Bob", "Hans", "Mike", "Paul", "Anna",
                                "Jim",  "Tom", "Luis", "Ivan", "Chen", "Kim"};
const char* const kPlaces[] = {"東京都港区", "横浜市",     "大阪市北区", "名古屋市", "札幌市",
                               "福岡市",     "仙台市",     "広島市",     "京都市",   "神戸市",
                               "千葉市",     "さいたま市", "新潟市",     "静岡市",   "金沢市",
                               "熊本市",     "那覇市",     "松山市",     "高松市",   "長野市"};
const char* const kComments[] = {"tnx QSO", "FB signal", "QSL via bureau", "移動運用", "コンテスト",
                                 "eQSL",    "73",        "初交信"};

// The weight is relative to the sum over the table, which is 99: 40m with 20 takes about a fifth
// of the contacts.
struct BandInfo {
  const char* adif;  // ADIF band name
  double low_mhz;
  // For 40m, a span of 200 puts the contacts at 7.000 to 7.199 MHz, as AppendRecord rounds down to
  // whole kHz.
  double span_khz;  // where the contacts fall, from the band's low edge
  double weight;
};
constexpr BandInfo kBandInfo[16] = {
    {"160m", 1.810, 150, 3},         {"80m", 3.500, 300, 6},         {"40m", 7.000, 200, 20},
    {"30m", 10.100, 50, 4},          {"20m", 14.000, 300, 15},       {"17m", 18.068, 100, 4},
    {"15m", 21.000, 400, 12},        {"12m", 24.890, 100, 3},        {"10m", 28.000, 1500, 8},
    {"6m", 50.000, 2000, 8},         {"2m", 144.000, 3000, 7},       {"70cm", 430.000, 10000, 7},
    {"23cm", 1260.000, 30000, 1},    {"13cm", 2400.000, 20000, 0.5}, {"6cm", 5650.000, 50000, 0.3},
    {"3cm", 10100.000, 100000, 0.2},
};

struct ModeInfo {
  const char* mode;
  const char* submode;  // null: none
  const char* rst;
  // The second weight applies to bands from 144 MHz up, the first to those below, 6m included.
  double hf_weight, vhf_weight;
};
// A weight of 0 keeps a mode off those bands: RTTY, for one, does not occur from 144 MHz up. The
// count of 12 is repeated in AppendRecord.
constexpr ModeInfo kModes[12] = {
    {"CW", nullptr, "599", 25, 15},       {"SSB", nullptr, "59", 25, 20},
    {"FT8", nullptr, "-10", 20, 2},       {"FM", nullptr, "59", 1, 45},
    {"MFSK", "FT4", "-12", 4, 0},         {"RTTY", nullptr, "599", 3, 0},
    {"AM", nullptr, "59", 2, 1},          {"PSK", "PSK31", "599", 2, 0},
    {"JT65", nullptr, "-15", 1, 1},       {"DIGITALVOICE", "DSTAR", "59", 1, 8},
    {"DIGITALVOICE", "C4FM", "59", 1, 6}, {"SSTV", nullptr, "595", 1, 1},
};

// Days since 1970-01-01 to a civil date (H. Hinnant's algorithm).
void CivilFromDays(int64_t z, int* y, int* m, int* d) {
  // Moves day 0 to 1 March of the year 0. Years that begin in March have the leap day at their
  // very end, so month lengths follow one formula. For 9131 days this gives 728599.
  z += 719468;
  // An era is 400 years or 146,097 days. The adjustment for negative values makes the division
  // round down instead of towards zero.
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  // Takes the leap days out before dividing by 365. For 9131 the era is 4, the day in it 144211,
  // and the year in it 394.
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months count from March as 0, so January and February are 10 and 11 and belong to the next
  // civil year, which the last line adds. Here day 306 gives month 10, hence 1 January 1995.
  int64_t mp = (5 * doy + 2) / 153;
  *d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  *m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  *y = static_cast<int>(yoe + era * 400 + (*m <= 2));
}

// Appends one ADIF field followed by a blank. The length is counted in bytes, not characters: the
// call JA1ABC gives <CALL:6>JA1ABC, and a name of one kanji has length 3 in UTF-8.
void Field(std::string* out, std::string_view name, std::string_view value) {
  *out += '<';
  *out += name;
  *out += ':';
  *out += std::to_string(value.size());
  *out += '>';
  *out += value;
  *out += ' ';
}

uint32_t StationsOf(int32_t records) { return static_cast<uint32_t>(std::max(1, records / 5)); }

// The stations one log works: N / 5 of the universe's stations, and for
// every record the station it works.
//
// In the club mix the stations that are users (`is_user`) take 47.5 % of
// all contacts: after each station's first contact, a contact goes to a
// user with the probability that gives that share, the user and the other
// station each drawn by the same law over their own ranking.
std::vector<uint32_t> StationSequence(int32_t records, Rng* rng,
                                      const std::vector<bool>* is_user = nullptr) {
  const uint32_t stations = StationsOf(records);
  if (is_user != nullptr) {
    std::vector<uint32_t> groups[2];
    for (uint32_t i = 0; i < stations; ++i) groups[(*is_user)[i] ? 1 : 0].push_back(i);
    std::vector<double> cdfs[2];
    double totals[2] = {0, 0};
    for (int g = 0; g < 2; ++g) {
      Shuffle(&groups[g], rng);
      for (size_t r = 0; r < groups[g].size(); ++r) {
        cdfs[g].push_back(totals[g] += 1.0 / (static_cast<double>(r) + 21.0));
      }
    }
    std::vector<uint32_t> seq;
    seq.reserve(records);
    for (uint32_t i = 0; i < stations && seq.size() < static_cast<size_t>(records); ++i) {
      seq.push_back(i);
    }
    const double rest = static_cast<double>(records) - static_cast<double>(seq.size());
    double to_users =
        rest > 0 ? (0.475 * records - static_cast<double>(groups[1].size())) / rest : 0;
    to_users = std::clamp(to_users, 0.0, 1.0);
    while (seq.size() < static_cast<size_t>(records)) {
      int g = rng->Chance(to_users) ? 1 : 0;
      if (groups[g].empty()) g = 1 - g;
      double x = rng->Unit() * totals[g];
      size_t r = std::upper_bound(cdfs[g].begin(), cdfs[g].end(), x) - cdfs[g].begin();
      seq.push_back(groups[g][std::min(r, groups[g].size() - 1)]);
    }
    Shuffle(&seq, rng);
    return seq;
  }
  // Each station once, the rest by a Zipf-Mandelbrot law over a random
  // ranking of the stations: p(rank r) ~ 1 / (r + 20).
  std::vector<uint32_t> ranking(stations);
  for (uint32_t i = 0; i < stations; ++i) ranking[i] = i;
  Shuffle(&ranking, rng);
  std::vector<double> cdf(stations);
  double total = 0;
  for (uint32_t r = 0; r < stations; ++r) cdf[r] = (total += 1.0 / (r + 21.0));
  std::vector<uint32_t> seq;
  seq.reserve(records);
  for (uint32_t i = 0; i < stations && seq.size() < static_cast<size_t>(records); ++i) {
    seq.push_back(i);
  }
  while (seq.size() < static_cast<size_t>(records)) {
    double x = rng->Unit() * total;
    size_t r = std::upper_bound(cdf.begin(), cdf.end(), x) - cdf.begin();
    seq.push_back(ranking[std::min<size_t>(r, stations - 1)]);
  }
  Shuffle(&seq, rng);
  return seq;
}

void AppendRecord(const Universe& u, uint32_t station, int32_t n, int32_t records, Rng* rng,
                  std::string* out) {
  const std::string& base = u.Station(station);
  const uint64_t h = Hash(station);
  const bool ja = base[0] == 'J' || base[0] == '7';

  std::string call = base;
  if (rng->Chance(0.05)) {
    static const char* const kPortable[] = {"/1", "/2", "/3", "/4", "/5", "/6",
                                            "/7", "/8", "/9", "/0", "/P", "/M"};
    call += kPortable[rng->Below(12)];
  }
  // Thirty years of contacts in record order.
  const int64_t start_minutes = int64_t{9131} * 1440;  // 1995-01-01
  const int64_t minutes = start_minutes + int64_t{n} * (int64_t{30} * 365 * 1440) / records;
  int y, m, d;
  CivilFromDays(minutes / 1440, &y, &m, &d);
  char date[16], time[8];
  std::snprintf(date, sizeof date, "%04d%02d%02d", y, m, d);
  std::snprintf(time, sizeof time, "%02d%02d", static_cast<int>(minutes / 60 % 24),
                static_cast<int>(minutes % 60));

  double band_weights[16];
  for (int i = 0; i < 16; ++i) band_weights[i] = kBandInfo[i].weight;
  const BandInfo& band = kBandInfo[Pick(band_weights, 16, rng)];
  double mode_weights[12];
  bool vhf = band.low_mhz >= 144;
  for (int i = 0; i < 12; ++i) mode_weights[i] = vhf ? kModes[i].vhf_weight : kModes[i].hf_weight;
  const ModeInfo& mode = kModes[Pick(mode_weights, 12, rng)];
  char freq[32];
  double mhz = band.low_mhz + std::floor(rng->Unit() * band.span_khz) / 1000.0;
  std::snprintf(freq, sizeof freq, rng->Chance(0.3) ? "%.6f" : "%.3f", mhz);

  Field(out, "CALL", call);
  Field(out, "QSO_DATE", date);
  Field(out, "TIME_ON", time);
  Field(out, "BAND", band.adif);
  Field(out, "FREQ", freq);
  Field(out, "MODE", mode.mode);
  if (mode.submode != nullptr) Field(out, "SUBMODE", mode.submode);
  Field(out, "RST_SENT", mode.rst);
  Field(out, "RST_RCVD", mode.rst);
  if (h % 10 < 7) {
    std::string name;
    if (!ja) {
      name = kDxNames[(h >> 8) % 12];
    } else if ((h >> 4) % 10 < 6) {
      name = std::string(kFamilyNames[(h >> 8) % 20]) + kGivenNames[(h >> 16) % 12];
    } else {
      name = kRomaji[(h >> 16) % 12];
    }
    Field(out, "NAME", name);
  }
  if (ja && (h >> 24) % 10 < 7) Field(out, "QTH", kPlaces[(h >> 28) % 20]);
  if ((h >> 32) % 10 < 6) {
    char grid[8] = {'P', 'M', static_cast<char>('0' + (h >> 36) % 10),
                    static_cast<char>('0' + (h >> 40) % 10), 0};
    Field(out, "GRIDSQUARE", grid);
  }
  if (ja && (h >> 44) % 10 < 6) Field(out, "CNTY", std::to_string(1000 + (h >> 48) % 9000));
  // Confirmed by card about 30 %, on LoTW 50 %, on eQSL 20 % of the
  // contacts, each apart from the others (so 72 % by any of them).  The
  // eQSL draw is the record's own, not the stream's, so every other field
  // stays as it was before eQSL counted.
  Field(out, "QSL_SENT", rng->Chance(0.7) ? "Y" : "N");
  Field(out, "QSL_RCVD", rng->Chance(0.3) ? "Y" : "N");
  Field(out, "QSL_SENT_VIA", rng->Chance(0.1) ? "D" : "B");
  if (rng->Chance(0.5)) Field(out, "LOTW_QSL_RCVD", "Y");
  if (Hash(0xE95100000000ull + static_cast<uint64_t>(n)) % 100 < 20) {
    Field(out, "EQSL_QSL_RCVD", "Y");
  }
  if (rng->Chance(0.3)) Field(out, "COMMENT", kComments[rng->Below(8)]);
  Field(out, "STATION_CALLSIGN", kHolderCall);
  Field(out, "MY_GRIDSQUARE", "PM95pq");
  Field(out, "TX_PWR", rng->Chance(0.5) ? "100" : "50");
  *out += "<EOR>\n";
}

zarnel50::Status WriteAdif(const std::string& path, const Universe& u, int32_t records,
                           int64_t* bytes, Mix mix) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return zarnel50::Status::IOError("cannot write " + path);
  std::string buf =
      "Benchmark log written by pemrick_bench_gen\n"
      "<ADIF_VER:5>3.1.4 <PROGRAMID:13>pemrick_bench <EOH>\n";
  Rng rng(0xAD1F0000u + static_cast<uint64_t>(records));
  std::vector<bool> is_user;
  if (mix == Mix::kClub) {
    // The log's stations are the first N / 5 of the universe; in proportion
    // to the largest log, as many of them users as the largest log has.
    is_user.assign(std::max<uint32_t>(kStationsOfLargest, StationsOf(records)), false);
    for (uint32_t i : u.users) {
      if (i < kStationsOfLargest) is_user[i] = true;
    }
  }
  std::vector<uint32_t> seq = StationSequence(records, &rng, is_user.empty() ? nullptr : &is_user);
  *bytes = 0;
  bool ok = true;
  for (int32_t n = 0; n < records; ++n) {
    AppendRecord(u, seq[n], n, records, &rng, &buf);
    if (buf.size() >= (4 << 20) || n + 1 == records) {
      ok = ok && std::fwrite(buf.data(), 1, buf.size(), f) == buf.size();
      *bytes += static_cast<int64_t>(buf.size());
      buf.clear();
    }
  }
  ok = std::fclose(f) == 0 && ok;
  return ok ? zarnel50::Status::OK() : zarnel50::Status::IOError("cannot write " + path);
}

zarnel50::Status WriteUsers(const std::string& path, const Universe& u) {
  zarnel50::WriteOptions options;
  options.replace_existing = true;
  options.sync = false;  // throwaway benchmark files
  std::unique_ptr<zarnel50::UserListWriter> writer;
  zarnel50::Status s = zarnel50::UserListWriter::Create(path, options, &writer);
  std::string name;
  // The status is part of the loop condition, so the first failure, including one from Create,
  // ends the loop and is what the function returns.
  for (size_t i = 0; i < u.users.size() && s.ok(); ++i) {
    const std::string& call = u.calls[u.users[i]];
    // Changing the number before hashing gives the user list names that are chosen independently
    // of the names in the station's contacts.
    uint64_t h = Hash(u.users[i] ^ 0x5555);
    std::string utf8 = call[0] == 'J' || call[0] == '7'
                           ? std::string(kFamilyNames[h % 20]) + " " + kGivenNames[(h >> 8) % 12]
                           : std::string(kDxNames[h % 12]);
    port::Utf8ToCp932(utf8, &name);
    s = writer->Add({call, name});
  }
  // Committed only when every user was added.
  if (s.ok()) s = writer->Commit();
  return s;
}

}  // namespace

// One directory per record count, as in DIR/100000/log.adi, so several sizes can exist side by
// side. The mix is not part of the path: writing the same size with another mix replaces the
// files.
DatasetFiles FilesFor(const std::string& dir, int32_t records) {
  DatasetFiles f;
  f.dir = dir + "/" + std::to_string(records);
  f.adif = f.dir + "/log.adi";
  f.log = f.dir + "/log.mst";
  f.users = f.dir + "/UserList.usr";
  f.sqlite = f.dir + "/log.sqlite";
  return f;
}

// Accepts exactly these two lower-case words. For other text it returns false and leaves *mix as
// it was.
bool ParseMix(const std::string& text, Mix* mix) {
  if (text == "today") {
    *mix = Mix::kToday;
  } else if (text == "club") {
    *mix = Mix::kClub;
  } else {
    return false;
  }
  return true;
}

zarnel50::Status WriteDataset(const std::string& dir, int32_t records, std::string* summary,
                              Mix mix) {
  DatasetFiles files = FilesFor(dir, records);
  std::error_code ec;
  std::filesystem::create_directories(files.dir, ec);
  if (ec) return zarnel50::Status::IOError("cannot make " + files.dir + ": " + ec.message());
  if (records > kMaxRecords) {
    return zarnel50::Status::InvalidArgument("at most " + std::to_string(kMaxRecords) +
                                             " records: the call signs would run out");
  }
  static Universe today = MakeUniverse(Mix::kToday);
  static Universe club = MakeUniverse(Mix::kClub);
  Universe& universe = mix == Mix::kClub ? club : today;
  universe.Grow(StationsOf(records));
  int64_t bytes = 0;
  zarnel50::Status s = WriteAdif(files.adif, universe, records, &bytes, mix);
  if (s.ok()) s = WriteUsers(files.users, universe);
  importer::AdifImportResult result;
  importer::ImportOptions options;
  options.replace_existing = true;
  options.warn = [](const std::string&) {};
  if (s.ok()) s = importer::ImportAdif(files.adif, files.log, options, &result);
  if (s.ok()) {
    *summary = files.dir + ": " + std::to_string(result.imported) + " records (" +
               std::to_string(bytes / 1000000) + " MB of ADIF), " + std::to_string(kUsers) +
               " users" + (mix == Mix::kClub ? std::string(", club mix") : std::string());
  }
  return s;
}

}  // namespace bench
