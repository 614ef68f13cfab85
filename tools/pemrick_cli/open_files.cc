#include "tools/pemrick_cli/open_files.h"

#include "import/import_service.h"
#include "logaccess/zn_ops.h"
#include "tools/pemrick_cli/commands.h"

OpenFiles::OpenFiles() : users_(new UserListBlock()), log_(new LogBlock()) {}

namespace {

bool answer_lacked_damaged_data = false;

// The lines for one file's damage; true when its data was damaged.
bool SayDamage(int32_t damage, const std::string& what, const std::string& path,
               const std::string& again) {
  if (damage <= 0) return false;
  if (damage & ZN_DAMAGE_INDEX) {
    PrintError("the index of the " + what + " " + path + " is damaged; the answer comes from the " +
               what + " itself; rebuild the index with: znlog reindex " + path);
  }
  if (damage & ZN_DAMAGE_DATA) {
    PrintError("the " + what + " " + path + " is damaged: what cannot be read is left out of " +
               "the answer; " + again);
    return true;
  }
  return false;
}

}  // namespace

bool OpenFiles::AnswerLackedDamagedData() { return answer_lacked_damaged_data; }

void OpenFiles::ReportDamage() {
  const ZnOps& zn = Zn();
  if (log_open_ && SayDamage(zn.ZNW_damage(log_.get()), "log", log_path_,
                             "import the log again, or check it with: znlog check " + log_path_)) {
    answer_lacked_damaged_data = true;
  }
  if (users_open_ &&
      SayDamage(zn.ZNU_damage(users_.get()), "user list", users_path_,
                "import the user list again, or check it with: znlog check " + users_path_)) {
    answer_lacked_damaged_data = true;
  }
}

OpenFiles::~OpenFiles() {
  ReportDamage();
  if (log_open_) Zn().ZarnelClose(log_.get(), 0);
  if (users_open_) Zn().User_close(users_.get());
}

namespace {

// The library file for an export (the export itself when it is one).
bool LibraryFileOf(const std::string& path, importer::ExportKind kind, std::string* file,
                   std::string* error) {
  importer::ImportRequest request;
  request.export_path = path;
  request.kind = kind;
  importer::ImportOutcome o = importer::ImportExport(request);
  if (!o.ok()) {
    *error = o.state == importer::ImportState::kCancelled ? path + ": import cancelled" : o.error;
    return false;
  }
  if (o.state == importer::ImportState::kImported && !o.counts.Clean()) PrintError(o.summary);
  if (o.state == importer::ImportState::kStale) {
    PrintError(path + " could not be imported (" + o.error + "); its copy from before is used");
  }
  *file = o.library_path;
  return true;
}

}  // namespace

bool OpenFiles::Open(const std::string& users_export, const std::string& log_export,
                     std::string* error) {
  std::string users_path, log_path;
  if (!LibraryFileOf(users_export, importer::ExportKind::kUserList, &users_path, error) ||
      !LibraryFileOf(log_export, importer::ExportKind::kLog, &log_path, error)) {
    return false;
  }
  const ZnOps& zn = Zn();
  users_->UserCount = -1;
  users_->AccessValue = ZN_ACCESS_VALUE;
  if (zn.User_open(0, 0, users_.get(), users_path.c_str()) != 0) {
    *error = "cannot open the user list " + users_path;
    return false;
  }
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
  return true;
}
