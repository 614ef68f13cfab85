// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// pemrick_bench - the award count, the contact list, the page read, the open
// and the import, answered by our library and routines, by SQLite and by an
// in-memory bound on the data set of pemrick_bench_gen; prints the times
// (medians) and their ratios, and writes them as Markdown.
//
//   pemrick_bench DIR [--out FILE] [--quick] [RECORDS...]
#include <sys/utsname.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/alloc_count.h"
#include "bench/dataset.h"
#include "bench/sides.h"
#include "import/adi_reader.h"
#include "import/adif_import.h"
#include "import/input_file.h"
#include "import/qso_mapper.h"
#include "import/text_encoding.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

// --quick: every time from a single run, for checking that the three sides
// agree (the test) rather than for measuring.
bool g_quick = false;

// Seconds from t until now as a double. The clock is steady, so a change of the system time during
// a run cannot distort a measurement.
double Since(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

// Takes its own copy because it sorts, so the caller's samples keep their order. An even count
// averages the two middle values: 1, 2, 4, 9 gives 3. v must hold at least one value, or the index
// n / 2 - 1 wraps around.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The median time of one call of fn: after a first call, samples of enough
// calls to last about 2 ms each, as many samples as fit in about half a
// second (at least 5, at most 21).
template <typename F>
double MedianSeconds(F&& fn) {
  auto t = Clock::now();
  fn();
  // The floor of one nanosecond keeps the divisions below from dividing by zero when the clock
  // shows no progress over a very short call.
  double once = std::max(Since(t), 1e-9);
  // A quick run thus reports the very first call, with whatever one-time cost it carries.
  if (g_quick) return once;
  // A call of about 10 us is repeated some 200 times per sample, and the sample count is then
  // capped at 21. A call of 50 ms runs once per sample and gets 10 samples; a call of 1 s still
  // gets 5.
  int per_sample = static_cast<int>(std::clamp(2e-3 / once, 1.0, 100000.0));
  int samples = static_cast<int>(std::clamp(0.5 / (once * per_sample), 5.0, 21.0));
  std::vector<double> times;
  for (int s = 0; s < samples; ++s) {
    t = Clock::now();
    for (int i = 0; i < per_sample; ++i) fn();
    // The clock is read once around the whole batch and the result divided, so the cost of reading
    // it is spread over per_sample calls.
    times.push_back(Since(t) / per_sample);
  }
  return Median(times);
}

// A time with a unit that suits it.
std::string TimeText(double s) {
  char buf[32];
  // A negative time is the mark for "not measured" that Row starts with; it prints as a dash.
  if (s < 0) return "-";
  if (s < 1e-3) {
    std::snprintf(buf, sizeof buf, "%.1f us", s * 1e6);
  } else if (s < 1) {
    std::snprintf(buf, sizeof buf, "%.2f ms", s * 1e3);
  } else {
    std::snprintf(buf, sizeof buf, "%.2f s", s);
  }
  return buf;
}

// How many times b fits into a. A side that was not measured (-1) or a time of zero gives a dash
// instead of a meaningless quotient.
std::string RatioText(double a, double b) {
  if (a <= 0 || b <= 0) return "-";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f x", a / b);
  return buf;
}

// Decimal text with a comma wherever the digits still to come are a multiple of three: 1234567
// gets one before the 2 and one before the 5, giving 1,234,567. Meant for values from 0 up.
std::string Grouped(int64_t v) {
  std::string s = std::to_string(v), out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (i > 0 && (s.size() - i) % 3 == 0) out += ',';
    out += s[i];
  }
  return out;
}

// One line of the result table. A time left at -1 means that side has no answer to the question,
// and the printing functions show a dash for it. A row with checked set must have all three times,
// since PrintTargets divides them without a test.
struct Row {
  std::string question;
  double ours = -1, sqlite = -1, bound = -1;
  double bound_scan = -1;  // awards: the bound's one pass over the log
  std::string answer;
  std::string note;
  bool checked = false;  // an award or list question: the 5x and 3x targets apply
};

