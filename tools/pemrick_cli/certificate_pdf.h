// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// certificate_pdf.h - the certificate's PDF file, written by a module of
// its own (libpemrick-cli-pdf.so) that pemrick-cli loads only when asked
// for a PDF.  Drawing the page needs Qt's GUI and printing libraries; only
// this module links them, so the other commands never load them
// (docs/benchmarks.md gives what loading them costs).
#ifndef PEMRICK_TOOLS_PEMRICK_CLI_CERTIFICATE_PDF_H_
#define PEMRICK_TOOLS_PEMRICK_CLI_CERTIFICATE_PDF_H_

#include "award/certificate.h"

// The module's file name.  It lies beside the log library (beside the tool
// in the build and the folder install, in the package's library folder).
inline constexpr char kCertificatePdfModule[] = "libpemrick-cli-pdf.so";
inline constexpr char kCertificatePdfFunction[] = "PemrickWriteCertificatePdf";

// Writes the certificate's page with the large logo on one A4 sheet of a
// PDF file at `path` (the file system's name, its bytes as given).  1 when
// written whole; 0 when the file could not be written, an existing one then
// left as it was.  The module is built with the tool from the same sources,
// so the value passes between them as it is.
extern "C" int PemrickWriteCertificatePdf(const AwardCertificate* certificate, const char* path);
using WriteCertificatePdfFunction = int (*)(const AwardCertificate*, const char*);

#endif  // PEMRICK_TOOLS_PEMRICK_CLI_CERTIFICATE_PDF_H_
