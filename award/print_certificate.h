// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// print_certificate.h - the certificate on one A4 page: layout in tenths of a
// millimetre from the top-left corner of the printable area, converted to the
// printer's dots.
#ifndef PEMRICK_AWARD_PRINT_CERTIFICATE_H_
#define PEMRICK_AWARD_PRINT_CERTIFICATE_H_

#include <QImage>
#include <cstdint>
#include <string>

#include "award/certificate.h"

class QPaintDevice;
class QPrinter;

// Printer dots for `value` tenths of a millimetre on the axis `axis`
// (port::LOGPIXELSX or port::LOGPIXELSY): value * 100 * dpi / 25399, in
// 64-bit arithmetic, truncated toward zero; below 0 gives 0, and a result
// beyond the 32-bit range gives INT32_MAX.  The resolution is that of
// `device`, or of the current printer when it is null.
int32_t TenthMmToDots(int32_t value, int32_t axis, const QPaintDevice* device = nullptr);

// Prints the certificate's page, with the large logo built into the
// program, as one job on `printer` named by the certificate's JobName.
// Returns false, printing nothing, when the job cannot be started (no
// printer, an unwritable file).
bool PrintCertificate(const AwardCertificate& certificate, QPrinter& printer);

// The same on the current printer.
bool PrintCertificate(const AwardCertificate& certificate);

// The large product logo built into the program (615 x 341, 256 colours),
// and the small one that the window shows (245 x 90).
QImage LargeLogo();
QImage SmallLogo();

#endif  // PEMRICK_AWARD_PRINT_CERTIFICATE_H_