// Everything measured on one log size: RunSize fills it, Print and PrintTargets only read it.
// Times are in seconds, heap figures in bytes. An entry in failures does not stop the run but
// makes the program exit with 1.
struct SizeResult {
  int32_t records = 0;
  std::vector<Row> rows;
  double sqlite_load = 0, bound_load = 0;
  double import_s = 0, import_parse_s = 0;
  int64_t adif_bytes = 0;
  double open_ours = 0, open_sqlite = 0;
  int64_t heap_fresh = 0, heap_again = 0, heap_table = 0;
  int64_t heap_first = 0;  // a list build right after the open
  int32_t matches = 0;
  std::vector<std::string> failures;  // answers that disagree
};

// Parse only: what the import costs without the writer.
double ParseOnlySeconds(const std::string& adif) {
  // The clock starts before the file is opened, so opening it and detecting the encoding count as
  // parsing. The reader works on a view of the input's text, so input has to stay alive until the
  // loop ends.
  auto t = Clock::now();
  importer::InputFile input;
  if (!input.Open(adif).ok()) return -1;
  std::string_view text = input.text();
  importer::Encoding e = importer::DetectEncoding(text);
  importer::AdiReader reader(text, e == importer::Encoding::kUtf8);
  importer::QsoMapper mapper(e);
  importer::AdifRecord record;
  zarnel50::LogRecord out;
  int64_t sum = 0;
  while (reader.Next(&record) > 0) {
    mapper.Map(record, &out);
    // Adding up the call lengths uses each mapped record, so the optimizer cannot drop the work. A
    // sum of zero means nothing useful was read, and the time is reported as -1.
    sum += static_cast<int64_t>(out.call.size());
  }
  if (sum == 0) return -1;
  return Since(t);
}

