// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// font.h - a window or control font as the forms describe it.
#ifndef PEMRICK_PLATFORM_FONT_H_
#define PEMRICK_PLATFORM_FONT_H_

#include <QColor>
#include <QFont>
#include <string>

#include "port/fonts.h"

class QWidget;

namespace vcl {

struct Font {
  std::string face = std::string(port::kFaceFixedSys);  // CP932 face name
  int height = 12;  // character height in pixels; 0 when size applies
  int size = 0;     // size in points, used when height is 0
  bool bold = false;
  bool italic = false;
  bool underline = false;
  QColor color;  // invalid: the window-text colour
};

// The Qt font for it: the face through port::FontFamilyFor, the height in
// pixels (or the size in points).
QFont ToQFont(const Font& font);

// Sets the widget's font and text colour.
void ApplyFont(QWidget* widget, const Font& font);

}  // namespace vcl

#endif  // PEMRICK_PLATFORM_FONT_H_
