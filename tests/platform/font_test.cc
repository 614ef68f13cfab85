// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// The window font's stand-in as the grid draws it: at the forms' 12 pixels
// a period and a comma must not look alike ("14.224167" read as
// "14,22416").
#include "platform/font.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRect>

#include "platform/testing/screenshot.h"

namespace {

// One character drawn black on white with the font; its ink (pixels darker
// than white) and how many of them are only partly dark.
struct Glyph {
  QRect ink;
  int partly_dark = 0;
};

Glyph Draw(const QFont& font, QChar c) {
  QImage image(16, 20, QImage::Format_Grayscale8);
  image.fill(255);
  QPainter p(&image);
  p.setFont(font);
  p.setPen(Qt::black);
  p.drawText(4, 14, QString(c));  // baseline at y 14
  p.end();
  Glyph g;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const int v = qGray(image.pixel(x, y));
      if (v >= 250) continue;
      g.ink |= QRect(x, y, 1, 1);
      if (v >= 96) ++g.partly_dark;
    }
  }
  return g;
}

TEST(FontTest, PeriodAndCommaLookApartInTheWindowFont) {
  const QFont font = vcl::ToQFont(vcl::Font{});  // FixedSys, 12 pixels
  const Glyph period = Draw(font, QLatin1Char('.'));
  const Glyph comma = Draw(font, QLatin1Char(','));
  ASSERT_FALSE(period.ink.isEmpty());
  ASSERT_FALSE(comma.ink.isEmpty());
  // The period is a solid dot: every pixel of it fully dark, no smear.
  EXPECT_EQ(period.partly_dark, 0)
      << "period ink " << period.ink.width() << "x" << period.ink.height();
  EXPECT_LE(period.ink.height(), period.ink.width());
  // The comma keeps its tail below the period.
  EXPECT_GT(comma.ink.bottom(), period.ink.bottom());

  QImage sample(120, 20, QImage::Format_RGB32);
  sample.fill(Qt::white);
  QPainter p(&sample);
  p.setFont(font);
  p.setPen(Qt::black);
  p.drawText(4, 14, QStringLiteral("14.224167 14,2241"));
  p.end();
  sample.scaled(sample.size() * 4)
      .save(QString::fromStdString(vcl::ScreenshotDir() + "/font_period_and_comma.png"));
}

}  // namespace