// Runs all questions on one log size, in an order that matters: our files are opened first because
// both other sides are loaded from them, and the import comes last, after both are closed. Returns
// false when a step cannot be carried out; answers that disagree are collected in r->failures and
// still return true.
bool RunSize(const std::string& dir, int32_t records, SizeResult* r) {
  DatasetFiles files = FilesFor(dir, records);
  r->records = records;
  std::string error;
  OurSide ours;
  if (!ours.Open(files.users, files.log, &error)) {
    std::fprintf(stderr, "pemrick_bench: %s (run pemrick_bench_gen first)\n", error.c_str());
    return false;
  }
  std::fprintf(stderr, "%d records: loading SQLite and the bound...\n", records);
  SqliteSide sqlite;
  auto t = Clock::now();
  // Builds the SQLite file from our open side, so every run compares databases made from the same
  // records. The file is closed afterwards and opened again below, which keeps loading apart from
  // the timed questions.
  if (!sqlite.Create(files.sqlite, &ours, &error)) {
    std::fprintf(stderr, "pemrick_bench: SQLite: %s\n", error.c_str());
    return false;
  }
  r->sqlite_load = Since(t);
  sqlite.Close();
  BoundSide bound;
  t = Clock::now();
  bound.Load(&ours);
  r->bound_load = Since(t);
  if (!sqlite.Open(files.sqlite, &error)) {
    std::fprintf(stderr, "pemrick_bench: SQLite: %s\n", error.c_str());
    return false;
  }

  std::fprintf(stderr, "%d records: measuring...\n", records);
  // Opening both files (closing is not timed).
  {
    std::vector<double> o, s;
    ours.Close();
    sqlite.Close();
    // Each round opens and closes both sides in turn, so both see similar conditions. With 31
    // rounds, an odd number, the median is a time that really occurred.
    for (int i = 0; i < (g_quick ? 1 : 31); ++i) {
      t = Clock::now();
      bool ok = ours.Open(files.users, files.log, &error);
      o.push_back(Since(t));
      if (!ok) return false;
      ours.Close();
      t = Clock::now();
      ok = sqlite.Open(files.sqlite, &error);
      s.push_back(Since(t));
      if (!ok) return false;
      sqlite.Close();
    }
    r->open_ours = Median(o);
    r->open_sqlite = Median(s);
    // The loop leaves both sides closed; the questions that follow need them open.
    if (!ours.Open(files.users, files.log, &error) || !sqlite.Open(files.sqlite, &error)) {
      return false;
    }
    Row row;
    row.question = "open both files";
    row.ours = r->open_ours;
    row.sqlite = r->open_sqlite;
    row.note = "bound: nothing to open";
    r->rows.push_back(row);
  }

  // Records a failure unless all three numbers are equal. Our answer is the reference, so
  // comparing it with each of the others is enough.
  auto check = [r](const std::string& q, int64_t a, int64_t b, int64_t c) {
    if (a != b || a != c) {
      r->failures.push_back(q + ": ours " + std::to_string(a) + ", SQLite " + std::to_string(b) +
                            ", bound " + std::to_string(c));
    }
  };

  // The awards: station, contact, station b+m, contact b+m; each without a
  // confirmation condition, then with LoTW, then with any confirmation.
  for (uint16_t confirmations : {uint16_t{0}, kBenchLotw, kBenchAnyConfirmation}) {
    for (int q = 0; q < 4; ++q) {
      // The low bit of q chooses contacts over stations and the next bit adds the band and mode
      // condition, so q = 2 asks for stations on the band and mode.
      bool contact = q & 1, band_mode = q & 2;
      Row row;
      row.question =
          QuestionName(static_cast<Question>(contact ? (band_mode ? 3 : 1) : (band_mode ? 2 : 0)),
                       confirmations);
      row.checked = true;
      // Every variant is asked once before any timing, which checks the answers and also leaves
      // the library's first-use tables built, so even a quick run does not time their making. The
      // bound is asked in both its forms, and each must agree.
      int32_t a = ours.Award(contact, band_mode, confirmations);
      int32_t b = sqlite.Award(contact, band_mode, confirmations);
      int32_t c = bound.Award(contact, band_mode, false, confirmations);
      int32_t c2 = bound.Award(contact, band_mode, true, confirmations);
      check(row.question, a, b, c);
      check(row.question + " (keyed bound)", a, b, c2);
      row.answer = Grouped(a);
      row.ours = MedianSeconds([&] { ours.Award(contact, band_mode, confirmations); });
      row.sqlite = MedianSeconds([&] { sqlite.Award(contact, band_mode, confirmations); });
      double scan = MedianSeconds([&] { bound.Award(contact, band_mode, false, confirmations); });
      double keyed = MedianSeconds([&] { bound.Award(contact, band_mode, true, confirmations); });
      // The bound is the faster of its two forms: a scan of 2 ms against a keyed 3 ms gives 2 ms.
      // The scan's time is also kept by itself for PrintTargets.
      row.bound = std::min(scan, keyed);
      row.bound_scan = scan;
      row.note = "bound " + std::string(scan <= keyed ? "scan" : "keyed") + " (scan " +
                 TimeText(scan) + ", keyed " + TimeText(keyed) + ")";
      r->rows.push_back(row);
    }
    // The loop produced station, contact, station b+m, contact b+m. Exchanging the middle two puts
    // each plain question directly before its band and mode form. This relies on exactly four rows
    // having just been added.
    std::swap(r->rows[r->rows.size() - 2], r->rows[r->rows.size() - 3]);
  }

  // The list's scan: without a condition, on the band and mode, then both
  // with LoTW.
  std::vector<int32_t> list_ours, list_sqlite, list_bound;
  for (int q = 0; q < 4; ++q) {
    // Here the low bit of q switches the band and mode condition, and the upper half of the range
    // adds LoTW.
    bool band_mode = q & 1;
    uint16_t confirmations = q < 2 ? 0 : kBenchLotw;
    Row row;
    row.question =
        QuestionName(band_mode ? Question::kListBandMode : Question::kList, confirmations);
    row.checked = true;
    std::vector<int32_t> a, b, c;
    ours.List(band_mode, &a, confirmations);
    sqlite.List(band_mode, &b, confirmations);
    bound.List(band_mode, &c, confirmations);
    // The vectors are compared element by element, so the same rows in another order also count as
    // a disagreement. When the sizes differ, check records them; when they are equal, check stays
    // silent and the second message is needed.
    if (a != b || a != c) {
      check(row.question + " (rows)", static_cast<int64_t>(a.size()),
            static_cast<int64_t>(b.size()), static_cast<int64_t>(c.size()));
      if (a.size() == b.size() && a.size() == c.size()) {
        r->failures.push_back(row.question + ": same counts, different rows");
      }
    }
    row.answer = Grouped(static_cast<int64_t>(a.size())) + " rows";
    row.ours = MedianSeconds([&] { ours.List(band_mode, &a, confirmations); });
    row.sqlite = MedianSeconds([&] { sqlite.List(band_mode, &b, confirmations); });
    row.bound = MedianSeconds([&] { bound.List(band_mode, &c, confirmations); });
    r->rows.push_back(row);
    // The list without any condition is kept to choose the page from.
    if (q == 0) list_ours = a;
  }

  // One visible page of the list: 40 rows from the middle.
  if (list_ours.size() >= static_cast<size_t>(kPageRows)) {
    // The first row of a page centred in the list: with 100 matches and 40 rows the page covers
    // indexes 30 to 69. A list shorter than one page produces no page row at all.
    const int32_t* page = list_ours.data() + (list_ours.size() - kPageRows) / 2;
    Row row;
    row.question = QuestionName(Question::kPage);
    uint64_t bytes = ours.ReadPage(page, kPageRows);
    row.answer = Grouped(static_cast<int64_t>(bytes)) + " bytes";
    row.ours = MedianSeconds([&] { ours.ReadPage(page, kPageRows); });
    row.sqlite = MedianSeconds([&] { sqlite.ReadPage(page, kPageRows); });
    row.bound = MedianSeconds([&] { bound.ReadPage(page, kPageRows); });
    row.note = "40 x ZNW_readv + 15 x QsoFieldText";
    r->rows.push_back(row);
  }

  // The first award and the first list after opening: these build the
  // tables the library makes at its first search or look-up, and touch the
  // freshly mapped files.
  for (int q = 0; q < 2; ++q) {
    std::vector<double> times;
    std::vector<int32_t> rows;
    for (int i = 0; i < (g_quick ? 1 : 5); ++i) {
      ours.Close();
      // A new open for each round throws away what the last round built, so every sample is again
      // a first question.
      if (!ours.Open(files.users, files.log, &error)) return false;
      // Swapping with an empty vector gives the storage back, which clear() would not do. The list
      // must allocate its table inside the measured stretch, or the heap figure would miss it.
      std::vector<int32_t>().swap(rows);
      // The peak is lowered to the live bytes before the call, so peak minus before is the extra
      // memory the call needed at its worst moment. Only memory from operator new is counted.
      ResetHeapPeak();
      int64_t before = HeapLiveBytes();
      t = Clock::now();
      if (q == 0) {
        ours.Award(false, false);
      } else {
        ours.List(false, &rows);
      }
      times.push_back(Since(t));
      // Each round overwrites the figure, so the last one stays.
      if (q == 1) r->heap_first = HeapPeakBytes() - before;
    }
    Row row;
    row.question = q == 0 ? "station award, first after open" : "list scan, first after open";
    row.ours = Median(times);
    row.note = "builds the library's search tables";
    r->rows.push_back(row);
  }

  // Heap of a list build: a fresh table, then the same table again.
  {
    std::vector<int32_t> fresh;
    ResetHeapPeak();
    int64_t before = HeapLiveBytes();
    // The files are still open from the last round above and a list has already run on them, so
    // this figure leaves out the tables built at first use, unlike heap_first.
    r->matches = ours.List(false, &fresh);
    r->heap_fresh = HeapPeakBytes() - before;
    // Capacity rather than size: the room reserved for rows, which can exceed the number of
    // matches.
    r->heap_table = static_cast<int64_t>(fresh.capacity() * sizeof(int32_t));
    ResetHeapPeak();
    before = HeapLiveBytes();
    // The vector keeps its storage from the call before, so what shows up here is memory the build
    // needs beyond a table that is already large enough.
    ours.List(false, &fresh);
    r->heap_again = HeapPeakBytes() - before;
  }
  ours.Close();
  sqlite.Close();

  // The import: ADIF to log and index, as znlog import-adif does it
  // (synced), and the parse alone.
  {
    // file_size throws when the ADIF file does not exist, so the data set has to include it.
    r->adif_bytes = static_cast<int64_t>(std::filesystem::file_size(files.adif));
    std::string out = files.dir + "/import.mst";
    std::vector<double> times, parse;
    // Fewer repeats for large logs: 2,000,000 records run 3 times, 500,000 run 5 times. Either
    // count is odd, so the median is a real run.
    int reps = g_quick ? 1 : records >= 1000000 ? 3 : 5;
    for (int i = 0; i < reps; ++i) {
      importer::AdifImportResult result;
      importer::ImportOptions options;
      options.replace_existing = true;
      // The callback discards warnings, so no output to the terminal falls within the timed
      // import.
      options.warn = [](const std::string&) {};
      // Each import writes new files: removing the last run's is not part
      // of the question.
      std::remove(out.c_str());
      std::remove(zarnel50::LogIndexPath(out).c_str());
      t = Clock::now();
      zarnel50::Status s = importer::ImportAdif(files.adif, out, options, &result);
      times.push_back(Since(t));
      if (!s.ok()) {
        std::fprintf(stderr, "pemrick_bench: import: %s\n", s.ToString().c_str());
        return false;
      }
      parse.push_back(ParseOnlySeconds(files.adif));
    }
    std::remove(out.c_str());
    std::remove(zarnel50::LogIndexPath(out).c_str());
    r->import_s = Median(times);
    r->import_parse_s = Median(parse);
    Row row;
    row.question = "import ADIF (parse + write)";
    row.ours = r->import_s;
    // The parse alone stands in the bound column, so ours/bound shows how much the writing adds: 3
    // s in all over 2 s of parsing gives 1.5.
    row.bound = r->import_parse_s;
    char note[128];
    // A megabyte is 1,000,000 bytes here: 300,000,000 bytes in 1.5 s print as 300 MB and 200 MB/s.
    std::snprintf(note, sizeof note, "%.0f MB of ADIF, %.0f MB/s; bound: parse only",
                  r->adif_bytes / 1e6, r->adif_bytes / 1e6 / r->import_s);
    row.note = note;
    row.answer = Grouped(records) + " records";
    r->rows.push_back(row);
  }

  // The statements, for the sqlite3 command (the condition's band code,
  // mode and confirmations written in).  award_lotw.sql and award_all.sql
  // ask for LoTW and for any confirmation.
  auto literal = [](std::string sql, uint16_t confirmations = 0) {
    for (auto [mark, value] :
         {std::pair<std::string, std::string>{"?1", std::to_string(BenchBandCode())},
          {"?2", std::string("'") + kBenchMode + "'"},
          {"?3", std::to_string(confirmations)}}) {
      for (size_t at; (at = sql.find(mark)) != std::string::npos;) sql.replace(at, 2, value);
    }
    return sql;
  };
  // The statements without conditions are written as they are; the _cw ones pass through literal
  // with the confirmations left at 0.
  for (auto [name, sql] :
       {std::pair<const char*, std::string>{"award.sql", SqliteSide::AwardSql(false, false)},
        {"award_contacts.sql", SqliteSide::AwardSql(true, false)},
        {"award_cw.sql", literal(SqliteSide::AwardSql(false, true))},
        {"award_contacts_cw.sql", literal(SqliteSide::AwardSql(true, true))},
        {"list.sql", SqliteSide::ListSql(false, true)},
        {"list_cw.sql", literal(SqliteSide::ListSql(true, true))}}) {
    std::ofstream(files.dir + "/" + name) << sql << ";\n";
  }
  // The same six questions for each of the two confirmation conditions, twelve files with names
  // such as award_cw_lotw.sql. Even those without band and mode go through literal, as they carry
  // the confirmations.
  for (auto [suffix, confirmations] :
       {std::pair<std::string, uint16_t>{"_lotw", kBenchLotw}, {"_all", kBenchAnyConfirmation}}) {
    for (auto [name, sql] : {std::pair<std::string, std::string>{
                                 "award", SqliteSide::AwardSql(false, false, confirmations)},
                             {"award_contacts", SqliteSide::AwardSql(true, false, confirmations)},
                             {"award_cw", SqliteSide::AwardSql(false, true, confirmations)},
                             {"award_contacts_cw", SqliteSide::AwardSql(true, true, confirmations)},
                             {"list", SqliteSide::ListSql(false, true, confirmations)},
                             {"list_cw", SqliteSide::ListSql(true, true, confirmations)}}) {
      std::ofstream(files.dir + "/" + name + suffix + ".sql")
          << literal(sql, confirmations) << ";\n";
    }
  }
  return true;
}

