// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// print_job.h - one print job on a printer that lives for the whole run.
#ifndef PEMRICK_PLATFORM_PRINT_PRINT_JOB_H_
#define PEMRICK_PLATFORM_PRINT_PRINT_JOB_H_

class QPainter;
class QPrinter;
class QString;

namespace port {

// Begins a job named `document_name` (as print queues and PDF files show
// it) on `printer`, with `painter` drawing its pages.  Returns false when
// the job cannot start (no printer, an unwritable file).
//
// A printer keeps one paint engine for all its jobs, and Qt's PDF engine
// (which the CUPS engine is built on) keeps the pen and brush of the last
// job across its begin().  A painter that is new hands the engine only
// what it changes, and setting its pen to black, which it already holds,
// changes nothing: the engine would go on drawing in the last job's
// colour.  So every job hands the engine the painter's whole state first.
bool BeginPrintJob(QPainter& painter, QPrinter& printer, const QString& document_name);

}  // namespace port

#endif  // PEMRICK_PLATFORM_PRINT_PRINT_JOB_H_
