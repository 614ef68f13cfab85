// print_certificate.h - the certificate on one A4 page: layout in tenths of a
// millimetre from the top-left corner of the printable area, converted to the
// printer's dots.
#ifndef PEMRICK_AWARD_PRINT_CERTIFICATE_H_
#define PEMRICK_AWARD_PRINT_CERTIFICATE_H_

#include <QImage>
#include <cstdint>
#include <string>

#include "query/questions.h"

class QPaintDevice;
class QPrinter;

// What the page shows; the window and the command line fill it the same way.
// Texts are CP932 bytes.
struct CertificatePage {
  std::string HolderLine;                // three blanks, call sign, blank, name text
  AwardKind Kind = AwardKind::kStation;  // the count line's words
  int32_t AwardCount = 0;
  int32_t FilterMask = 0;
  std::string DateText;
  std::string ConditionText;  // the certificate window's condition line
  QImage Logo;                // the large product logo, stretched into its place
};

// Printer dots for `value` tenths of a millimetre on the axis `axis`
// (port::LOGPIXELSX or port::LOGPIXELSY): value * 100 * dpi / 25399, in
// 64-bit arithmetic, truncated toward zero; below 0 gives 0, and a result
// beyond the 32-bit range gives INT32_MAX.  The resolution is that of
// `device`, or of the current printer when it is null.
int32_t TenthMmToDots(int32_t value, int32_t axis, const QPaintDevice* device = nullptr);

// Prints the page as one job on `printer`, named by PrintJobNameText.  Returns false, printing
// nothing, when the job cannot be started (no printer, an unwritable file).
bool PrintCertificate(const CertificatePage& page, QPrinter& printer);

// The same on the current printer.
bool PrintCertificate(const CertificatePage& page);

// The large product logo built into the program (615 x 341, 256 colours),
// and the small one that the window shows (245 x 90).
QImage LargeLogo();
QImage SmallLogo();

#endif  // PEMRICK_AWARD_PRINT_CERTIFICATE_H_
