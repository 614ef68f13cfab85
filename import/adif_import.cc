// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "import/adif_import.h"

#include <sched.h>

#include <algorithm>
#include <memory>
#include <system_error>
#include <thread>

#include "import/adi_reader.h"
#include "import/adx_reader.h"
#include "import/input_file.h"
#include "import/parallel_read.h"
#include "import/read_ahead.h"
#include "port/cp932.h"

namespace importer {
namespace {

// Bit f of the mask stands for the field numbered f: a mask of 5 names fields 0 and 2, joined by a
// comma, and a mask of 0 gives an empty text.
std::string FieldList(uint32_t fields) {
  std::string s;
  for (int f = 0; f < kAdifFieldCount; ++f) {
    if ((fields & (1u << f)) == 0) continue;
    if (!s.empty()) s += ", ";
    s += AdifFieldName(static_cast<AdifField>(f));
  }
  return s;
}

}  // namespace

std::string AdifImportResult::Summary(const std::string& in_path) const {
  std::string s =
      in_path + " (" + (adx ? std::string("ADX") : EncodingName(encoding)) + "): " +
      (records_before > 0 ? std::to_string(records_before) + " records read before, then "
                          : std::string()) +
      std::to_string(read) + " records read, " + std::to_string(imported) + " imported, " +
      std::to_string(skipped_no_call + skipped_damaged) + " skipped";
  std::string why;
  if (skipped_no_call > 0) why = std::to_string(skipped_no_call) + " without a call sign";
  if (skipped_damaged > 0) {
    why += (why.empty() ? "" : ", ") + std::to_string(skipped_damaged) + " damaged";
  }
  if (!why.empty()) s += " (" + why + ")";
  SummaryWarnings w;
  for (int bit = 1; bit < kMapIssueKinds; ++bit) {
    w.Add(issues[bit], std::string("with ") + MapIssueText(bit));
  }
  w.Add(records_cut, "with fields cut to fit");
  w.Add(cut_at_character, "values whose length ends inside a character");
  s += w.Text();
  if (lengths_in_characters > 0) {
    s += "; " + std::to_string(lengths_in_characters) + " values had their length in characters";
  }
  return s;
}

zarnel50::Status ImportAdif(const std::string& in_path, const std::string& out_path,
                            const ImportOptions& options, AdifImportResult* result) {
  InputFile input;
  zarnel50::Status s = StartImport(in_path, result, &input);
  if (!s.ok()) return s;
  return ImportAdifRecords(in_path, &input, AdifPart{}, out_path, options, result);
}

namespace {

// The processors this process may run on (its affinity, as a pinned or
// confined process has it), else the machine's.
int UsableProcessors() {
  cpu_set_t set;
  if (::sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0) {
    return CPU_COUNT(&set);
  }
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

}  // namespace

zarnel50::Status ImportAdifRecords(const std::string& in_path, InputFile* input,
                                   const AdifPart& part, const std::string& out_path,
                                   const ImportOptions& options, AdifImportResult* result) {
  *result = AdifImportResult();
  FailureInfo* failure = &result->failure;
  zarnel50::Status s;
  const std::string_view whole = input->text();
  std::string_view text = whole.substr(std::min(part.from, whole.size()));

  std::unique_ptr<RecordSource> source;
  AdiReader* adi = nullptr;
  result->adx = EndsWithIgnoreCase(in_path, ".adx") || LooksLikeAdx(text);
  if (result->adx) {
    result->encoding = Encoding::kUtf8;  // the XML reader hands out UTF-8
    source = std::make_unique<AdxReader>(text);
  } else {
    Encoding e = options.encoding;
    if (Utf8BomLength(text) > 0 && e == Encoding::kAuto) e = Encoding::kUtf8;
    if (e == Encoding::kAuto) e = DetectEncoding(text);
    result->encoding = e;
    auto reader = std::make_unique<AdiReader>(text, e == Encoding::kUtf8);
    adi = reader.get();
    source = std::move(reader);
  }
  if (!options.strict) source->SkipDamagedRecords();

  zarnel50::WriteOptions write_options;
  write_options.replace_existing = options.replace_existing;
  // Loggers write a few hundred bytes a record; room for one per 64 bytes
  // is more than any real export needs.
  write_options.expected_records = text.size() / 64;
  std::unique_ptr<zarnel50::LogWriter> writer;
  s = zarnel50::LogWriter::Create(out_path, write_options, &writer);
  if (!s.ok()) return Failing(failure, ImportFailure::kNotWritten, s);

  // A tagged file large enough for more than one piece is read and mapped
  // on several threads.
  std::unique_ptr<ParallelAdiRead> parallel;
  if (adi != nullptr) {
    int threads = options.read_threads;
    if (threads == 0) {
      threads = std::clamp(UsableProcessors() - 2, 1, ImportOptions::kMaxReadThreads);
    }
    if (threads > 1 && text.size() > options.read_piece_bytes) {
      parallel = std::make_unique<ParallelAdiRead>(text, result->encoding == Encoding::kUtf8,
                                                   !options.strict, result->encoding, threads,
                                                   options.read_piece_bytes);
    }
  }

  QsoMapper mapper(result->encoding);
  // One kind of warning per MapIssue bit, and one for damaged records.
  constexpr int kDamagedWarning = kMapIssueKinds;
  WarningLog warnings(options, kMapIssueKinds + 1);
  // A tagged file is read ahead on a thread of its own while this one maps
  // and writes; its lines are counted here, apart from the reader's own
  // count for the places of damaged records.
  std::unique_ptr<ReadAhead> ahead;
  if (adi != nullptr && !parallel) ahead = std::make_unique<ReadAhead>(adi);
  // Lines are counted in the whole file, a part's records after its start.
  LineCounter lines(whole);
  AdifRecord direct;  // the record read without read-ahead (ADX)
  auto line_of = [&](const MappedRecord& record) {
    if (adi == nullptr && part.from == 0) return source->LineOf(direct);
    return record.offset < 0 ? int64_t{0}
                             : lines.LineOf(part.from + static_cast<size_t>(record.offset));
  };
  // Where the reader stopped, as a place in the whole file.
  auto placed = [&](ParseError e) {
    if (part.from == 0) return e;
    e.line = 0;
    if (e.offset >= 0) {
      e.offset += static_cast<int64_t>(part.from);
      e.line = lines.LineOf(static_cast<size_t>(e.offset));
    }
    return e;
  };
  // Each result as ParallelAdiRead gives it, mapped here when read here.
  MappedRecord one;
  const MappedRecord* item = &one;
  auto next = [&] {
    if (parallel) return parallel->Next(&item);
    const AdifRecord* record = &direct;
    const ParseError* error = &source->error();
    one.result = ahead ? ahead->Next(&record, &error) : source->Next(&direct);
    if (one.result == 1) {
      one.number = record->number;
      one.offset = record->offset;
      one.issues = mapper.Map(*record, &one.out);
      one.text_fields = mapper.text_fields();
    } else if (one.result == kNextDamaged || one.result < 0) {
      one.error = *error;
    }
    return one.result;
  };
  auto report = [&](bool writing) {
    if (!options.progress) return;
    ImportProgress p;
    p.records = result->read;
    p.bytes_total = static_cast<int64_t>(text.size());
    p.bytes_done = writing ? p.bytes_total : adi != nullptr ? item->offset : -1;
    p.writing = writing;
    options.progress(p);
  };
  int r;
  while ((r = next()) > 0) {
    if (++result->read % kProgressEvery == 0) {
      if (options.Cancelled()) return CancelledStatus(in_path, failure);
      report(false);
    }
    if (r == kNextDamaged) {
      ++result->skipped_damaged;
      const ParseError e = placed(item->error);
      std::string text =
          Locate(in_path, e) + (e.to_end ? "; not imported" : "; skipped to the next <EOR>");
      if (result->skipped_damaged <= options.warnings_per_kind) {
        result->damaged_places.push_back(DamagedPlace{e.line, e.to_end});
      }
      warnings.Add(kDamagedWarning, text);
      continue;
    }
    const uint32_t issues = item->issues;
    const zarnel50::LogRecord& out = item->out;
    if (issues != 0) {
      std::string where = in_path + ":" + std::to_string(line_of(*item)) + ": record " +
                          std::to_string(part.records_before + item->number);
      if ((issues & kIssueNoCall) == 0) where += " (" + port::Cp932ToUtf8(out.call) + ")";
      for (int bit = 0; bit < kMapIssueKinds; ++bit) {
        if ((issues & (1u << bit)) == 0) continue;
        ++result->issues[bit];
        std::string text = where + ": " + MapIssueText(bit);
        if ((1u << bit) == kIssueNoCall) text += "; skipped";
        if ((1u << bit) & (kIssueUnmappable | kIssueControls)) {
          text += " in " + FieldList(item->text_fields);
        }
        warnings.Add(bit, text);
      }
    }
    if (issues & kIssueNoCall) {
      ++result->skipped_no_call;
      continue;
    }
    s = item->prepared ? writer->AddPrepared(item->ready) : writer->Add(out);
    if (!s.ok()) return Failing(failure, ImportFailure::kNotWritten, s);
    if (uint32_t cut = writer->last_cut(); cut != 0) result->cut_fields.Note(cut, out);
    ++result->imported;
  }
  const ParseError stopped = placed(item->error);  // the reader's, before it is stopped
  ahead.reset();  // the reader's thread has ended: its stats are final
  // Cut short or written again beneath the reading: the records are not one file's.
  if (zarnel50::Status read = input->CheckRead(failure); !read.ok()) return read;
  if (adi != nullptr) {
    const AdiReader::Stats& stats = parallel ? parallel->stats() : adi->stats();
    result->lengths_in_characters = stats.lengths_in_characters;
    result->cut_at_character = stats.values_cut_at_character;
  }
  if (r < 0) {
    return Failing(failure, ImportFailure::kDamaged,
                   zarnel50::Status::Corruption(Locate(in_path, stopped)), stopped.line);
  }
  if (result->imported == 0) {
    std::string why = std::to_string(result->skipped_no_call) + " without a call sign";
    if (result->skipped_damaged > 0)
      why += ", " + std::to_string(result->skipped_damaged) + " damaged";
    return Failing(failure, ImportFailure::kNothingToImport,
                   zarnel50::Status::InvalidArgument(in_path + ": no record to import (" +
                                                     std::to_string(result->read) + " read, " +
                                                     why + "); nothing written"));
  }
  if (options.Cancelled()) return CancelledStatus(in_path, failure);
  report(true);
  // Nothing reads the readers' memory or the export's pages again: both
  // are given back on a thread of their own while the writer finishes.
  std::thread releasing;
  struct Joiner {
    std::thread& thread;
    ~Joiner() {
      if (thread.joinable()) thread.join();
    }
  } joiner{releasing};
  if (parallel) {
    try {
      releasing = std::thread([input, readers = std::move(parallel)]() mutable {
        readers.reset();
        input->DropPages();
      });
    } catch (const std::system_error&) {
    }
  }
  s = writer->Commit();
  if (releasing.joinable()) releasing.join();
  if (!s.ok()) return Failing(failure, ImportFailure::kNotWritten, s);
  result->records_cut = writer->stats().records_cut;
  return zarnel50::Status::OK();
}

}  // namespace importer
