// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/print/device_caps.h"

#include <QPaintDevice>

namespace port {

// Maps the two resolution indexes to Qt's logical dots per inch: index 88 gives logicalDpiX, 90
// gives logicalDpiY. The null test comes first because both cases read the device.
int32_t GetDeviceCaps(const QPaintDevice* device, int32_t index) {
  if (device == nullptr) return 0;
  switch (index) {
    case LOGPIXELSX:
      return device->logicalDpiX();
    case LOGPIXELSY:
      return device->logicalDpiY();
    default:
      return 0;
  }
}

}  // namespace port
