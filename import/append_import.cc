// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "import/append_import.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "import/adx_reader.h"
#include "import/input_file.h"
#include "import/text_encoding.h"

namespace importer {
namespace {

constexpr uint64_t kMix = 0x9E3779B97F4A7C15ull;
constexpr char kStateName[] = "append.state";
// The log of the added records, beside the copy while it is joined to it.
constexpr char kTailName[] = ".append-tail.mst";

void Chains(const char* p, size_t size, uint64_t h[4]) {
  size_t i = 0;
  for (; i + 32 <= size; i += 32) {
    uint64_t w[4];
    std::memcpy(w, p + i, 32);
    for (int c = 0; c < 4; ++c) h[c] = (h[c] ^ w[c]) * kMix;
  }
}

uint64_t Finish(const uint64_t chains[4], const char* rest, size_t rest_size, uint64_t length) {
  uint64_t h[4] = {chains[0], chains[1], chains[2], chains[3]};
  for (size_t c = 0; c * 8 < rest_size; ++c) {
    uint64_t w = 0;
    std::memcpy(&w, rest + c * 8, std::min<size_t>(8, rest_size - c * 8));
    h[c] = (h[c] ^ w) * kMix;
  }
  uint64_t r = length;
  for (int c = 0; c < 4; ++c) r = ((r ^ h[c]) * kMix) ^ (r >> 29);
  return r;
}

// What an import noted of the export it read.
struct Noted {
  int version = 0;
  uint64_t size = 0;       // bytes read
  uint64_t check = 0;      // ContentCheck of them
  std::string encoding;    // "UTF-8" or "CP932"
  int64_t records = 0;     // records read (damaged ones too)
  int64_t copy_size = -1;  // the copy it made: its size and modification time
  int64_t copy_mtime = 0;
};

bool CopyStat(const std::string& copy, int64_t* size, int64_t* mtime_ns) {
  struct stat st;
  if (stat(copy.c_str(), &st) != 0) return false;
  *size = static_cast<int64_t>(st.st_size);
  *mtime_ns = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return true;
}

bool ReadNoted(const std::string& path, Noted* n) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  char encoding[16] = {};
  const int got = std::fscanf(f,
                              "pemrick-append %d\nsize %" SCNu64 "\ncheck %" SCNx64
                              "\nencoding %15s\nrecords %" SCNd64 "\ncopy %" SCNd64 " %" SCNd64,
                              &n->version, &n->size, &n->check, encoding, &n->records,
                              &n->copy_size, &n->copy_mtime);
  std::fclose(f);
  n->encoding = encoding;
  return got == 7;
}

// Written through a file renamed into place; without it the next change of
// the export is imported whole.
void WriteNoted(const std::string& path, const Noted& n) {
  const std::string temp = path + ".tmp" + std::to_string(getpid());
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (f == nullptr) return;
  bool ok = std::fprintf(f,
                         "pemrick-append %d\nsize %" PRIu64 "\ncheck %016" PRIx64
                         "\nencoding %s\nrecords %" PRId64 "\ncopy %" PRId64 " %" PRId64 "\n",
                         n.version, n.size, n.check, n.encoding.c_str(), n.records, n.copy_size,
                         n.copy_mtime) > 0;
  ok = std::fflush(f) == 0 && ok;
  ok = fsync(fileno(f)) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) std::remove(temp.c_str());
}

// Whether text ends with "<EOR>" (any case) and blanks after it: the end of
// a record, behind which the next record starts.
bool EndsAtRecord(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r' ||
                     text[end - 1] == '\n')) {
    --end;
  }
  if (end < 5) return false;
  std::string tag(text.substr(end - 5, 5));
  for (char& c : tag) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return tag == "<EOR>";
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

void RemoveTail(const std::string& tail) {
  std::remove(tail.c_str());
  std::remove(zarnel50::LogIndexPath(tail).c_str());
}

}  // namespace

