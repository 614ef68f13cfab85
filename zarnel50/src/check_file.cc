// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// check_file.cc - CheckFile: every byte of one of the library's four files
// read and tested against what it must be (znlog check).
//
// Each part is tested by what guards it: the header by its CRC-32, the
// records, users and index blocks of the newer versions by their checks,
// the texts of a data file by lying each within the texts of exactly one
// entry (so that every byte of the heap is under some entry's check), a
// tally section by its check words and bounds.  An index is also compared
// with the index its data file gives, where the data file is there and
// sound: this finds damage in indexes of the older versions, which have no
// checks, and an index made up with checks to match.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "port/crc32c.h"
#include "port/mapped_file.h"
#include "zarnel50/src/check_table.h"
#include "zarnel50/src/cover_table.h"
#include "zarnel50/src/format.h"
#include "zarnel50/src/log_file.h"
#include "zarnel50/src/log_index.h"
#include "zarnel50/src/out_file.h"
#include "zarnel50/src/tally_section.h"
#include "zarnel50/src/user_file.h"
#include "zarnel50_writer.h"

namespace zarnel50 {

using namespace format;

namespace {

std::string Bytes(uint64_t from, uint64_t size) {
  if (size == 0) return "byte " + std::to_string(from);
  return "bytes " + std::to_string(from) + " to " + std::to_string(from + size - 1);
}

// The data file an index belongs beside: the same name with the data
// file's extension (the inverse of IndexPathOf for the names it makes).
std::string DataPathOf(const std::string& index_path, const char* data_extension) {
  size_t slash = index_path.rfind('/');
  size_t name_start = slash == std::string::npos ? 0 : slash + 1;
  size_t dot = index_path.rfind('.');
  if (dot == std::string::npos || dot <= name_start) return index_path;
  return index_path.substr(0, dot) + data_extension;
}

// Whether a record entry reads as ZNW_readv reads it: its fixed fields end
// within their widths, its texts are eight zero-terminated texts filling
// their length, the third at the Freq offset.
bool RecordReadable(const uint8_t* rec, const uint8_t* texts, size_t length) {
  for (const FixedField& f : kFixedTexts) {
    if (std::memchr(rec + f.pos, 0, f.width) == nullptr) return false;
  }
  size_t pos = 0;
  for (int i = 0; i < 8; ++i) {
    if (pos >= length) return false;
    if (i == 2 && pos != Get16(rec + kRecFreqOffset)) return false;
    const void* z = std::memchr(texts + pos, 0, length - pos);
    if (z == nullptr) return false;
    pos = static_cast<size_t>(static_cast<const uint8_t*>(z) - texts) + 1;
  }
  return pos == length;
}

class Checker {
 public:
  Checker(const std::string& path, std::vector<std::string>* damage)
      : path_(path), damage_(damage) {}

