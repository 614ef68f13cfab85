// test_files.h - temporary folders and the small log and user list the
// library tests share, written by the library's own writer.
#ifndef PEMRICK_TESTS_ZARNEL50_TEST_FILES_H_
#define PEMRICK_TESTS_ZARNEL50_TEST_FILES_H_

#include <string>
#include <vector>

#include "zarnel50.h"
#include "zarnel50_writer.h"

namespace zntest {

// A fresh folder, removed with everything in it at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  // Names of the files in the folder, sorted.
  std::vector<std::string> List() const;

 private:
  std::string path_;
};

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
bool Exists(const std::string& path);

// CP932 texts of the tests (source files are UTF-8; CP932 stays in escapes).
inline constexpr char kYamada[] = "\x8e\x52\x93\x63";                    // 山田
inline constexpr char kTaroDesu[] = "\x91\xbe\x98\x59\x82\xc5\x82\xb7";  // 太郎です

// The shared log: record n is SampleLog()[n - 1].
struct SampleQso {
  std::string call, date, time, code, grid, qsl;
  uint16_t flags;
  std::string his, my, freq, mode, name, qth, remarks1, remarks2;
};
const std::vector<SampleQso>& SampleLog();
// The shared user list: user n is SampleUsers()[n - 1].
const std::vector<zarnel50::UserEntry>& SampleUsers();

zarnel50::LogRecord ToRecord(const SampleQso& q);

// Writes a log / user list (sync off: these are throwaway files).
zarnel50::Status WriteLog(const std::string& path, const std::vector<SampleQso>& qsos,
                          bool replace = false);
zarnel50::Status WriteUsers(const std::string& path, const std::vector<zarnel50::UserEntry>& users,
                            bool replace = false);

// A block filled with a byte pattern, as a caller's never-opened block is.
LogBlock GarbageLogBlock(unsigned char fill);
UserListBlock GarbageUserBlock(unsigned char fill);
UserListBlock FreshUserBlock();  // zeroed, with the access value

// Every record reached in call-sign order: by ZNW_seek("") and ZNW_skip,
// as "CALL#record" texts (record numbers found through ZNW_readv).
std::vector<std::string> CallOrderBySeek(LogBlock* block);
// The keys reached by idx_search("") and idx_next, read with Idx_KeyRead.
std::vector<std::string> KeysByIndex(LogBlock* block);

}  // namespace zntest

#endif  // PEMRICK_TESTS_ZARNEL50_TEST_FILES_H_
