// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "import/source_stamp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "import/export_hash.h"
#include "import/input_file.h"

namespace importer {

// Identifies the state of an export without reading all of it, and keeps that as a small text
// file. TakeFingerprint fills in size, modification time and ends from one open descriptor; path,
// format and the copy's id, which CopyFileId reads, are set outside it. Text joins them with the
// import version, so a change in one of these values changes the text. WriteStamp stores that text
// through WriteStampText, and ReadWhole can read it back.
std::string Fingerprint::Text() const {
  return "pemrick-import " + std::to_string(kImportVersion) + "\nformat " + format + "\nsize " +
         std::to_string(size) + "\nmtime " + std::to_string(mtime_ns) + "\nends " + ends +
         "\ncopy " + std::to_string(copy_id) + "\npath " + path + "\n";
}

uint64_t CopyFileId(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  // The file id: bytes 16 to 23 of the header, little-endian.
  std::string header = ReadAt(fd, 0, 24);
  close(fd);
  if (header.size() < 24) return 0;
  uint64_t id = 0;
  // Goes from byte 23 down to 16, so byte 16 ends up lowest: 01 02 followed by six zeros gives
  // 0x0201, or 513.
  for (int i = 7; i >= 0; --i) id = id << 8 | static_cast<unsigned char>(header[16 + i]);
  return id;
}

void RemoveStamp(const std::string& stamp) { std::remove(stamp.c_str()); }

std::string ReadAt(int fd, off_t offset, size_t size) {
  std::string out(size, '\0');
  size_t done = 0;
  // pread may return less than asked for, so this goes on until the size is reached, the file ends
  // or an error other than EINTR occurs.
  while (done < size) {
    ssize_t n = pread(fd, out.data() + done, size - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  out.resize(done);
  return out;
}

zarnel50::Status TakeFingerprint(const std::string& path, std::string* head, Fingerprint* f,
                                 FailureInfo* failure,
                                 const std::function<bool(const std::string& head)>& wants_ends) {
  struct stat st;
  int fd;
  zarnel50::Status s = OpenRegularFile(path, &fd, &st, failure);
  if (!s.ok()) return s;
  f->size = static_cast<int64_t>(st.st_size);
  f->mtime_ns = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  *head = ReadAt(fd, 0, kStampBlock);
  if (!wants_ends(*head)) {
    close(fd);
    return zarnel50::Status::OK();
  }
  uint64_t h = Fnv1a(head->data(), head->size());
  if (st.st_size > static_cast<off_t>(kStampBlock)) {
    // Starts no earlier than the end of the head, so no byte is hashed twice: at 100 KiB the tail
    // is the last 36 KiB, at 1 MiB the last 64 KiB.
    off_t from =
        std::max(static_cast<off_t>(kStampBlock), st.st_size - static_cast<off_t>(kStampBlock));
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

bool WriteStamp(const std::string& stamp, const Fingerprint& f) {
  return WriteStampText(stamp, f.Text());
}

bool WriteStampText(const std::string& stamp, const std::string& text) {
  std::string temp = stamp + ".tmp" + std::to_string(getpid());
  FILE* out = std::fopen(temp.c_str(), "wb");
  if (out == nullptr) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  ok = std::fflush(out) == 0 && ok;
  // The data must reach the disk before the rename, or a crash could leave the stamp's name on an
  // incomplete file. With ok on the right, each call runs even after an earlier failure, so the
  // file is still closed.
  ok = fsync(fileno(out)) == 0 && ok;
  ok = std::fclose(out) == 0 && ok;
  if (ok) ok = std::rename(temp.c_str(), stamp.c_str()) == 0;
  if (!ok) std::remove(temp.c_str());
  return ok;
}

}  // namespace importer
