#include "import/import_service.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "import/adif_import.h"
#include "import/adx_reader.h"
#include "import/append_import.h"
#include "import/folders.h"
#include "import/input_file.h"
#include "import/log_csv_import.h"
#include "import/user_import.h"

namespace importer {
namespace {

// Raised whenever a change of the importers changes what a copy holds (the
// SSB fold, say): copies noted with another version are imported again.
constexpr int kImportVersion = 2;

constexpr size_t kBlock = 64 * 1024;  // hashed at each end of the export
constexpr char kStampName[] = "source.stamp";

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

uint64_t Fnv1a(const void* data, size_t size, uint64_t h = 14695981039346656037ull) {
  const unsigned char* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
  return h;
}

std::string Hex(uint64_t v) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016" PRIx64, v);
  return buf;
}

std::string AbsolutePath(const std::string& path) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(path, ec);
  if (ec) return path;
  return p.lexically_normal().string();
}

std::string BaseName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The export's name without its extension, as a file name of its own: at
// most 64 bytes (cut at a UTF-8 character), no control characters.
std::string StemOf(const std::string& path) {
  std::string name = BaseName(path);
  size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  if (name.size() > 64) {
    size_t n = 64;
    while (n > 0 && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80) --n;
    name.resize(n);
  }
  for (char& c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '_';
  }
  if (name.empty() || name == "." || name == "..") name = "export";
  return name;
}

// Up to `size` bytes of the file from `offset`; what could be read.
std::string ReadAt(int fd, off_t offset, size_t size) {
  std::string out(size, '\0');
  size_t done = 0;
  while (done < size) {
    ssize_t n = pread(fd, out.data() + done, size - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  out.resize(done);
  return out;
}

// What the copy's stamp notes of its export.
struct Fingerprint {
  std::string path;
  std::string format;
  int64_t size = -1;
  int64_t mtime_ns = 0;
  std::string ends;  // hash of the first and the last block

  std::string Text() const {
    return "pemrick-import " + std::to_string(kImportVersion) + "\nformat " + format + "\nsize " +
           std::to_string(size) + "\nmtime " + std::to_string(mtime_ns) + "\nends " + ends +
           "\npath " + path + "\n";
  }
};

// The export's fingerprint, from one open file; on failure *failure says why
// (OpenRegularFile).
zarnel50::Status TakeFingerprint(const std::string& path, std::string* head, Fingerprint* f,
                                 FailureInfo* failure) {
  struct stat st;
  int fd;
  zarnel50::Status s = OpenRegularFile(path, &fd, &st, failure);
  if (!s.ok()) return s;
  f->size = static_cast<int64_t>(st.st_size);
  f->mtime_ns = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  *head = ReadAt(fd, 0, kBlock);
  uint64_t h = Fnv1a(head->data(), head->size());
  if (st.st_size > static_cast<off_t>(kBlock)) {
    off_t from = std::max(static_cast<off_t>(kBlock), st.st_size - static_cast<off_t>(kBlock));
    std::string tail = ReadAt(fd, from, static_cast<size_t>(st.st_size - from));
    h = Fnv1a(tail.data(), tail.size(), h);
  }
  close(fd);
  f->ends = Hex(h);
  return zarnel50::Status::OK();
}

bool ReadWhole(const std::string& path, std::string* text) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  char buf[4096];
  size_t n;
  text->clear();
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text->append(buf, n);
  std::fclose(f);
  return true;
}

// Writes the stamp beside the copy (through a file renamed into place).
bool WriteStamp(const std::string& stamp, const Fingerprint& f) {
  std::string temp = stamp + ".tmp" + std::to_string(getpid());
  FILE* out = std::fopen(temp.c_str(), "wb");
  if (out == nullptr) return false;
  std::string text = f.Text();
  bool ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  ok = std::fflush(out) == 0 && ok;
  ok = fsync(fileno(out)) == 0 && ok;
  ok = std::fclose(out) == 0 && ok;
  if (ok) ok = std::rename(temp.c_str(), stamp.c_str()) == 0;
  if (!ok) std::remove(temp.c_str());
  return ok;
}

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

const char* FormatName(ExportFormat format) {
  switch (format) {
    case ExportFormat::kLibraryFile:
      return "library";
    case ExportFormat::kAdif:
      return "adif";
    case ExportFormat::kLogCsv:
      return "log-csv";
    case ExportFormat::kRoster:
      return "roster";
  }
  return "";
}

ExportFormat FormatOf(const std::string& path, std::string_view head, ExportKind kind) {
  if (head.substr(0, 8) == "ZNLOGMST" || head.substr(0, 8) == "ZNUSRLST" ||
      EndsWithIgnoreCase(path, ".mst") || EndsWithIgnoreCase(path, ".usr")) {
    return ExportFormat::kLibraryFile;
  }
  if (kind == ExportKind::kUserList) return ExportFormat::kRoster;
  for (const char* ext : {".adi", ".adif", ".adx"}) {
    if (EndsWithIgnoreCase(path, ext)) return ExportFormat::kAdif;
  }
  for (const char* ext : {".csv", ".tsv", ".txt"}) {
    if (EndsWithIgnoreCase(path, ext)) return ExportFormat::kLogCsv;
  }
  // Another name: ADIF when it reads as ADIF (XML, or the tags that end a
  // header or a record), else the log's CSV.
  if (LooksLikeAdx(head)) return ExportFormat::kAdif;
  std::string lower(head);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (lower.find("<eor>") != std::string::npos || lower.find("<eoh>") != std::string::npos) {
    return ExportFormat::kAdif;
  }
  return ExportFormat::kLogCsv;
}

std::string CopyFolderOf(const std::string& absolute, ExportKind kind,
                         const std::string& data_folder) {
  std::string folder = data_folder.empty() ? DefaultDataFolder() : data_folder;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  const char* sub = kind == ExportKind::kLog ? "/logs/" : "/users/";
  return folder + sub + StemOf(absolute) + "-" + Hex(Fnv1a(absolute.data(), absolute.size()));
}

std::string CopyFileIn(const std::string& folder, const std::string& absolute, ExportKind kind) {
  return folder + "/" + (kind == ExportKind::kLog ? StemOf(absolute) + ".mst" : "UserList.usr");
}

// One import at a time among this user's programs: the window and
// pemrick-cli may take the same export at once, and each renames a copy's
// data file and index one after the other, so two at once could leave one
// import's data file beside the other's index, and a stamp that takes them
// for the export's.  The lock is an exclusive flock on "import.lock" in the
// data folder, taken before the stamp is read and held until it is written;
// it goes with the process, however that ends.  Where the file system has
// no locks, imports go on without.
class ImportLock {
 public:
  ImportLock() = default;
  ImportLock(const ImportLock&) = delete;
  ImportLock& operator=(const ImportLock&) = delete;
  ~ImportLock() {
    if (fd_ >= 0) close(fd_);  // and with it the lock
  }
  // Waits for the lock, looking at `cancel` every 20 ms; false only when
  // cancelled meanwhile.
  bool Take(const std::string& data_folder, const std::atomic<bool>* cancel) {
    std::vector<std::string> made;  // the data folder stays: the lock file lives there
    if (!MakeFolders(data_folder, &made).ok()) return true;
    fd_ = open((data_folder + "/import.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0) return true;
    while (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK && errno != EINTR) return true;  // no locks here
      if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) return false;
      usleep(20000);
    }
    return true;
  }

 private:
  int fd_ = -1;
};

// Removes what imports that were killed left in a copy's folder: the
// writers' temporary files.  Only under the lock, when no other import can
// be writing there.
void RemoveLeftTemporaries(const std::string& folder) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (zarnel50::IsWriterTemporaryName(entry.path().filename().string())) {
      std::filesystem::remove(entry.path(), error);
    }
  }
}