// Describes the machine for the report. The model is taken from the first "model name" line of
// /proc/cpuinfo, skipping the colon and the blank after it; without such a line it stays "unknown
// CPU". The core count is 0 when the library cannot tell it.
std::string Machine() {
  std::string model = "unknown CPU";
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string line;
  while (std::getline(cpuinfo, line)) {
    if (line.rfind("model name", 0) == 0) {
      model = line.substr(line.find(':') + 2);
      break;
    }
  }
  struct utsname u;
  std::string kernel = uname(&u) == 0 ? std::string(u.sysname) + " " + u.release : "";
  return model + ", " + std::to_string(std::thread::hardware_concurrency()) + " cores, " + kernel;
}

// The time of the report in UTC, taken through gmtime so that it matches the suffix written in the
// format.
std::string Today() {
  std::time_t now = std::time(nullptr);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M UTC", std::gmtime(&now));
  return buf;
}

// Writes one size's results, as aligned columns for the terminal or as a Markdown table. Only the
// table has room for the notes. In Markdown each line below the table gets a blank line before it,
// or the lines would run together into one paragraph.
void Print(const SizeResult& r, FILE* out, bool markdown) {
  if (markdown) {
    std::fprintf(out, "\n### Log of %s records, %s users\n\n", Grouped(r.records).c_str(),
                 Grouped(kUsers).c_str());
    std::fprintf(out,
                 "| question | ours | SQLite | bound | SQLite/ours | ours/bound | answer | "
                 "note |\n|---|---:|---:|---:|---:|---:|---:|---|\n");
  } else {
    std::fprintf(out, "\nlog of %s records, %s users\n", Grouped(r.records).c_str(),
                 Grouped(kUsers).c_str());
    std::fprintf(out, "%-36s %11s %11s %11s %12s %11s  %s\n", "question", "ours", "SQLite", "bound",
                 "SQLite/ours", "ours/bound", "answer");
  }
  for (const Row& row : r.rows) {
    // The two ratios point in opposite directions: with ours at 2 ms, SQLite at 10 ms and the
    // bound at 1 ms they read 5.0 x and 2.0 x, where a larger first and a smaller second are
    // better for us.
    std::string so = RatioText(row.sqlite, row.ours), ob = RatioText(row.ours, row.bound);
    if (markdown) {
      std::fprintf(out, "| %s | %s | %s | %s | %s | %s | %s | %s |\n", row.question.c_str(),
                   TimeText(row.ours).c_str(), TimeText(row.sqlite).c_str(),
                   TimeText(row.bound).c_str(), so.c_str(), ob.c_str(), row.answer.c_str(),
                   row.note.c_str());
    } else {
      std::fprintf(out, "%-36s %11s %11s %11s %12s %11s  %s\n", row.question.c_str(),
                   TimeText(row.ours).c_str(), TimeText(row.sqlite).c_str(),
                   TimeText(row.bound).c_str(), so.c_str(), ob.c_str(), row.answer.c_str());
    }
  }
  const char* pre = markdown ? "\n" : "";
  std::fprintf(out, "%sloaded apart: SQLite %s (inserts and indexes), bound %s\n", pre,
               TimeText(r.sqlite_load).c_str(), TimeText(r.bound_load).c_str());
  std::fprintf(out,
               "%sheap of a list build: %s bytes with a fresh table (its room for the %s "
               "records: %s bytes), %s bytes with the table of the build before; %s matches\n",
               pre, Grouped(r.heap_fresh).c_str(), Grouped(r.records).c_str(),
               Grouped(r.heap_table).c_str(), Grouped(r.heap_again).c_str(),
               Grouped(r.matches).c_str());
  std::fprintf(out,
               "%sheap of the first list build after the open: %s bytes (with the user list's "
               "look-up table, made as the scan searches the list)\n",
               pre, Grouped(r.heap_first).c_str());
  for (const std::string& f : r.failures)
    std::fprintf(out, "%sANSWERS DISAGREE: %s\n", pre, f.c_str());
}

