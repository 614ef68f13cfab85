// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "award/print_certificate.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QString>
#include <climits>

#include "award/certificate_text.h"
#include "platform/print/current_printer.h"
#include "platform/print/device_caps.h"
#include "platform/print/print_job.h"
#include "port/cp932.h"
#include "port/fonts.h"

// Outside any namespace, as Qt's resource initialiser must be.
static void InitLogoResources() { Q_INIT_RESOURCE(logos); }

namespace {

// Tenths of a millimetre per inch, as the layout's conversion counts them.
constexpr int64_t kTenthMmPerInchTimes100 = 25399;

QString ToQString(const std::string& cp932) {
  // Qt draws Unicode, so each text of the page passes through here just before it is measured or
  // drawn.
  return QString::fromStdString(port::Cp932ToUtf8(cp932));
}

QString Family(std::string_view cp932_face) {
  std::string_view family = port::FontFamilyFor(cp932_face);
  // The length is passed along because a string_view need not end in a zero byte.
  return QString::fromUtf8(family.data(), static_cast<qsizetype>(family.size()));
}

QImage LoadLogo(const char* path) {
  // Registers the compiled-in images before the path is opened; a linker can drop their automatic
  // registration when they sit in a static library.
  InitLogoResources();
  return QImage(QString::fromLatin1(path));
}

// The drawing state of the page: the painter, its font and the helpers
// that place a text with the top-left corner of its line at a point.
class PageCanvas {
 public:
  // Both pointers are borrowed and must outlive the canvas.
  PageCanvas(QPainter* painter, const QPaintDevice* device) : painter_(painter), device_(device) {}

  // Each axis is converted with its own resolution, since a printer's two can differ.
  int32_t X(int32_t tenth_mm) const { return TenthMmToDots(tenth_mm, port::LOGPIXELSX, device_); }
  int32_t Y(int32_t tenth_mm) const { return TenthMmToDots(tenth_mm, port::LOGPIXELSY, device_); }

  // The setters for face, style and size change only font_; the painter receives it when a text is
  // next measured or drawn. SetColor acts on the painter at once.
  void SetFace(std::string_view cp932_face) { font_.setFamily(Family(cp932_face)); }
  void SetStyle(bool bold, bool italic, bool underline) {
    font_.setBold(bold);
    font_.setItalic(italic);
    font_.setUnderline(underline);
  }
  // Points on paper: Qt scales a point size by the device's own resolution.
  void SetSize(int32_t points) { font_.setPointSize(points); }
  void SetColor(const QColor& color) { painter_->setPen(color); }

  int32_t TextWidth(const QString& text) {
    painter_->setFont(font_);
    // The metrics come from the painter, so the width is in the printer's dots, the same unit X
    // and Y give.
    return painter_->fontMetrics().horizontalAdvance(text);
  }
  void TextOut(int32_t x, int32_t y, const QString& text) {
    painter_->setFont(font_);
    // drawText takes the baseline, so the ascent is added to make y the top of the line.
    painter_->drawText(x, y + painter_->fontMetrics().ascent(), text);
  }

 private:
  QPainter* painter_;
  const QPaintDevice* device_;
  QFont font_;
};

}  // namespace

int32_t TenthMmToDots(int32_t value, int32_t axis, const QPaintDevice* device) {
  if (device == nullptr) device = &port::CurrentPrinter();
  int64_t dpi = port::GetDeviceCaps(device, axis);
  // The product is taken in 64 bits and the division cuts off the fraction: 250 tenths at 600 dpi
  // are 15000000 / 25399, which gives 590 dots. Results outside 0 to INT32_MAX are clamped below.
  int64_t dots = static_cast<int64_t>(value) * 100 * dpi / kTenthMmPerInchTimes100;
  if (dots < 0) return 0;
  if (dots > INT32_MAX) return INT32_MAX;
  return static_cast<int32_t>(dots);
}

