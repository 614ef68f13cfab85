// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/printed_page.h"

#include <gtest/gtest.h>

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "award/certificate_text.h"
#include "tests/support/zn_test_support.h"

namespace printtest {
using zntest::Sjis;

// Turns a printed PDF into values a test can compare, by running pdftotext, pdftoppm and pdfinfo
// and reading their output. The words with their boxes are joined into lines, which FindLine then
// searches; the rendered images are for the pixel checks. SetUpPdf and SamplePage supply the
// printer and the certificate at the start of that path. When pdftotext or pdftoppm fails, the
// current test is marked as failed but the function still returns a result.
std::vector<Word> WordsOf(const std::string& pdf, int dpi) {
  std::string out, err;
  EXPECT_EQ(zntest::RunProgram({"pdftotext", "-bbox", pdf, "-"}, &out, &err), 0) << err;
  // Lines such as <word xMin="70.8" yMin="162.8" xMax="154.8" yMax="204.8">貴局</word>
  std::vector<Word> words;
  // pdftotext gives boxes in points, 72 to the inch. At 300 dpi, xMin 70.8 becomes 70.8 * 300 / 72
  // = 295 dots.
  double k = dpi / 72.0;
  auto number = [](const std::string& line, const char* name) {
    size_t at = line.find(std::string(name) + "=\"");
    // The 2 steps over the equals sign and the opening quote; stod then stops at the closing
    // quote.
    return at == std::string::npos ? -1.0 : std::stod(line.substr(at + strlen(name) + 2));
  };
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    // A search that starts at npos finds nothing, so one missing piece makes the later positions
    // npos too and the line is skipped.
    size_t open = line.find("<word ");
    size_t text = line.find('>', open);
    size_t close = line.find("</word>", text);
    if (open == std::string::npos || text == std::string::npos || close == std::string::npos) {
      continue;
    }
    words.push_back({line.substr(text + 1, close - text - 1), number(line, "xMin") * k,
                     number(line, "yMin") * k, number(line, "xMax") * k, number(line, "yMax") * k});
  }
  return words;
}

std::vector<Line> LinesOf(const std::vector<Word>& words) {
  std::vector<Line> lines;
  for (const Word& w : words) {
    Line* line = nullptr;
    for (Line& l : lines) {
      // The comparison is with the top of the line's first word, since y_min is not updated later:
      // for a line at 100.0, a word at 100.9 joins it and one at 101.0 starts another.
      if (std::abs(l.y_min - w.y_min) < 1.0) line = &l;
    }
    // The pointer is looked up afresh for each word, because push_back may move the lines in
    // memory.
    if (line == nullptr) {
      lines.push_back({"", w.x_min, w.y_min, w.x_max, w.y_max});
      line = &lines.back();
    }
    line->text += w.text;
    line->x_min = std::min(line->x_min, w.x_min);
    line->x_max = std::max(line->x_max, w.x_max);
  }
  return lines;
}

// The result points into `lines`, so the vector must outlive it and stay unchanged meanwhile.
const Line* FindLine(const std::vector<Line>& lines, const std::string& text) {
  for (const Line& l : lines) {
    if (l.text.find(text) != std::string::npos) return &l;
  }
  ADD_FAILURE() << "no line with '" << text << "' on the page";
  return nullptr;
}

QImage Render(const std::string& pdf, int dpi, int x, int y, int w, int h) {
  zntest::TempDir dir;
  std::string prefix = dir.File("r");
  std::vector<std::string> words = {"pdftoppm", "-r", std::to_string(dpi), "-f", "1", "-l", "1"};
  // The region counts only when both sizes are positive; RenderPage passes zeros to get the whole
  // page.
  if (w > 0 && h > 0) {
    words.insert(words.end(), {"-x", std::to_string(x), "-y", std::to_string(y), "-W",
                               std::to_string(w), "-H", std::to_string(h)});
  }
  words.insert(words.end(), {"-singlefile", "-png", pdf, prefix});
  std::string out, err;
  EXPECT_EQ(zntest::RunProgram(words, &out, &err), 0) << err;
  // With -singlefile, pdftoppm adds only ".png" to the prefix, no page number. The image is in
  // memory before `dir` removes the file.
  return QImage(QString::fromStdString(prefix + ".png")).convertToFormat(QImage::Format_RGB32);
}

QImage RenderPage(const std::string& pdf, int dpi) { return Render(pdf, dpi, 0, 0, 0, 0); }

int CountColour(const QImage& image, QRgb want) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      QRgb p = image.pixel(x, y);
      // The limit is strict: for a wanted red of 200, values from 181 to 219 count.
      if (std::abs(qRed(p) - qRed(want)) < 20 && std::abs(qGreen(p) - qGreen(want)) < 20 &&
          std::abs(qBlue(p) - qBlue(want)) < 20) {
        ++n;
      }
    }
  }
  return n;
}

bool IsWhite(QRgb p) { return qRed(p) > 252 && qGreen(p) > 252 && qBlue(p) > 252; }

PdfInfo InfoOf(const std::string& pdf) {
  PdfInfo info;
  std::string out, err;
  // A failing pdfinfo is no test failure here: the caller gets the defaults and must look at
  // `read`.
  if (zntest::RunProgram({"pdfinfo", pdf}, &out, &err) != 0) return info;
  info.read = true;
  std::istringstream in(out);
  std::string line;
  // Works on the current `line`, captured by reference, and gives the text after the key and its
  // blanks, or an empty text when the line does not begin with the key.
  auto value = [&](const char* key) -> std::string {
    if (line.rfind(key, 0) != 0) return "";
    size_t at = line.find_first_not_of(' ', strlen(key));
    return at == std::string::npos ? "" : line.substr(at);
  };
  while (std::getline(in, line)) {
    if (std::string v = value("Pages:"); !v.empty()) info.pages = std::stoi(v);
    if (std::string v = value("Title:"); !v.empty()) info.title = v;
    if (std::string v = value("Page size:"); !v.empty()) {
      std::istringstream size(v);
      std::string times;
      // A value such as "595 x 842 pts (A4)" is read as number, word, number; the rest is ignored.
      size >> info.width_pt >> times >> info.height_pt;
    }
  }
  return info;
}

void SetUpPdf(QPrinter* printer, const std::string& path, int dpi) {
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(QString::fromStdString(path));
  // Give WordsOf the same dpi, so that its boxes come out in the printer's own dots.
  printer->setResolution(dpi);
  printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
  printer->setFullPage(true);
}

AwardCertificate SamplePage(AwardKind kind) {
  CertificateRequest request;
  request.Kind = kind;
  request.CallSign = "JA1ABC";
  request.HolderNameField = Sjis("山田太郎");
  request.FrequencyText = "7";
  request.Conditions = DeriveConditions("7", "CW");
  return MakeCertificate(request, 1234, DateText(2024, 3, 5));
}

std::string ScreenshotPath(const std::string& name) {
  std::filesystem::create_directories(PEMRICK_SCREENSHOT_DIR);
  return std::string(PEMRICK_SCREENSHOT_DIR) + "/" + name;
}

}  // namespace printtest
