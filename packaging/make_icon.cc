// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// make_icon - draws Pemrick's icon: a certificate sheet on a blue tile, with
// a red award seal on ribbons that holds a radio mast sending out waves.
// One list of shapes is written both as the scalable SVG and, through
// QPainter, as the PNG sizes of the icon theme, so the two never differ.
//   make_icon OUT_DIR    (writes OUT_DIR/hicolor/{scalable,NxN}/apps/pemrick.*)
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr double kCanvas = 256;

enum class Kind { kRoundRect, kLine, kCircle, kArc };

struct Shape {
  Kind kind;
  // rect: x, y, w, h; line: x1, y1, x2, y2; circle: cx, cy, r, -; arc: cx, cy, r and
  // the start in degrees from 3 o'clock, counter-clockwise
  double a, b, c, d;
  double radius;     // corner radius; arc: its span in degrees, counter-clockwise
  const char* fill;  // nullptr: none
  const char* stroke;
  double width;
  const char* fill_to = nullptr;  // a top-to-bottom gradient's last colour
};

// The icon, on a canvas of 256 x 256.
const std::vector<Shape>& Shapes() {
  static const std::vector<Shape> shapes = {
      // The tile.
      {Kind::kRoundRect, 16, 16, 224, 224, 44, "#2b4f91", nullptr, 0, "#172b57"},
      // The certificate: a sheet with a gold frame, a title and three lines.
      {Kind::kRoundRect, 58, 40, 140, 172, 8, "#fffaf0", nullptr, 0},
      {Kind::kRoundRect, 68, 50, 120, 152, 4, nullptr, "#c9a227", 5},
      {Kind::kLine, 88, 82, 168, 82, 0, nullptr, "#23407a", 12},
      {Kind::kLine, 88, 112, 168, 112, 0, nullptr, "#98a2b6", 7},
      {Kind::kLine, 88, 132, 168, 132, 0, nullptr, "#98a2b6", 7},
      {Kind::kLine, 88, 152, 132, 152, 0, nullptr, "#98a2b6", 7},
      // The seal on its two ribbons, over the sheet's lower right corner.
      {Kind::kLine, 170, 184, 150, 226, 0, nullptr, "#a3231f", 18},
      {Kind::kLine, 182, 184, 202, 226, 0, nullptr, "#a3231f", 18},
      {Kind::kCircle, 176, 174, 36, 0, 0, "#d3302b", "#ffffff", 6},
      // A mast in it, with waves going out to both sides.
      {Kind::kLine, 176, 168, 176, 196, 0, nullptr, "#ffffff", 6},
      {Kind::kCircle, 176, 164, 6, 0, 0, "#ffffff", nullptr, 0},
      {Kind::kArc, 176, 164, 13, -45, 90, nullptr, "#ffffff", 5},
      {Kind::kArc, 176, 164, 22, -45, 90, nullptr, "#ffffff", 5},
      {Kind::kArc, 176, 164, 13, 135, 90, nullptr, "#ffffff", 5},
      {Kind::kArc, 176, 164, 22, 135, 90, nullptr, "#ffffff", 5},
  };
  return shapes;
}

QString Num(double v) { return QString::number(v, 'g', 6); }