  Status Run() {
    port::MappedFile file;
    if (!file.Open(path_)) {
      const int err = errno;
      struct stat st;
      if (stat(path_.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0) {
        Damage("the file is empty");
        return Status::OK();
      }
      return ErrnoStatus("cannot read", path_, err);
    }
    const uint8_t* data = file.data();
    const size_t size = file.size();
    if (size >= 8 && std::memcmp(data, kLogMagic, 8) == 0) {
      CheckData(data, size, /*log=*/true, nullptr);
    } else if (size >= 8 && std::memcmp(data, kUserMagic, 8) == 0) {
      CheckData(data, size, /*log=*/false, nullptr);
    } else if (size >= 8 && std::memcmp(data, kLogIndexMagic, 8) == 0) {
      CheckIndex(data, size, /*log=*/true);
    } else if (size >= 8 && std::memcmp(data, kUserIndexMagic, 8) == 0) {
      CheckIndex(data, size, /*log=*/false);
    } else {
      Damage(Bytes(0, std::min<size_t>(size, 8)) +
             ": not a log, a log index, a user list or a user index (no known magic)");
    }
    if (file.damaged()) Damage("cut short while it was read");
    return Status::OK();
  }

 private:
  void Damage(const std::string& what) { damage_->push_back(what); }

  // A data file: header, sections, every entry and its texts, the heap
  // covered by the entries' texts.  With `layout_out`, its layout when it
  // is sound (for checking an index against it).
  bool CheckData(const uint8_t* data, size_t size, bool log, DataLayout* layout_out) {
    const char(&magic)[8] = log ? kLogMagic : kUserMagic;
    Header h;
    if (!DecodeHeader(data, size, magic, &h, kCheckedDataVersion)) {
      Damage(Bytes(0, std::min(size, kHeaderSize)) + ": the header is damaged");
      return false;
    }
    const size_t entry_size = log ? kRecordSize : kUserEntrySize;
    DataLayout layout;
    if (!ParseDataFile(data, size, magic, static_cast<uint32_t>(entry_size), &layout)) {
      Damage("the sections the header gives do not fit the file of " + std::to_string(size) +
             " bytes (cut short, lengthened, or its header damaged)");
      return false;
    }
    const char* what = log ? "record " : "user ";
    const uint64_t table_at = h.table_offset, heap_at = h.heap_offset;
    // The texts of the entries, as (offset, length), to see that they fill
    // the heap exactly.
    std::vector<std::pair<uint64_t, uint64_t>> texts;
    texts.reserve(layout.header.count);
    bool sound = true;
    for (uint32_t i = 0; i < layout.header.count; ++i) {
      const uint8_t* e = layout.table + size_t{i} * entry_size;
      const std::string place = what + std::to_string(i + 1) + " (" +
                                Bytes(table_at + uint64_t{i} * entry_size, entry_size) + ")";
      const uint64_t off = Get64(e + (log ? kRecTextOffset : 0));
      const uint64_t length =
          log ? Get16(e + kRecTextLength) : uint64_t{Get32(e + 8)} + Get32(e + 12);
      if (off > layout.heap_size || length > layout.heap_size - off ||
          (log && length > kTextAreaSize)) {
        Damage(place + ": its texts lie outside the heap");
        sound = false;
        continue;
      }
      texts.emplace_back(off, length);
      const uint8_t* t = layout.heap + off;
      if (layout.checks != nullptr &&
          Get32(layout.checks + size_t{i} * 4) != checks::EntryCheck(e, entry_size, t, length)) {
        Damage(place + " with its texts (" + Bytes(heap_at + off, length) + ") or its check (" +
               Bytes(static_cast<uint64_t>(layout.checks - data) + uint64_t{i} * 4, 4) +
               "): fails its check");
        sound = false;
        continue;
      }
      const bool readable = log ? RecordReadable(e, t, length) : Get32(e + 8) != 0;
      if (!readable) {
        Damage(place + ": cannot be read");
        sound = false;
      }
    }
    // Every byte of the heap belongs to the texts of one entry.
    std::sort(texts.begin(), texts.end());
    uint64_t covered = 0;
    for (const auto& [off, length] : texts) {
      if (off > covered) {
        Damage(Bytes(heap_at + covered, off - covered) + ": heap bytes of no " + what + "texts");
        sound = false;
      } else if (off < covered && length > 0) {
        Damage(Bytes(heap_at + off, std::min(length, covered - off)) + ": texts of two " + what +
               "entries");
        sound = false;
      }
      covered = std::max(covered, off + length);
    }
    if (covered < layout.heap_size) {
      Damage(Bytes(heap_at + covered, layout.heap_size - covered) + ": heap bytes of no " + what +
             "texts");
      sound = false;
    }
    if (sound && layout_out != nullptr) *layout_out = layout;
    return sound;
  }

  void CheckIndex(const uint8_t* data, size_t size, bool log) {
    const char(&magic)[8] = log ? kLogIndexMagic : kUserIndexMagic;
    const uint32_t entry_size = log ? kLogIndexEntrySize : kUserIndexEntrySize;
    Header h;
    if (!ParseIndexHeader(data, size, magic, entry_size, log, &h)) {
      Damage(Bytes(0, std::min(size, kHeaderSize)) + ": the header is damaged");
      return;
    }
    const bool checked = h.version == (log ? kCheckedLogIndexVersion : kCheckedUserIndexVersion);
    const uint64_t entries_size = uint64_t{h.count} * entry_size;
    const uint64_t cover_size =
        log && h.version >= kCoveredIndexVersion ? uint64_t{h.count} * kCoverSize : 0;
    const uint64_t checks_size = checked ? checks::IndexChecksSize(h.count, log) : 0;
    if (h.table_offset != kHeaderSize || checks_size > size ||
        !RangeWithin(kHeaderSize, entries_size + cover_size, 0, size - checks_size) ||
        (cover_size > 0 && h.heap_size != kHeaderSize + entries_size)) {
      Damage("the parts the header gives do not fit the file of " + std::to_string(size) +
             " bytes (cut short, lengthened, or its header damaged)");
      return;
    }
    const uint8_t* entries = data + kHeaderSize;
    const uint8_t* cover = cover_size > 0 ? entries + entries_size : nullptr;
    const uint64_t tally_at = kHeaderSize + entries_size + cover_size;
    const uint64_t tally_size = size - checks_size - tally_at;
    if (log && h.version < kTalliedIndexVersion && tally_size != 0) {
      Damage(Bytes(tally_at, tally_size) + ": bytes behind the index's last part");
    }
    if (!log && tally_size != 0) {
      Damage(Bytes(tally_at, tally_size) + ": bytes behind the index's entries");
    }
    bool entries_sound = true, cover_sound = true;
    if (checked) {
      const uint8_t* table = data + size - checks_size;
      const uint64_t table_at = size - checks_size;
      const size_t stride = log ? 8 : 4;
      for (uint32_t b = 0; b < checks::BlockCount(h.count); ++b) {
        const uint64_t first = uint64_t{b} * kCheckBlockEntries;
        const uint32_t n = checks::BlockEntries(b, h.count);
        const std::string block =
            "entries " + std::to_string(first + 1) + " to " + std::to_string(first + n);
        if (Get32(table + b * stride) !=
            port::Crc32c(entries + first * entry_size, size_t{n} * entry_size)) {
          Damage(block + " (" + Bytes(kHeaderSize + first * entry_size, n * entry_size) +
                 ") or their check (" + Bytes(table_at + b * stride, 4) + "): fail their check");
          entries_sound = false;
        }
        if (cover != nullptr &&
            Get32(table + b * stride + 4) !=
                port::Crc32c(cover + first * kCoverSize, size_t{n} * kCoverSize)) {
          Damage("the cover entries of " + block + " (" +
                 Bytes(kHeaderSize + entries_size + first * kCoverSize, n * kCoverSize) +
                 ") or their check (" + Bytes(table_at + b * stride + 4, 4) +
                 "): fail their check");
          cover_sound = false;
        }
      }
    }
    if (log && h.version >= kTalliedIndexVersion && tally_size > 0) {
      TallyView tally;
      if (!tally.Attach(data + tally_at, static_cast<size_t>(tally_size), h.count) ||
          !tally.VerifyKeys() || !tally.VerifySlots() ||
          (h.count > 0 && !tally.VerifyRecords(1, h.count)) || !tally.VerifyBody()) {
        Damage("the tally section (" + Bytes(tally_at, tally_size) + "): damaged");
      }
    }
    CompareWithData(data, size, log, h, entries, entries_sound, cover, cover_sound);
  }

  // The index against the one its data file gives, when that is there.
  void CompareWithData(const uint8_t* data, size_t size, bool log, const Header& h,
                       const uint8_t* entries, bool entries_sound, const uint8_t* cover,
                       bool cover_sound) {
    const std::string data_path = DataPathOf(path_, log ? ".mst" : ".usr");
    port::MappedFile owner;
    if (data_path == path_ || !owner.Open(data_path)) {
      note_ = "its " + std::string(log ? "log " : "user list ") + data_path +
              " is not there: checked alone";
      return;
    }
    std::vector<std::string> owner_damage;
    Checker owner_check(data_path, &owner_damage);
    DataLayout layout;
    if (!owner_check.CheckData(owner.data(), owner.size(), log, &layout)) {
      note_ = "its " + std::string(log ? "log " : "user list ") + data_path +
              " is damaged: compared with nothing";
      return;
    }
    IndexLayout index;
    if (!ParseIndexLayout(data, size, log ? kLogIndexMagic : kUserIndexMagic,
                          log ? kLogIndexEntrySize : kUserIndexEntrySize, layout, log, &index)) {
      Damage("does not belong to " + data_path +
             " (another file's, or from before it was written again; its file id, count or "
             "size differ)");
      return;
    }
    const uint32_t entry_size = log ? kLogIndexEntrySize : kUserIndexEntrySize;
    const uint8_t* want = nullptr;
    LogIndexEntries log_entries;
    std::vector<UserIndexEntry> user_entries;
    if (log) {
      log_entries = BuildLogIndex(layout.table, layout.header.count);
      want = reinterpret_cast<const uint8_t*>(log_entries.data());
    } else {
      std::vector<std::string_view> calls(layout.header.count);
      std::string_view name;
      for (uint32_t i = 0; i < layout.header.count; ++i) ReadUser(layout, i + 1, &calls[i], &name);
      user_entries = BuildUserIndex(calls);
      want = reinterpret_cast<const uint8_t*>(user_entries.data());
    }
    if (entries_sound) {
      for (uint32_t i = 0; i < h.count; ++i) {
        if (std::memcmp(entries + size_t{i} * entry_size, want + size_t{i} * entry_size,
                        entry_size) != 0) {
          Damage("entry " + std::to_string(i + 1) + " (" +
                 Bytes(kHeaderSize + uint64_t{i} * entry_size, entry_size) +
                 "): not the entry its " + (log ? "log" : "user list") + " gives");
          break;
        }
      }
    }
    if (log && cover != nullptr && cover_sound) {
      port::LargeVector<uint8_t> want_cover =
          BuildLogCover(layout.table, LogCoverTexts(layout).data(), log_entries);
      for (uint32_t i = 0; i < h.count; ++i) {
        if (std::memcmp(cover + size_t{i} * kCoverSize, want_cover.data() + size_t{i} * kCoverSize,
                        kCoverSize) != 0) {
          Damage("cover entry " + std::to_string(i + 1) + " (" +
                 Bytes(kHeaderSize + uint64_t{h.count} * entry_size + uint64_t{i} * kCoverSize,
                       kCoverSize) +
                 "): not the entry its log gives");
          break;
        }
      }
    }
    if (owner.damaged()) Damage(data_path + " was cut short while it was read");
  }

  std::string path_;
  std::vector<std::string>* damage_;
  std::string note_;

 public:
  const std::string& note() const { return note_; }
};

}  // namespace

Status CheckFile(const std::string& path, std::vector<std::string>* damage, std::string* note) {
  damage->clear();
  Checker checker(path, damage);
  Status s = checker.Run();
  if (note != nullptr) *note = checker.note();
  return s;
}

}  // namespace zarnel50
