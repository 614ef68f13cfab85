// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// input_file.h - an imported file, mapped whole.
//
// Another program may write the file afresh while an import runs (a logger
// saving its export).  Cut short, the mapping reads zeros instead of
// faulting (port::MappedFile); written again in place, its pages read the
// new text from wherever the reading had got to.  Either way the records
// read are not one file's, and CheckRead() tells the importer so.
#ifndef PEMRICK_IMPORT_INPUT_FILE_H_
#define PEMRICK_IMPORT_INPUT_FILE_H_

#include <sys/stat.h>

#include <string>
#include <string_view>

#include "import/import_report.h"
#include "port/mapped_file.h"
#include "zarnel50_writer.h"

namespace importer {

// True when path ends in suffix (written in lower case), the path's ASCII
// letters taken in any case: an export's extension, ".ADX" as ".adx".
bool EndsWithIgnoreCase(const std::string& path, std::string_view suffix);

// Opens `path` for reading when it is a regular file, and never waits: it
// is looked at before it is opened (a named pipe without a writer would
// stall the open, /dev/zero would never end), then opened non-blocking.
// On success *fd and *st are the open file's; otherwise *failure says why
// (kUnreadable with errno, or kNotAFile) and the status words it as znlog
// does ("PATH: not a regular file", "PATH: <errno's text>").
zarnel50::Status OpenRegularFile(const std::string& path, int* fd, struct stat* st,
                                 FailureInfo* failure);

class InputFile {
 public:
  InputFile() = default;
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Maps the whole file; an empty file gives an empty text.
  zarnel50::Status Open(const std::string& path);
  std::string_view text() const {
    return {reinterpret_cast<const char*>(file_.data()), file_.size()};
  }
  // After the text was read: OK when it was the file's as it was opened;
  // a failure to report (and nothing to write) when the file was cut short
  // beneath the mapping, or changed since it was opened (its size, or the
  // times of its last change and write, as the open file has them now).
  zarnel50::Status CheckRead();
  // Gives back the mapping's pages once the text is read through (it stays
  // readable: port::MappedFile::DropPages).
  void DropPages() const { file_.DropPages(); }
  // Why Open or CheckRead failed (kNone while they have not).
  const FailureInfo& failure() const { return failure_; }
  // Open and CheckRead as an import calls them: a failure is also copied to
  // *failure, the import's own.
  zarnel50::Status Open(const std::string& path, FailureInfo* failure);
  zarnel50::Status CheckRead(FailureInfo* failure);

 private:
  void Close();

  port::MappedFile file_;
  std::string path_;
  int fd_ = -1;
  struct stat opened_ {};  // the file as it was mapped
  FailureInfo failure_;
};

// The start of every import: *result made empty and `input` opened on
// `in_path`; on failure result->failure says why.
template <typename Result>
zarnel50::Status StartImport(const std::string& in_path, Result* result, InputFile* input) {
  *result = Result();
  return input->Open(in_path, &result->failure);
}

}  // namespace importer

#endif  // PEMRICK_IMPORT_INPUT_FILE_H_