// The targets, for the largest log measured.
void PrintTargets(const SizeResult& r, FILE* out, bool markdown) {
  const char* item = markdown ? "- " : "  ";
  std::fprintf(
      out, markdown ? "\n### Targets (log of %s records)\n\n" : "\ntargets (log of %s records)\n",
      Grouped(r.records).c_str());
  for (const Row& row : r.rows) {
    // Leaves out the open, page, first-use and import rows; opening and import have targets of
    // their own below.
    if (!row.checked) continue;
    double so = row.sqlite / row.ours, ob = row.ours / row.bound;
    std::string scan;
    // Only award rows have a scan time; for list rows it is still -1 and the extra text stays
    // empty.
    if (row.bound_scan > 0) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "; %.1f x the bound's one pass", row.ours / row.bound_scan);
      scan = buf;
    }
    // The verdict uses the unrounded ratio, so 2.96 prints as 3.0 x and still reads NOT met. Ours
    // at 2 ms against 7 ms for SQLite and 1.6 ms for the bound meets both limits.
    std::fprintf(out, "%s%s: %.1f x faster than SQLite (%s), %.1f x the bound (%s%s)\n", item,
                 row.question.c_str(), so, so >= 3 ? "met" : "NOT met", ob,
                 ob <= 2 ? "met" : "NOT met", scan.c_str());
  }
  std::fprintf(out, "%sopen both files: %s (%s)\n", item, TimeText(r.open_ours).c_str(),
               r.open_ours < 5e-3 ? "met" : "NOT met");
  double mbs = r.adif_bytes / 1e6 / r.import_s;
  // Both the rate and the total time must hold: 1,200 MB in 5.5 s is about 218 MB/s, yet it fails
  // the limit of 5 s.
  std::fprintf(out, "%simport: %.0f MB/s, %s for %s records (%s)\n", item, mbs,
               TimeText(r.import_s).c_str(), Grouped(r.records).c_str(),
               mbs >= 200 && r.import_s < 5 ? "met" : "NOT met");
}

}  // namespace
}  // namespace bench

