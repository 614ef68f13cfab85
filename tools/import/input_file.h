// input_file.h - an imported file, mapped read-only into memory.
#ifndef PEMRICK_TOOLS_IMPORT_INPUT_FILE_H_
#define PEMRICK_TOOLS_IMPORT_INPUT_FILE_H_

#include <string>
#include <string_view>

#include "zarnel50_writer.h"

namespace importer {

class InputFile {
 public:
  InputFile() = default;
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Maps the whole file; an empty file gives an empty text.
  zarnel50::Status Open(const std::string& path);
  std::string_view text() const { return {data_, size_}; }

 private:
  const char* data_ = nullptr;
  size_t size_ = 0;
  bool mapped_ = false;
};

}  // namespace importer

#endif  // PEMRICK_TOOLS_IMPORT_INPUT_FILE_H_
