// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "import/import_service.h"

#include <sys/stat.h>

#include <string>
#include <vector>

#include "import/adif_import.h"
#include "import/append_import.h"
#include "import/folders.h"
#include "import/import_lock.h"
#include "import/log_csv_import.h"
#include "import/source_stamp.h"
#include "import/user_import.h"
#include "port/files.h"

namespace importer {
namespace {

// The counts of a CSV or TSV import, a log's or a roster's: their results
// name the same counts alike.
template <typename CsvResult>
ImportCounts CsvCounts(const CsvResult& r) {
  ImportCounts c;
  c.read = r.rows;
  c.imported = r.imported;
  c.without_call = r.skipped_no_call;
  c.cut_to_fit = r.records_cut;
  if constexpr (requires { r.cut_fields; }) c.cut_fields = r.cut_fields;
  c.unmappable = r.unmappable;
  c.controls = r.controls;
  return c;
}

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

ImportOutcome Failed(ImportOutcome o, const std::string& name, bool users,
                     const FailureInfo& failure, const std::string& error) {
  o.state = ImportState::kFailed;
  o.error = error;
  o.message = JapaneseFailure(name, users, failure);
  return o;
}

// What a message adds when the copy from before is used.
std::string StaleNote(bool users) {
  return users ? "前に取り込んだユーザーリストを使います。"
               : "前に取り込んだ QSO データを使います。";
}

}  // namespace

ImportOutcome ImportExport(const ImportRequest& request) {
  ImportOutcome o;
  const std::string name = port::FileNamePart(request.export_path);
  const std::string absolute = AbsolutePath(request.export_path);
  const bool users = request.kind == ExportKind::kUserList;

  Fingerprint now;
  std::string head;
  FailureInfo failure;
  auto is_export = [&](const std::string& first_block) {
    o.format = FormatOf(request.export_path, first_block, request.kind);
    return o.format != ExportFormat::kLibraryFile;
  };
  if (zarnel50::Status s = TakeFingerprint(request.export_path, &head, &now, &failure, is_export);
      !s.ok()) {
    return Failed(o, name, users, failure, s.message());
  }
  if (o.format == ExportFormat::kLibraryFile) {
    o.state = ImportState::kLibraryFile;
    o.library_path = request.export_path;
    return o;
  }
  now.path = absolute;
  now.format = FormatName(o.format);

  const std::string data_folder =
      request.data_folder.empty() ? DefaultDataFolder() : request.data_folder;
  const std::string folder = CopyFolderOf(absolute, request.kind, data_folder);
  const std::string copy = CopyFileIn(folder, absolute, request.kind);
  const std::string stamp = folder + "/" + kStampName;
  o.library_path = copy;
  ImportLock lock;
  if (!lock.Take(data_folder, request.cancel)) {
    ImportOutcome cancelled;
    cancelled.state = ImportState::kCancelled;
    cancelled.format = o.format;
    return cancelled;
  }
  std::string noted;
  const bool had_stamp = ReadWhole(stamp, &noted);
  const std::string index = users ? zarnel50::UserIndexPath(copy) : zarnel50::LogIndexPath(copy);
  now.copy_id = CopyFileId(copy);
  if (!request.again && had_stamp && noted == now.Text() && Exists(copy) && Exists(index)) {
    o.state = ImportState::kUnchanged;
    return o;
  }

  std::vector<std::string> made;
  zarnel50::Status s = MakeFolders(folder, &made);
  if (!s.ok()) {
    return Failed(o, name, users, FailureInfo{ImportFailure::kNotWritten, 0, 0}, s.message());
  }
  RemoveLeftTemporaries(folder);
  // No stamp while the copy is being replaced: a kill before the new one is
  // written leaves none, so the next start imports again.
  RemoveStamp(stamp);

  ImportOptions options;
  options.replace_existing = true;
  options.progress = request.progress;
  options.cancel = request.cancel;
  std::vector<DamagedPlace> damaged;
  int64_t before = 0;  // an append: the records read before
  options.warn = [&o](const std::string& text) { o.warnings.push_back(text); };

  ImportCounts& c = o.counts;
  if (o.format == ExportFormat::kAdif) {
    AdifImportResult r;
    s = ImportAdifCopy(request.export_path, copy, kImportVersion, options, &r, &o.appended);
    c.read = r.read;
    c.imported = r.imported;
    c.without_call = r.skipped_no_call;
    c.damaged = r.skipped_damaged;
    c.cut_to_fit = r.records_cut;
    c.cut_fields = r.cut_fields;
    c.cut_at_character = r.cut_at_character;
    c.unmappable = r.issues[4];
    c.controls = r.issues[5];
    o.summary = r.Summary(request.export_path);
    damaged = r.damaged_places;
    failure = r.failure;
    before = r.records_before;
  } else if (o.format == ExportFormat::kLogCsv) {
    LogCsvImportResult r;
    s = ImportLogCsv(request.export_path, copy, options, &r);
    c = CsvCounts(r);
    failure = r.failure;
    o.summary = r.Summary(request.export_path);
  } else {
    UserImportResult r;
    s = ImportUsers(request.export_path, copy, options, &r);
    c = CsvCounts(r);
    failure = r.failure;
    o.summary = r.Summary(request.export_path);
  }
  if (!s.ok()) {
    // The copy from before keeps its stamp (which names it by its file id,
    // so it vouches for no other copy).
    if (had_stamp) WriteStampText(stamp, noted);
    RemoveMadeFolders(made);
    if (options.Cancelled()) {
      ImportOutcome cancelled;
      cancelled.state = ImportState::kCancelled;
      cancelled.format = o.format;
      return cancelled;
    }
    ImportOutcome failed;
    failed.format = o.format;
    failed = Failed(failed, name, users, failure, s.message());
    // Nowhere to write the new copy (a folder that cannot be written, a full
    // disk): the copy from before, whole as the writers leave it, is used,
    // and the message says that the export could not be imported.
    if (failure.kind == ImportFailure::kNotWritten && Exists(copy) && Exists(index)) {
      failed.state = ImportState::kStale;
      failed.library_path = copy;
      failed.message += "\n\n" + StaleNote(users);
    }
    return failed;
  }
  // Without its stamp the copy is only imported again next time.
  now.copy_id = CopyFileId(copy);
  WriteStamp(stamp, now);
  o.state = ImportState::kImported;
  if (!c.Clean()) {
    o.message = JapaneseSummary(name, users, c, damaged);
    if (o.appended) o.message = AppendedNote(before) + o.message;
  }
  return o;
}

}  // namespace importer