bool PrintCertificate(const AwardCertificate& page, QPrinter& printer) {
  QPainter painter;
  if (!port::BeginPrintJob(painter, printer, ToQString(page.JobName))) {
    return false;
  }
  PageCanvas canvas(&painter, &printer);

  painter.setBrush(Qt::NoBrush);
  painter.setBackgroundMode(Qt::TransparentMode);
  canvas.SetStyle(/*bold=*/true, /*italic=*/false, /*underline=*/false);
  canvas.SetFace(port::kFacePMincho);
  canvas.SetSize(42);
  canvas.SetColor(QColor(0, 0, 0));

  int32_t left = canvas.X(250);
  int32_t logo_top = canvas.Y(1800);
  painter.drawImage(QRect(left, logo_top, canvas.X(1200), canvas.Y(700)), LargeLogo());

  int32_t line = canvas.Y(350);
  const QString greeting = ToQString(page.PageGreeting);
  // The greeting at 42 points sets the greatest width for the holder line, so it is measured
  // before the fitting below changes the font size.
  const int32_t limit = canvas.TextWidth(greeting);

  const QString holder = ToQString(page.HolderLine);
  int32_t holder_points = FitHolderPoints(
      [&](int32_t points) {
        canvas.SetSize(points);
        return canvas.TextWidth(holder);
      },
      limit);
  int32_t step = canvas.Y(225);
  // The fitting leaves the canvas at the last size it tried, not at the size it returned.
  canvas.SetSize(holder_points);
  canvas.TextOut(left, line, holder);

  canvas.SetSize(42);
  line += step;
  canvas.TextOut(left, line, greeting);

  line += step;
  canvas.TextOut(left, line, ToQString(page.PageCountLine));

  line += step;
  canvas.TextOut(left, line, ToQString(page.PageDone));

  // The same test by which ConditionText gives a text or none. The line is placed relative to
  // "line" without moving it, so the lines below stand in the same place with or without a
  // condition.
  if (page.FilterMask > 0) {
    // At 18 points unless that would pass 19.5 cm.
    const QString condition = ToQString(page.ConditionText);
    // The outer SetSize puts the chosen size in force after the trial sizes set by the lambda.
    canvas.SetSize(FitConditionSize(
        18,
        [&](int32_t points) {
          canvas.SetSize(points);
          return canvas.TextWidth(condition);
        },
        canvas.X(1950) - canvas.X(1000)));
    canvas.TextOut(canvas.X(1000), line + canvas.Y(50), condition);
    // The certifying line below is set at 42 points again.
    canvas.SetSize(42);
  }

  line += step;
  canvas.TextOut(left, line, ToQString(page.PageCertify));

  line += step;
  canvas.SetSize(24);
  canvas.TextOut(canvas.X(420), line, ToQString(page.DateText));

  canvas.SetFace(port::kFacePGothic);
  canvas.SetStyle(/*bold=*/true, /*italic=*/false, /*underline=*/true);
  canvas.SetSize(19);
  canvas.SetColor(QColor(255, 0, 0));

  // The spacing shrinks from 225 tenths of a millimetre to 150 and then 100. With the date at
  // 1475, the signature lines fall at about 1625 and 1725, just above the logo, which starts at
  // 1800.
  step = (2 * step) / 3;
  line += step;
  left = canvas.X(1050);
  canvas.TextOut(left, line, ToQString(page.PageSignatureLine1));

  step = (2 * step) / 3;
  line += step;
  canvas.TextOut(left, line, ToQString(page.PageSignatureLine2));

  canvas.SetStyle(/*bold=*/true, /*italic=*/true, /*underline=*/false);
  canvas.SetSize(15);
  canvas.SetColor(QColor(0, 128, 0));
  canvas.TextOut(canvas.X(950), canvas.Y(2520), ToQString(page.PageFooter));

  // Ending the painter closes the print job, and its result tells the caller whether that worked.
  return painter.end();
}

bool PrintCertificate(const AwardCertificate& certificate) {
  return PrintCertificate(certificate, port::CurrentPrinter());
}

QImage LargeLogo() { return LoadLogo(":/certificate/logos/logo_large.png"); }
QImage SmallLogo() { return LoadLogo(":/certificate/logos/logo_small.png"); }
