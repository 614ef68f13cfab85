// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// progress_bar_sink.h - the main window's progress bar as the progress of a
// walk (the award count, the list scan).
#ifndef PEMRICK_WINDOWS_PROGRESS_BAR_SINK_H_
#define PEMRICK_WINDOWS_PROGRESS_BAR_SINK_H_

#include <algorithm>
#include <cstdint>

#include "platform/controls.h"
#include "query/progress_sink.h"

class ProgressBarSink : public ProgressSink {
 public:
  explicit ProgressBarSink(vcl::ProgressBar* bar) : bar_(bar) {}
  void Show(int32_t minimum, int32_t maximum) override {
    bar_->SetVisible(true);
    bar_->SetMin(minimum);
    // An empty log or user list gives a range of 1 to 0, which the bar
    // would take for "busy"; it shows an empty bar instead.
    bar_->SetMax(std::max(maximum, minimum));
    bar_->reset();  // position 0: nothing done yet
  }
  void SetPosition(int32_t position) override { bar_->SetPosition(position); }
  void Hide() override { bar_->SetVisible(false); }

 private:
  vcl::ProgressBar* bar_;
};

#endif  // PEMRICK_WINDOWS_PROGRESS_BAR_SINK_H_
