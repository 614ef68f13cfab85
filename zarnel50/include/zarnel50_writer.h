// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// zarnel50_writer.h - the C++ side of the log library: writing logs and user
// lists with their indexes, and rebuilding an index.
//
// All texts are CP932 bytes.  Files are written beside their final name and
// renamed into place, so a reader never sees half a file.  The file formats
// are described in docs/file-formats.md.
#ifndef ZARNEL50_WRITER_H_
#define ZARNEL50_WRITER_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#if defined(ZARNEL50_BUILDING)
#define ZN_CXX_API __attribute__((visibility("default")))
#else
#define ZN_CXX_API
#endif

namespace zarnel50 {

// Result of an operation that can fail; ok() or a code with a message.
class ZN_CXX_API Status {
 public:
  enum Code { kOk = 0, kNotFound, kCorruption, kInvalidArgument, kIOError, kExists };

  Status() = default;
  static Status OK() { return Status(); }
  static Status NotFound(std::string msg) { return Status(kNotFound, std::move(msg)); }
  static Status Corruption(std::string msg) { return Status(kCorruption, std::move(msg)); }
  static Status InvalidArgument(std::string msg) {
    return Status(kInvalidArgument, std::move(msg));
  }
  static Status IOError(std::string msg) { return Status(kIOError, std::move(msg)); }
  static Status Exists(std::string msg) { return Status(kExists, std::move(msg)); }

  bool ok() const { return code_ == kOk; }
  Code code() const { return code_; }
  const std::string& message() const { return message_; }
  std::string ToString() const;

 private:
  Status(Code code, std::string msg) : code_(code), message_(std::move(msg)) {}
  Code code_ = kOk;
  std::string message_;
};

struct WriteOptions {
  // An existing file of the same name is replaced only when this is set.
  bool replace_existing = false;
  // Sync the files and their folder before and after renaming them into
  // place.  Only tests and benchmarks on throwaway files turn this off.
  bool sync = true;
  // How many records a log writer should make room for at once: a hint (an
  // importer's guess from the size of its input, rather too high than too
  // low; room never used costs address space, not memory).  0: none.
  uint64_t expected_records = 0;
};

// One logged contact, as the importer hands it over.  Fixed fields longer
// than their width are cut at a character boundary; the eight variable texts
// (his .. remarks2) share the 764-byte text area of a QsoView and are cut
// from the end (remarks2 first) when together they do not fit.
struct LogRecord {
  std::string_view call, date, time, code, grid_loc, qsl;
  uint16_t flags = 0;
  std::string_view his, my, freq, mode, name, qth, remarks1, remarks2;
};

// A record that owns its texts, for callers that make records before they
// write them; its fields in LogRecord's order (every one with its
// initializer, so designated initializers may leave any out).
struct OwnedLogRecord {
  std::string call{}, date{}, time{}, code{}, grid_loc{}, qsl{};
  uint16_t flags = 0;
  std::string his{}, my{}, freq{}, mode{}, name{}, qth{}, remarks1{}, remarks2{};

  // The record the writer takes; it refers to these texts.
  LogRecord View() const {
    return LogRecord{call, date, time, code, grid_loc, qsl,      flags,   his,
                     my,   freq, mode, name, qth,      remarks1, remarks2};
  }
};

// The fields of a LogRecord, as bits of LogWriter::last_cut().
enum LogField : uint32_t {
  kLogCall = 1u << 0,
  kLogDate = 1u << 1,
  kLogTime = 1u << 2,
  kLogCode = 1u << 3,
  kLogGridLoc = 1u << 4,
  kLogQsl = 1u << 5,
  kLogHis = 1u << 6,
  kLogMy = 1u << 7,
  kLogFreq = 1u << 8,
  kLogMode = 1u << 9,
  kLogName = 1u << 10,
  kLogQth = 1u << 11,
  kLogRemarks1 = 1u << 12,
  kLogRemarks2 = 1u << 13,
};
constexpr int kLogFieldCount = 14;

// Counts of what a writer had to change to make the records fit.
struct WriteStats {
  int64_t records = 0;
  int64_t records_cut = 0;  // records with at least one field cut
};

// A record in the form the log stores it, made by LogWriter::Prepare on
// any thread, so that most of the work of adding it can be done beside
// the writer: what AddPrepared leaves is placing its texts.  Its texts lie
// in memory the caller keeps unchanged until the record is added.
struct PreparedLogRecord {
  static constexpr size_t kTextRoom = 764;  // the most bytes its texts take
  uint8_t entry[72] = {};                   // the record's entry but where its texts lie
  uint8_t cover[15] = {};                   // its cover text (in the index)
  uint32_t head_check = 0;                  // CRC-32C of the entry's first 64 bytes
  int32_t band = 0;                         // FreqPCheck of its frequency as stored
  uint16_t text_length = 0;                 // the bytes of its texts
  uint16_t mode_at = 0, mode_length = 0;    // its mode within the texts
  uint32_t cut = 0;                         // the LogField bits cut to fit
  const uint8_t* texts = nullptr;           // the eight texts, each zero-terminated
};

// Writes a log (NAME.mst) and its call-sign index beside it.
class ZN_CXX_API LogWriter {
 public:
  static Status Create(const std::string& mst_path, const WriteOptions& options,
                       std::unique_ptr<LogWriter>* writer);
  virtual ~LogWriter();  // without Commit() nothing is left behind