uint64_t ContentCheck(std::string_view text, size_t mark, uint64_t* at_mark) {
  uint64_t h[4] = {1, 2, 3, 4};
  mark = std::min(mark, text.size());
  const size_t blocks = mark / 32 * 32;
  Chains(text.data(), blocks, h);
  if (at_mark != nullptr) *at_mark = Finish(h, text.data() + blocks, mark - blocks, mark);
  const size_t rest = text.size() - blocks;
  Chains(text.data() + blocks, rest, h);
  const size_t done = blocks + rest / 32 * 32;
  return Finish(h, text.data() + done, text.size() - done, text.size());
}

zarnel50::Status ImportAdifCopy(const std::string& export_path, const std::string& copy_path,
                                int import_version, const ImportOptions& options,
                                AdifImportResult* result, bool* appended) {
  *result = AdifImportResult();
  *appended = false;
  InputFile input;
  zarnel50::Status s = input.Open(export_path);
  if (!s.ok()) {
    result->failure = input.failure();
    return s;
  }
  const std::string_view text = input.text();
  const std::string folder = FolderOf(copy_path);
  const std::string state_path = folder + "/" + kStateName;

  // Whether the export is the one noted with records added behind it.
  Noted noted;
  int64_t copy_size = -1, copy_mtime = 0;
  bool grew = ReadNoted(state_path, &noted) && noted.version == import_version &&
              CopyStat(copy_path, &copy_size, &copy_mtime) && copy_size == noted.copy_size &&
              copy_mtime == noted.copy_mtime && noted.size > 0 && text.size() > noted.size &&
              !EndsWithIgnoreCase(export_path, ".adx") && !LooksLikeAdx(text) &&
              EndsAtRecord(text.substr(0, noted.size));
  Encoding encoding = Encoding::kAuto;
  if (grew) {
    grew = ParseEncodingName(noted.encoding, &encoding);
    // The encoding the whole file would be read in: UTF-8 by its
    // byte-order mark or as asked, else only while the added bytes are
    // UTF-8 too (a split at the ASCII byte ending a record keeps both parts'
    // characters whole).
    if (grew && options.encoding != Encoding::kAuto) grew = encoding == options.encoding;
    if (grew && options.encoding == Encoding::kAuto && encoding == Encoding::kUtf8 &&
        Utf8BomLength(text) == 0) {
      grew = DetectEncoding(text.substr(noted.size)) == Encoding::kUtf8;
    }
  }
  uint64_t prefix_check = 0;
  const uint64_t check = ContentCheck(text, grew ? noted.size : 0, &prefix_check);
  grew = grew && prefix_check == noted.check;

  Noted now;
  now.version = import_version;
  now.size = text.size();
  now.check = check;
  const std::string tail = folder + "/" + kTailName;
  RemoveTail(tail);  // one an import killed midway left
  if (grew) {
    ImportOptions part_options = options;
    part_options.encoding = encoding;
    part_options.replace_existing = true;
    s = ImportAdifRecords(export_path, &input, AdifPart{noted.size, noted.records}, tail,
                          part_options, result);
    // Only records without a call sign were added: the copy stays as it is.
    const bool nothing_new = !s.ok() && result->failure.kind == ImportFailure::kNothingToImport;
    if (!s.ok() && !nothing_new) {
      RemoveTail(tail);
      return s;
    }
    if (nothing_new) {
      result->failure = FailureInfo();
      s = zarnel50::Status::OK();
    } else {
      zarnel50::WriteOptions write;
      write.replace_existing = true;
      s = zarnel50::AppendLog(copy_path, tail, write);
      RemoveTail(tail);
      if (!s.ok()) return Failing(&result->failure, ImportFailure::kNotWritten, s);
    }
    *appended = true;
    result->records_before = noted.records;
    now.encoding = EncodingName(encoding);
    now.records = noted.records + result->read;
  } else {
    s = ImportAdifRecords(export_path, &input, AdifPart{}, copy_path, options, result);
    if (!s.ok()) return s;
    if (result->adx) {
      std::remove(state_path.c_str());
      return s;
    }
    now.encoding = EncodingName(result->encoding);
    now.records = result->read;
  }
  if (CopyStat(copy_path, &now.copy_size, &now.copy_mtime)) WriteNoted(state_path, now);
  return s;
}

std::string AppendedNote(int64_t records_before) {
  return "前に読んだ " + std::to_string(records_before) +
         " 件の後ろに書き足された交信記録だけを読みました。\n";
}

}  // namespace importer