// Measures the sizes one after another and prints each as soon as it is done, then the targets and
// the machine. Exits with 2 for a missing directory argument, 1 when a size cannot be measured,
// the report file cannot be opened or any answers disagree, and 0 otherwise.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: pemrick_bench DIR [--out FILE] [--quick] [RECORDS...]\n");
    return 2;
  }
  std::string dir = argv[1], out_path;
  std::vector<int32_t> sizes;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
      out_path = argv[++i];
    } else if (std::strcmp(argv[i], "--quick") == 0) {
      bench::g_quick = true;
    } else {
      sizes.push_back(std::atoi(argv[i]));
    }
  }
  // Without sizes on the command line the standard ones are used, so sizes is not empty from here
  // on and results.back() below is valid.
  if (sizes.empty()) sizes.assign(std::begin(bench::kSizes), std::end(bench::kSizes));

  std::vector<bench::SizeResult> results;
  bool ok = true;
  for (int32_t n : sizes) {
    bench::SizeResult r;
    // A size that cannot be measured ends the program at once, before the targets and the Markdown
    // file. Disagreeing answers only clear ok, and the remaining sizes still run.
    if (!bench::RunSize(dir, n, &r)) return 1;
    ok = ok && r.failures.empty();
    bench::Print(r, stdout, false);
    results.push_back(r);
  }
  // The targets are judged on the last size measured, so sizes given by hand should end with the
  // largest.
  bench::PrintTargets(results.back(), stdout, false);
  std::string machine = bench::Machine(), date = bench::Today();
  std::printf("\nmachine: %s\ndate: %s\n", machine.c_str(), date.c_str());
  if (!out_path.empty()) {
    FILE* f = std::fopen(out_path.c_str(), "w");
    if (f == nullptr) return 1;
    // The two blanks before each line end are Markdown's line break.
    std::fprintf(f, "Machine: %s  \nDate: %s  \nMedians; times of one question.\n", machine.c_str(),
                 date.c_str());
    for (const bench::SizeResult& r : results) bench::Print(r, f, true);
    bench::PrintTargets(results.back(), f, true);
    std::fclose(f);
  }
  // Disagreement is reported through the exit status only after all output is written, so a test
  // can rely on the status while the report still shows what differed.
  return ok ? 0 : 1;
}
