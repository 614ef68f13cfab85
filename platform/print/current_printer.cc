// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/print/current_printer.h"

#include <QPrinter>

namespace port {

QPrinter& CurrentPrinter() {
  // Never destroyed: the print system's objects may be gone by the time
  // static destructors run.
  static QPrinter* printer = new QPrinter(QPrinter::HighResolution);
  return *printer;
}

}  // namespace port
