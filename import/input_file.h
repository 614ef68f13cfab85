// input_file.h - an imported file, read whole into memory.
//
// The file is read rather than mapped: another program may cut it short
// while an import runs, and a mapping would then fault on the lost pages.
#ifndef PEMRICK_IMPORT_INPUT_FILE_H_
#define PEMRICK_IMPORT_INPUT_FILE_H_

#include <memory>
#include <string>
#include <string_view>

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

  // Reads the whole file; an empty file gives an empty text.  A file that
  // shrinks while it is read gives what it held up to its new end.
  zarnel50::Status Open(const std::string& path);
  std::string_view text() const { return {data_.get(), size_}; }

 private:
  // Anonymous memory of the system's (filled in at once, not page by page
  // as read() touches it); never a mapping of the file itself, so that a file
  // cut short by another program cannot fault the reader.
  struct Unmap {
    size_t size;  // of the mapping (value-initialized: 0)
    void operator()(char* p) const;
  };
  std::unique_ptr<char[], Unmap> data_;
  size_t size_ = 0;
};

}  // namespace importer

#endif  // PEMRICK_IMPORT_INPUT_FILE_H_
