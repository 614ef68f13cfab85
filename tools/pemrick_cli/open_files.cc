#include "tools/pemrick_cli/open_files.h"

#include "logaccess/zn_ops.h"

OpenFiles::OpenFiles() : users_(new UserListBlock()), log_(new LogBlock()) {}

OpenFiles::~OpenFiles() {
  if (log_open_) Zn().ZarnelClose(log_.get(), 0);
  if (users_open_) Zn().User_close(users_.get());
}

bool OpenFiles::Open(const std::string& users_path, const std::string& log_path,
                     std::string* error) {
  const ZnOps& zn = Zn();
  users_->UserCount = -1;
  users_->AccessValue = ZN_ACCESS_VALUE;
  if (zn.User_open(0, 0, users_.get(), users_path.c_str()) != 0) {
    *error = "cannot open the user list " + users_path;
    return false;
  }
  users_open_ = true;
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
  return true;
}
