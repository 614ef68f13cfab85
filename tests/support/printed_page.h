// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// printed_page.h - what the print tests read from a printed page (a PDF
// file): its words and lines with their boxes, rasters of it, the colour of
// its pixels and what pdfinfo says of it; and the certificate they print.
#ifndef PEMRICK_TESTS_SUPPORT_PRINTED_PAGE_H_
#define PEMRICK_TESTS_SUPPORT_PRINTED_PAGE_H_

#include <QImage>
#include <string>
#include <vector>

#include "award/print_certificate.h"

class QPrinter;

namespace printtest {

// One word of `pdftotext -bbox`, its box in dots at the page's resolution.
struct Word {
  std::string text;
  double x_min, y_min, x_max, y_max;
};
std::vector<Word> WordsOf(const std::string& pdf, int dpi);

// The words of the page joined into lines: words whose tops agree, in
// order from the left; the line's text without blanks.
struct Line {
  std::string text;
  double x_min, y_min, x_max, y_max;
};
std::vector<Line> LinesOf(const std::vector<Word>& words);

// The first line holding `text`; a test failure and null when none does.
const Line* FindLine(const std::vector<Line>& lines, const std::string& text);

// An RGB image of one region of the first page rendered at `dpi`, or of
// the whole page.
QImage Render(const std::string& pdf, int dpi, int x, int y, int w, int h);
QImage RenderPage(const std::string& pdf, int dpi);

// The pixels of `image` within 20 of `want` in each of red, green and blue.
int CountColour(const QImage& image, QRgb want);

// The sheet is white; the logo's own paper is a pale blue.
bool IsWhite(QRgb p);

// What pdfinfo says of a PDF file.
struct PdfInfo {
  bool read = false;
  int pages = 0;
  double width_pt = 0, height_pt = 0;  // of the first page
  std::string title;                   // UTF-8
};
PdfInfo InfoOf(const std::string& pdf);

// A PDF printer whose printable area is the whole A4 sheet.
void SetUpPdf(QPrinter* printer, const std::string& path, int dpi);

// A certificate for JA1ABC 山田太郎 with 1,234 and the condition 7 MHz CW,
// dated 5 March 2024.
AwardCertificate SamplePage(AwardKind kind = AwardKind::kStation);

// The folder of the screenshots (made when missing), and a file there.
std::string ScreenshotPath(const std::string& name);

}  // namespace printtest

#endif  // PEMRICK_TESTS_SUPPORT_PRINTED_PAGE_H_
