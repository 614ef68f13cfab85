// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/stored_geometry.h"

#include <algorithm>
#include <cstring>

#include "logaccess/zn_ops.h"
#include "windows/number_scan.h"

StoredGeometry::StoredGeometry(const std::string& value) {
  const size_t length = std::min(value.size(), kWorkingCopySize - 1);
  memcpy(copy_, value.data(), length);
  copy_[length] = '\0';
  // Any character but a blank or a control character starts a geometry,
  // the lead byte of a double-byte character among them.
  usable_ = static_cast<unsigned char>(copy_[0]) > 0x20;
  if (!usable_) return;
  left = Zn().StrToLong(copy_);
  top = NextNumber(cursor_);
  width = NextNumber(cursor_);
  height = NextNumber(cursor_);
}

int32_t StoredGeometry::NextWidth() { return ::NextWidth(cursor_); }

std::string StoredGeometry::BoundsText(int left, int top, int width, int height) {
  return std::to_string(left) + ',' + std::to_string(top) + ',' + std::to_string(width) + ',' +
         std::to_string(height) + ',';
}
