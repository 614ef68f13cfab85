// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// handles.h - the table of open files.
//
// A block never holds a pointer that the library follows.  Its library area
// holds a reference: a magic number, a slot of this table and the slot's
// generation at the time of the open.  The slot in turn records the address
// of the block that owns it (and, for a log, the address of the block's
// CallIndex).  A block counts as open only when all of these agree, so a
// block that was never opened, whose open failed, that was closed, moved or
// overwritten, is recognised and refused without touching anything else.
//
// The table is meant for the one thread that uses the blocks; opening and
// closing are serialised by a lock, look-ups take none.
#ifndef ZARNEL50_SRC_HANDLES_H_
#define ZARNEL50_SRC_HANDLES_H_

#include <cstdint>
#include <cstring>
#include <memory>

namespace zarnel50 {

// What a slot holds: an open log or an open user list.
class OpenFile {
 public:
  virtual ~OpenFile() = default;
};

enum class Kind : uint32_t { kFree = 0, kLog = 1, kUser = 2 };

constexpr size_t kRefSize = 12;  // bytes a reference takes in a block
constexpr uint32_t kMaxOpenFiles = 4096;

struct Slot {
  uint32_t generation = 0;  // bumped at every open; 0 never names an open file
  Kind kind = Kind::kFree;
  const void* owner = nullptr;
  const void* owner_index = nullptr;  // a log's CallIndex
  OpenFile* file = nullptr;
};

extern Slot g_slots[kMaxOpenFiles];

constexpr uint32_t RefMagic(Kind kind) { return kind == Kind::kLog ? 0x4C4F4E5Au : 0x55534E5Au; }

// The open file a reference names, when `owner` (the block, or for
// by_index the CallIndex) really owns it; nullptr otherwise.
inline OpenFile* FindOpen(Kind kind, const void* owner, const unsigned char* ref,
                          bool by_index = false) {
  if (owner == nullptr) return nullptr;
  uint32_t v[3];
  std::memcpy(v, ref, kRefSize);
  if (v[0] != RefMagic(kind) || v[1] >= kMaxOpenFiles || v[2] == 0) return nullptr;
  const Slot& s = g_slots[v[1]];
  if (s.generation != v[2] || s.kind != kind) return nullptr;
  if ((by_index ? s.owner_index : s.owner) != owner) return nullptr;
  return s.file;
}

// Closes whatever the block at `owner` has open (found by address, whatever
// its library area holds).
void CloseOwnedBy(const void* owner);

// Takes the file into a free slot owned by `owner` and writes the reference
// into `ref` (and `index_ref`, when given).  False when the table is full.
bool Attach(Kind kind, const void* owner, const void* owner_index, std::unique_ptr<OpenFile> file,
            unsigned char* ref, unsigned char* index_ref);

// Closes whatever the block at `owner` has open (found by its address, so
// also when its reference was overwritten) and clears the block's
// reference.  False when the block had nothing open.
bool Detach(const void* owner, unsigned char* ref, unsigned char* index_ref);

}  // namespace zarnel50

#endif  // ZARNEL50_SRC_HANDLES_H_