  // Adds the next record (record numbers count from 1 in the order added).
  virtual Status Add(const LogRecord& record) = 0;
  // Puts `record` into the writer's form: its texts into `texts`
  // (PreparedLogRecord::kTextRoom bytes), which *out then refers to.
  // Touches nothing but its arguments: any thread may call it.
  static void Prepare(const LogRecord& record, uint8_t* texts, PreparedLogRecord* out);
  // Adds the next record as Prepare made it: the same bytes as Add of the
  // record Prepare was given, last_cut() and stats() alike.
  virtual Status AddPrepared(const PreparedLogRecord& record) = 0;
  // Writes the record table and the index, syncs and renames both files into
  // place, the log first.  Exists when the log appeared meanwhile and
  // replace_existing is not set; the files are then left as they were.
  virtual Status Commit() = 0;
  virtual const WriteStats& stats() const = 0;
  // The fields the last Add cut to fit (LogField bits; 0 when all fitted).
  virtual uint32_t last_cut() const = 0;
};

// One listed user.  Call sign and name are stored in full, as given (up to
// a zero byte, which no text can hold); User_Read and User_Seek hand out the
// call sign's first 7 bytes and the name cut to 13 bytes.  A user without a
// call sign (empty, or starting with a zero byte) is refused.
struct UserEntry {
  std::string_view call, name;
};

// Writes a user list (UserList.usr) and its index (UserList.udx) beside it.
class ZN_CXX_API UserListWriter {
 public:
  static Status Create(const std::string& usr_path, const WriteOptions& options,
                       std::unique_ptr<UserListWriter>* writer);
  virtual ~UserListWriter();

  virtual Status Add(const UserEntry& user) = 0;
  virtual Status Commit() = 0;
  virtual const WriteStats& stats() const = 0;
};

// Rebuilds the index of a log (".mst") or a user list (".usr") from the data
// file, recognised by its content; the data file itself is not changed.  The
// new index replaces the old one atomically (options.replace_existing does
// not matter here).  NotFound when the file is missing, Corruption when it
// is damaged, InvalidArgument when it is neither a log nor a user list.
ZN_CXX_API Status RebuildIndex(const std::string& path,
                               const WriteOptions& options = WriteOptions());

// Writes the log at mst_path anew as its records followed by those of the
// log at tail_path (record numbers go on from the first log's count), and
// its index afresh; the records are taken as they are stored, so the result
// holds what one writer given all of them would have written.  Written
// beside mst_path and renamed into place, the log first.  Corruption when
// either log is damaged; the log at mst_path is then as it was.
ZN_CXX_API Status AppendLog(const std::string& mst_path, const std::string& tail_path,
                            const WriteOptions& options = WriteOptions());

// Reads every byte of one of the library's files (a log, a user list or
// the index of either) and tests it: in `damage` one line per damaged
// place, naming it by its byte positions, empty for a sound file.  An
// index is also compared with the index its data file beside it gives,
// when that one is there and sound; `note` (when given) says when it was
// not.  Files of the earlier versions, which have no checks, are tested in
// their layout and readability alone.  IOError when the file cannot be
// read; the damage found is not an error of the call.
ZN_CXX_API Status CheckFile(const std::string& path, std::vector<std::string>* damage,
                            std::string* note = nullptr);

// The index files the library reads beside a log and a user list: the data
// file's extension (from the last '.' of its name) replaced by ".ndx" for a
// log and by ".udx" for a user list, or that appended when it has none.
ZN_CXX_API std::string LogIndexPath(const std::string& mst_path);
ZN_CXX_API std::string UserIndexPath(const std::string& usr_path);

// Whether a file name (its last part alone) is one of the temporary names
// the writers write under beside a final name (".NAME.tmp" and 16 hex
// digits): what a writer killed midway leaves behind.
ZN_CXX_API bool IsWriterTemporaryName(std::string_view file_name);

}  // namespace zarnel50

#endif  // ZARNEL50_WRITER_H_
