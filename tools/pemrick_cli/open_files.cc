// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tools/pemrick_cli/open_files.h"

#include "import/import_service.h"
#include "logaccess/zn_ops.h"
#include "tools/pemrick_cli/commands.h"

// Opens a user list and a log for one command, then reports damage and closes them when the object
// is destroyed. Open first turns both paths into library files through the import service, then
// opens the two and chooses the object that answers questions about them. users_open_ and
// log_open_ record how far Open came, so the destructor handles only what was opened. Damaged data
// also sets a flag outside the object, which main reads once the command has returned.
OpenFiles::OpenFiles() : users_(new UserListBlock()), log_(new LogBlock()) {}

namespace {

// Outside the class because the OpenFiles of a command is already destroyed when main asks;
// nothing sets it back to false.
bool answer_lacked_damaged_data = false;

// The lines for one file's damage; true when its data was damaged.  A
// file that is the program's copy of an export (`export_path` not empty)
// is imported again from it, so that the next run answers from a sound
// copy.
bool SayDamage(int32_t damage, const std::string& what, const std::string& path,
               const std::string& export_path, importer::ExportKind kind) {
  // A negative value stops here too, since its set bits would otherwise read as damage in the
  // tests below.
  if (damage <= 0) return false;
  const bool data = (damage & ZN_DAMAGE_DATA) != 0;
  if (!export_path.empty()) {
    importer::ImportRequest request;
    request.export_path = export_path;
    request.kind = kind;
    request.again = true;
    importer::ImportOutcome o = importer::ImportExport(request);
    if (o.state == importer::ImportState::kImported) {
      PrintError("the copy " + path + " of " + export_path + " was damaged" +
                 (data ? " (what could not be read is left out of the answer)" : "") +
                 "; it has been imported again" + (data ? ": run the command again" : ""));
      // The new copy serves the next run only. This answer was made from the damaged one, so
      // damaged data still counts.
      return data;
    }
    // No return here: after a failed import the general messages below follow, as for a library
    // file.
    PrintError("the copy " + path + " of " + export_path +
               " is damaged and could not be imported again: " +
               (o.error.empty() ? std::string("cancelled") : o.error));
  }
  // The index and data bits are tested separately, so a file with both gets both messages.
  if (damage & ZN_DAMAGE_INDEX) {
    PrintError("the index of the " + what + " " + path + " is damaged; the answer comes from the " +
               what + " itself; rebuild the index with: znlog reindex " + path);
  }
  if (data) {
    PrintError("the " + what + " " + path + " is damaged: what cannot be read is left out of " +
               "the answer; import the " + what + " again, or check it with: znlog check " + path);
  }
  return data;
}

}  // namespace

bool OpenFiles::AnswerLackedDamagedData() { return answer_lacked_damaged_data; }

void OpenFiles::ReportDamage() {
  const ZnOps& zn = Zn();
  if (log_open_ && SayDamage(zn.ZNW_damage(log_.get()), "log", log_path_, log_export_,
                             importer::ExportKind::kLog)) {
    answer_lacked_damaged_data = true;
  }
  if (users_open_ && SayDamage(zn.ZNU_damage(users_.get()), "user list", users_path_, users_export_,
                               importer::ExportKind::kUserList)) {
    answer_lacked_damaged_data = true;
  }
}

OpenFiles::~OpenFiles() {
  // Must come before the closes, as it asks the library about blocks that are still open.
  ReportDamage();
  if (log_open_) Zn().ZarnelClose(log_.get(), 0);
  if (users_open_) Zn().User_close(users_.get());
}

namespace {

// The library file for an export (the export itself when it is one).
bool LibraryFileOf(const std::string& path, importer::ExportKind kind, std::string* file,
                   std::string* copy_of, std::string* error) {
  importer::ImportRequest request;
  request.export_path = path;
  request.kind = kind;
  importer::ImportOutcome o = importer::ImportExport(request);
  if (!o.ok()) {
    *error = o.state == importer::ImportState::kCancelled ? path + ": import cancelled" : o.error;
    return false;
  }
  if (o.state == importer::ImportState::kImported && !o.counts.Clean()) PrintError(o.summary);
  // A stale copy passes the ok() test above, so the command goes on with the older data and only
  // this message tells the user.
  if (o.state == importer::ImportState::kStale) {
    PrintError(path + " could not be imported (" + o.error + "); its copy from before is used");
  }
  *file = o.library_path;
  // Left empty for a file that already was a library file; SayDamage then has no export to import
  // from and names the repair commands instead.
  if (o.state != importer::ImportState::kLibraryFile) *copy_of = path;
  return true;
}

}  // namespace

bool OpenFiles::Open(const std::string& users_export, const std::string& log_export,
                     std::string* error) {
  std::string users_path, log_path;
  // Both paths are resolved before either file is opened, so a failed import leaves nothing to
  // close.
  if (!LibraryFileOf(users_export, importer::ExportKind::kUserList, &users_path, &users_export_,
                     error) ||
      !LibraryFileOf(log_export, importer::ExportKind::kLog, &log_path, &log_export_, error)) {
    return false;
  }
  const ZnOps& zn = Zn();
  users_->UserCount = -1;
  users_->AccessValue = ZN_ACCESS_VALUE;
  if (zn.User_open(0, 0, users_.get(), users_path.c_str()) != 0) {
    *error = "cannot open the user list " + users_path;
    return false;
  }
  // Set before the index check, so that the destructor also closes the user list when that check
  // fails.
  users_open_ = true;
  users_path_ = users_path;
  if (users_->IndexFlag != 0) {
    *error = "the index of the user list " + users_path +
             " is missing or out of date; rebuild it with: znlog reindex " + users_path;
    return false;
  }
  if (zn.ZarnelOpen(0, log_.get(), log_path.c_str(), 0) != 0) {
    *error = "cannot open the log " + log_path;
    return false;
  }
  log_open_ = true;
  log_path_ = log_path;
  // questions_ is null until this line, so questions() may be used only after Open has returned
  // true.
  questions_ = ChooseQuestions(users_.get(), log_.get());
  return true;
}
