// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// make_logos - draws the two product logos of the certificate: a mast with a
// beam antenna sending out radio waves, beside the names "Zarnel" and
// "Pemrick".  Writes logo_small.png (245 x 90) and logo_large.png (615 x 341)
// as 256-colour images into the folder given as its argument.
//
//   QT_QPA_PLATFORM=offscreen make_logos award/logos
#include <QColor>
#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QVector>
#include <algorithm>
#include <cstdio>

namespace {

const QColor kPaper(0xF4, 0xF8, 0xFC);
const QColor kNavy(0x1B, 0x3A, 0x6B);
const QColor kSky(0x2F, 0x7F, 0xC8);
const QColor kOrange(0xE8, 0x76, 0x1C);

// The palette: each ink blended into the paper in 80 steps, plus the paper.
QVector<QRgb> Palette() {
  QVector<QRgb> table;
  table.push_back(kPaper.rgb());
  for (const QColor& ink : {kNavy, kSky, kOrange}) {
    for (int i = 1; i <= 80; ++i) {
      double t = i / 80.0;
      table.push_back(
          qRgb(static_cast<int>(kPaper.red() + (ink.red() - kPaper.red()) * t + 0.5),
               static_cast<int>(kPaper.green() + (ink.green() - kPaper.green()) * t + 0.5),
               static_cast<int>(kPaper.blue() + (ink.blue() - kPaper.blue()) * t + 0.5)));
    }
  }
  while (table.size() < 256) table.push_back(kNavy.rgb());
  return table;
}

// The antenna: a mast on a small foot, a beam of five elements seen from the
// front, and three arcs of waves to its right.  `unit` scales the drawing;
// (x, top) is the top of the mast.
void DrawAntenna(QPainter& p, double x, double top, double unit, double mast_height) {
  p.setPen(QPen(kNavy, unit * 0.9, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(x, top), QPointF(x, top + mast_height));
  // Lattice of the mast.
  p.setPen(QPen(kNavy, unit * 0.35, Qt::SolidLine, Qt::RoundCap));
  for (double y = top + 2.4 * unit; y + 2.4 * unit <= top + mast_height; y += 2.4 * unit) {
    p.drawLine(QPointF(x - 1.1 * unit, y), QPointF(x + 1.1 * unit, y + 2.4 * unit));
    p.drawLine(QPointF(x + 1.1 * unit, y), QPointF(x - 1.1 * unit, y + 2.4 * unit));
  }
  p.setPen(QPen(kNavy, unit * 0.9, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(x - 1.1 * unit, top + 2.4 * unit), QPointF(x - 1.1 * unit, top + mast_height));
  p.drawLine(QPointF(x + 1.1 * unit, top + 2.4 * unit), QPointF(x + 1.1 * unit, top + mast_height));
  // Foot.
  QPainterPath foot;
  foot.moveTo(x - 4.5 * unit, top + mast_height + 1.2 * unit);
  foot.lineTo(x + 4.5 * unit, top + mast_height + 1.2 * unit);
  foot.lineTo(x + 2.2 * unit, top + mast_height - 0.6 * unit);
  foot.lineTo(x - 2.2 * unit, top + mast_height - 0.6 * unit);
  foot.closeSubpath();
  p.fillPath(foot, kNavy);
  // Elements, shortest on top.
  p.setPen(QPen(kSky, unit * 0.8, Qt::SolidLine, Qt::RoundCap));
  for (int i = 0; i < 5; ++i) {
    double half = (3.0 + 1.1 * i) * unit;
    double y = top + (0.8 + 1.6 * i) * unit;
    p.drawLine(QPointF(x - half, y), QPointF(x + half, y));
  }
  // Waves.
  p.setPen(QPen(kOrange, unit * 0.9, Qt::SolidLine, Qt::RoundCap));
  QPointF centre(x + 7.0 * unit, top + 3.6 * unit);
  for (int i = 0; i < 3; ++i) {
    double r = (2.2 + 2.2 * i) * unit;
    p.drawArc(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), -45 * 16, 90 * 16);
  }
}

// The largest bold face no taller than `pixel_height` in which `text` is at
// most `width` wide.
QFont FittedFont(const QString& text, double pixel_height, double width, bool italic) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setBold(true);
  font.setItalic(italic);
  for (int px = static_cast<int>(pixel_height); px > 6; --px) {
    font.setPixelSize(px);
    if (QFontMetrics(font).horizontalAdvance(text) <= width) break;
  }
  return font;
}

void DrawText(QPainter& p, const QString& text, const QFont& font, const QColor& color, double x,
              double baseline) {
  p.setFont(font);
  p.setPen(color);
  p.drawText(QPointF(x, baseline), text);
}

QImage DrawLogo(int width, int height, bool frame) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(kPaper);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  double unit = std::min(height / 26.0, width / 60.0);
  if (frame) {
    double inset = unit * 0.5;
    p.setPen(QPen(kNavy, unit, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawRect(QRectF(inset, inset, width - 2 * inset, height - 2 * inset));
    p.setPen(QPen(kSky, unit * 0.3));
    p.drawRect(QRectF(1.7 * unit, 1.7 * unit, width - 3.4 * unit, height - 3.4 * unit));
  }
  double mast_x = std::max(height * 0.30, (frame ? 10.0 : 8.0) * unit);
  double mast_top = height * 0.18;
  DrawAntenna(p, mast_x, mast_top, unit, height * 0.62);
  double text_x = mast_x + 14.0 * unit;
  double room = width - text_x - (frame ? 4.0 : 1.0) * unit;
  QFont name_font = FittedFont(QStringLiteral("Zarnel"), height * 0.36, room, false);
  QFont product_font = FittedFont(QStringLiteral("Pemrick"), height * 0.22, room * 0.8, true);
  double name_baseline = height * 0.52;
  DrawText(p, QStringLiteral("Zarnel"), name_font, kNavy, text_x, name_baseline);
  // A rule that runs from the waves under the name.
  double rule_y = name_baseline + height * 0.07;
  p.setPen(QPen(kSky, unit * 0.5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(text_x, rule_y), QPointF(text_x + room, rule_y));
  DrawText(p, QStringLiteral("Pemrick"), product_font, kOrange, text_x + room * 0.18,
           rule_y + QFontMetrics(product_font).ascent() + height * 0.03);
  p.end();
  return image.convertToFormat(QImage::Format_Indexed8, Palette(), Qt::ThresholdDither);
}

bool Save(const QImage& image, const QString& path) {
  if (!image.save(path, "PNG")) {
    fprintf(stderr, "make_logos: cannot write %s\n", qPrintable(path));
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
  bool ok = Save(DrawLogo(245, 90, false), dir.filePath(QStringLiteral("logo_small.png")));
  ok = Save(DrawLogo(615, 341, true), dir.filePath(QStringLiteral("logo_large.png"))) && ok;
  return ok ? 0 : 1;
}