QString Svg() {
  QString s;
  QTextStream out(&s);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<!-- Pemrick's icon; drawn by packaging/make_icon.cc, do not edit. -->\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
         "viewBox=\"0 0 256 256\">\n";
  int gradients = 0;
  for (const Shape& sh : Shapes()) {
    QString fill = "none";
    if (sh.fill != nullptr && sh.fill_to != nullptr) {
      QString id = QString("g%1").arg(++gradients);
      out << "  <defs><linearGradient id=\"" << id << "\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"
          << "<stop offset=\"0\" stop-color=\"" << sh.fill << "\"/><stop offset=\"1\" stop-color=\""
          << sh.fill_to << "\"/></linearGradient></defs>\n";
      fill = "url(#" + id + ")";
    } else if (sh.fill != nullptr) {
      fill = sh.fill;
    }
    QString paint = "fill=\"" + fill + "\"";
    if (sh.stroke != nullptr) {
      paint += QString(" stroke=\"%1\" stroke-width=\"%2\" stroke-linecap=\"round\"")
                   .arg(sh.stroke, Num(sh.width));
    }
    switch (sh.kind) {
      case Kind::kRoundRect:
        out << "  <rect x=\"" << Num(sh.a) << "\" y=\"" << Num(sh.b) << "\" width=\"" << Num(sh.c)
            << "\" height=\"" << Num(sh.d) << "\" rx=\"" << Num(sh.radius) << "\" " << paint
            << "/>\n";
        break;
      case Kind::kLine:
        out << "  <line x1=\"" << Num(sh.a) << "\" y1=\"" << Num(sh.b) << "\" x2=\"" << Num(sh.c)
            << "\" y2=\"" << Num(sh.d) << "\" " << paint << "/>\n";
        break;
      case Kind::kCircle:
        out << "  <circle cx=\"" << Num(sh.a) << "\" cy=\"" << Num(sh.b) << "\" r=\"" << Num(sh.c)
            << "\" " << paint << "/>\n";
        break;
      case Kind::kArc: {
        // Counter-clockwise on the screen (y grows downwards) over the span.
        constexpr double kRad = 3.14159265358979 / 180;
        double r = sh.c, from = sh.d * kRad, to = (sh.d + sh.radius) * kRad;
        out << "  <path d=\"M " << Num(sh.a + r * std::cos(from)) << " "
            << Num(sh.b - r * std::sin(from)) << " A " << Num(r) << " " << Num(r) << " 0 "
            << (sh.radius > 180 ? 1 : 0) << " 0 " << Num(sh.a + r * std::cos(to)) << " "
            << Num(sh.b - r * std::sin(to)) << "\" " << paint << "/>\n";
        break;
      }
    }
  }
  out << "</svg>\n";
  return s;
}

QImage Png(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / kCanvas, size / kCanvas);
  for (const Shape& sh : Shapes()) {
    QBrush brush = Qt::NoBrush;
    if (sh.fill != nullptr && sh.fill_to != nullptr) {
      QLinearGradient g(0, sh.b, 0, sh.b + sh.d);
      g.setColorAt(0, QColor(sh.fill));
      g.setColorAt(1, QColor(sh.fill_to));
      brush = QBrush(g);
    } else if (sh.fill != nullptr) {
      brush = QColor(sh.fill);
    }
    QPen pen = Qt::NoPen;
    if (sh.stroke != nullptr) pen = QPen(QColor(sh.stroke), sh.width, Qt::SolidLine, Qt::RoundCap);
    p.setBrush(brush);
    p.setPen(pen);
    switch (sh.kind) {
      case Kind::kRoundRect:
        p.drawRoundedRect(QRectF(sh.a, sh.b, sh.c, sh.d), sh.radius, sh.radius);
        break;
      case Kind::kLine:
        p.drawLine(QPointF(sh.a, sh.b), QPointF(sh.c, sh.d));
        break;
      case Kind::kCircle:
        p.drawEllipse(QPointF(sh.a, sh.b), sh.c, sh.c);
        break;
      case Kind::kArc:
        p.drawArc(QRectF(sh.a - sh.c, sh.b - sh.c, 2 * sh.c, 2 * sh.c), static_cast<int>(sh.d * 16),
                  static_cast<int>(sh.radius * 16));
        break;
    }
  }
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icon OUT_DIR\n");
    return 2;
  }
  QString root = QString::fromLocal8Bit(argv[1]) + "/hicolor";
  QString scalable = root + "/scalable/apps";
  if (!QDir().mkpath(scalable)) return 1;
  QFile svg(scalable + "/pemrick.svg");
  if (!svg.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
  svg.write(Svg().toUtf8());
  svg.close();
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    QString dir = QString("%1/%2x%2/apps").arg(root).arg(size);
    if (!QDir().mkpath(dir) || !Png(size).save(dir + "/pemrick.png")) return 1;
  }
  return 0;
}
