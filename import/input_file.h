// input_file.h - an imported file, mapped whole.
//
// Another program may cut the file short while an import runs (a logger
// writing its export afresh).  The mapping then reads zeros instead of
// faulting (port::MappedFile), and damaged() tells the importer that what
// it read cannot be trusted.
#ifndef PEMRICK_IMPORT_INPUT_FILE_H_
#define PEMRICK_IMPORT_INPUT_FILE_H_

#include <string>
#include <string_view>

#include "port/mapped_file.h"
#include "zarnel50_writer.h"

namespace importer {

// True when path ends in suffix (written in lower case), the path's ASCII
// letters taken in any case: an export's extension, ".ADX" as ".adx".
bool EndsWithIgnoreCase(const std::string& path, std::string_view suffix);

class InputFile {
 public:
  InputFile() = default;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Maps the whole file; an empty file gives an empty text.
  zarnel50::Status Open(const std::string& path);
  std::string_view text() const {
    return {reinterpret_cast<const char*>(file_.data()), file_.size()};
  }
  // True once the file was found cut short beneath its mapping: the text
  // read as zeros from then on, and an import of it must fail.
  bool damaged() const { return file_.damaged(); }
  // The failure to report then.
  zarnel50::Status DamagedStatus() const;

 private:
  port::MappedFile file_;
  std::string path_;
};

}  // namespace importer

#endif  // PEMRICK_IMPORT_INPUT_FILE_H_
