// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// device_caps.h - the device capabilities the program asks a printer for.
#ifndef PEMRICK_PLATFORM_PRINT_DEVICE_CAPS_H_
#define PEMRICK_PLATFORM_PRINT_DEVICE_CAPS_H_

#include <cstdint>

class QPaintDevice;

namespace port {

// Capability indexes.
inline constexpr int32_t LOGPIXELSX = 88;  // dots per inch, horizontally
inline constexpr int32_t LOGPIXELSY = 90;  // dots per inch, vertically

// The capability `index` of `device`: its resolution in dots per inch on one
// axis for LOGPIXELSX and LOGPIXELSY; 0 for any other index or no device.
int32_t GetDeviceCaps(const QPaintDevice* device, int32_t index);

}  // namespace port

#endif  // PEMRICK_PLATFORM_PRINT_DEVICE_CAPS_H_