ImportOutcome Failed(ImportOutcome o, const std::string& name, bool users,
                     const FailureInfo& failure, const std::string& error) {
  o.state = ImportState::kFailed;
  o.error = error;
  o.message = JapaneseFailure(name, users, failure);
  return o;
}

}  // namespace

ExportFormat DetectExportFormat(const std::string& path, ExportKind kind) {
  std::string head;
  struct stat st;
  int fd;
  FailureInfo failure;
  if (OpenRegularFile(path, &fd, &st, &failure).ok()) {
    head = ReadAt(fd, 0, kBlock);
    close(fd);
  }
  return FormatOf(path, head, kind);
}

std::string DefaultDataFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') {
    std::string s = xdg;
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s + "/pemrick";
  }
  const char* home = std::getenv("HOME");
  std::string h = home != nullptr && home[0] != '\0' ? home : "";
  if (h.empty()) {
    if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) {
      h = pw->pw_dir;
    }
  }
  while (h.size() > 1 && h.back() == '/') h.pop_back();
  return h + "/.local/share/pemrick";
}

std::string CopyPathOf(const std::string& export_path, ExportKind kind,
                       const std::string& data_folder) {
  std::string absolute = AbsolutePath(export_path);
  return CopyFileIn(CopyFolderOf(absolute, kind, data_folder), absolute, kind);
}

ImportOutcome ImportExport(const ImportRequest& request) {
  ImportOutcome o;
  const std::string name = BaseName(request.export_path);
  const std::string absolute = AbsolutePath(request.export_path);
  const bool users = request.kind == ExportKind::kUserList;

  Fingerprint now;
  std::string head;
  FailureInfo failure;
  if (zarnel50::Status s = TakeFingerprint(request.export_path, &head, &now, &failure); !s.ok()) {
    return Failed(o, name, users, failure, s.message());
  }
  o.format = FormatOf(request.export_path, head, request.kind);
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
  const std::string index = users ? zarnel50::UserIndexPath(copy) : zarnel50::LogIndexPath(copy);
  if (ReadWhole(stamp, &noted) && noted == now.Text() && Exists(copy) && Exists(index)) {
    o.state = ImportState::kUnchanged;
    return o;
  }

  std::vector<std::string> made;
  zarnel50::Status s = MakeFolders(folder, &made);
  if (!s.ok()) {
    return Failed(o, name, users, FailureInfo{ImportFailure::kNotWritten, 0, 0}, s.message());
  }
  RemoveLeftTemporaries(folder);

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
    RemoveMadeFolders(made);
    if (options.Cancelled()) {
      ImportOutcome cancelled;
      cancelled.state = ImportState::kCancelled;
      cancelled.format = o.format;
      return cancelled;
    }
    ImportOutcome failed;
    failed.format = o.format;
    return Failed(failed, name, users, failure, s.message());
  }
  // Without its stamp the copy is only imported again next time.
  WriteStamp(stamp, now);
  o.state = ImportState::kImported;
  if (!c.Clean()) {
    o.message = JapaneseSummary(name, users, c, damaged);
    if (o.appended) o.message = AppendedNote(before) + o.message;
  }
  return o;
}

}  // namespace importer
