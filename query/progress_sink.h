// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// progress_sink.h - where the long walks report how far they have got: the
// main window's progress bar, or nothing at all on the command line.
#ifndef PEMRICK_QUERY_PROGRESS_SINK_H_
#define PEMRICK_QUERY_PROGRESS_SINK_H_

#include <cstdint>

class ProgressSink {
 public:
  virtual ~ProgressSink() = default;
  // Makes the bar visible with the given range and position 0.
  virtual void Show(int32_t minimum, int32_t maximum) = 0;
  virtual void SetPosition(int32_t position) = 0;
  virtual void Hide() = 0;
};

// How often the walks move the bar.
inline constexpr int32_t kProgressStep = 50;

#endif  // PEMRICK_QUERY_PROGRESS_SINK_H_
