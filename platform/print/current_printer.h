// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// current_printer.h - the printer the program prints on: one for the whole
// process, chosen in the printer set-up and used by every print job.
#ifndef PEMRICK_PLATFORM_PRINT_CURRENT_PRINTER_H_
#define PEMRICK_PLATFORM_PRINT_CURRENT_PRINTER_H_

class QPrinter;

namespace port {

// The current printer, made on first use at the printer's own resolution
// (the system's default printer, as Qt finds it).  Needs the Qt application
// object; lives until the process ends.
QPrinter& CurrentPrinter();

}  // namespace port

#endif  // PEMRICK_PLATFORM_PRINT_CURRENT_PRINTER_H_
