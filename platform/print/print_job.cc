// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/print/print_job.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>
#include <QString>

namespace port {

bool BeginPrintJob(QPainter& painter, QPrinter& printer, const QString& document_name) {
  printer.setDocName(document_name);
  if (!painter.begin(&printer)) return false;
  // Pen, brush, font, transform, clip and the rest go to the engine with
  // the first drawing, whatever the engine kept from the job before.
  if (QPaintEngine* engine = painter.paintEngine()) engine->setDirty(QPaintEngine::AllDirty);
  return true;
}

}  // namespace port
