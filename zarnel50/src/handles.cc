// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// handles.cc - the table of open files.
#include "zarnel50/src/handles.h"

#include <mutex>

namespace zarnel50 {

// Open files live in a fixed array of reusable slots: Attach takes the lowest free one, while
// Detach and CloseOwnedBy scan for those a block owns and delete their files.
Slot g_slots[kMaxOpenFiles];

namespace {

std::mutex g_mutex;
// Never lowered, so it bounds each scan: once slots 0 to 2 have been used it stays 3, even after
// slot 1 is freed.
uint32_t g_used = 0;  // slots below this have been used at least once

// Call with g_mutex held. The generation is kept, so that Attach's next increment makes references
// to the closed file stale.
void FreeSlot(Slot& s) {
  delete s.file;
  s.file = nullptr;
  s.kind = Kind::kFree;
  s.owner = nullptr;
  s.owner_index = nullptr;
}

}  // namespace

void CloseOwnedBy(const void* owner) {
  std::lock_guard<std::mutex> lock(g_mutex);
  for (uint32_t i = 0; i < g_used; ++i) {
    if (g_slots[i].kind != Kind::kFree && g_slots[i].owner == owner) FreeSlot(g_slots[i]);
  }
}

bool Attach(Kind kind, const void* owner, const void* owner_index, std::unique_ptr<OpenFile> file,
            unsigned char* ref, unsigned char* index_ref) {
  std::lock_guard<std::mutex> lock(g_mutex);
  uint32_t i = 0;
  while (i < g_used && g_slots[i].kind != Kind::kFree) ++i;
  // The unique_ptr still owns the file here, so a full table deletes it.
  if (i == kMaxOpenFiles) return false;
  if (i == g_used) ++g_used;
  Slot& s = g_slots[i];
  // Wraps from 0xFFFFFFFF to 1, because FindOpen refuses generation 0.
  if (++s.generation == 0) s.generation = 1;
  s.kind = kind;
  s.owner = owner;
  s.owner_index = owner_index;
  s.file = file.release();
  uint32_t v[3] = {RefMagic(kind), i, s.generation};
  std::memcpy(ref, v, kRefSize);
  if (index_ref != nullptr) std::memcpy(index_ref, v, kRefSize);
  return true;
}

bool Detach(const void* owner, unsigned char* ref, unsigned char* index_ref) {
  if (owner == nullptr) return false;
  bool closed = false;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    for (uint32_t i = 0; i < g_used; ++i) {
      if (g_slots[i].kind != Kind::kFree && g_slots[i].owner == owner) {
        FreeSlot(g_slots[i]);
        closed = true;
      }
    }
  }
  // Cleared even when no slot was found.
  std::memset(ref, 0, kRefSize);
  if (index_ref != nullptr) std::memset(index_ref, 0, kRefSize);
  return closed;
}

}  // namespace zarnel50
