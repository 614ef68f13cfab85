// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/dialogs.h"

#include "platform/dialog_seam.h"
#include "platform/print/current_printer.h"

namespace vcl {

// Splits an open dialog's filter text into pairs, and passes both dialogs' Execute calls to the
// seam in force, so that a test's seam can answer instead of Qt.
std::vector<std::pair<std::string, std::string>> OpenDialog::FilterEntries() const {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t bar = Filter.find('|', start);
    parts.push_back(
        Filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  std::vector<std::pair<std::string, std::string>> entries;
  // A last part without a partner is dropped: "Logs|*.mst|All" gives one pair, and an empty Filter
  // gives none.
  for (size_t i = 0; i + 1 < parts.size(); i += 2) entries.emplace_back(parts[i], parts[i + 1]);
  return entries;
}

bool OpenDialog::Execute() { return Seam().RunOpenDialog(*this); }

bool PrinterSetupDialog::Execute() { return Seam().RunPrinterSetup(port::CurrentPrinter()); }

}  // namespace vcl
