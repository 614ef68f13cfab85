// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// stored_geometry.h - a window's geometry as the settings file keeps it: its
// left and top edges and its size with the frame, in decimal, each followed
// by a comma ("325,547,435,163,"); the contact list keeps its column widths
// after them.
#ifndef PEMRICK_WINDOWS_STORED_GEOMETRY_H_
#define PEMRICK_WINDOWS_STORED_GEOMETRY_H_

#include <cstddef>
#include <cstdint>
#include <string>

class StoredGeometry {
 public:
  // The value is read from a working copy of at most this many bytes (the
  // last one the copy's end mark).
  static constexpr size_t kWorkingCopySize = 256;

  // Reads the bounds from the start of `value` when it holds any: the left
  // edge is the number at the very start, the top, the width and the
  // height come from NextNumber (windows/number_scan.h).
  explicit StoredGeometry(const std::string& value);
  StoredGeometry(const StoredGeometry&) = delete;
  StoredGeometry& operator=(const StoredGeometry&) = delete;

  // False when the value starts with a blank or a control character (an
  // empty value too): nothing of it applies, and the bounds are 0.
  bool Usable() const { return usable_; }
  int32_t left = 0, top = 0, width = 0, height = 0;

  // The number after the last one read, as a column width (NextWidth);
  // only after a usable value's bounds.
  int32_t NextWidth();

  // The written form of a window's bounds, as it opens a stored value.
  static std::string BoundsText(int left, int top, int width, int height);

 private:
  char copy_[kWorkingCopySize];
  const char* cursor_ = copy_;
  bool usable_ = false;
};

#endif  // PEMRICK_WINDOWS_STORED_GEOMETRY_H_
