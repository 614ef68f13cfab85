// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/font.h"

#include <QPalette>
#include <QWidget>

namespace vcl {

QFont ToQFont(const Font& font) {
  std::string_view family = port::FontFamilyFor(font.face);
  QFont f(QString::fromUtf8(family.data(), static_cast<qsizetype>(family.size())));
  if (font.height > 0) {
    f.setPixelSize(font.height);
  } else if (font.size > 0) {
    f.setPointSize(font.size);
  }
  f.setBold(font.bold);
  f.setItalic(font.italic);
  f.setUnderline(font.underline);
  f.setStyleStrategy(QFont::PreferAntialias);
  // FixedSys is a bitmap face, crisp at its one size.  Its stand-in, drawn
  // with the outlines' own light hinting, smears the small punctuation at
  // 12 pixels, so that "7.025" reads "7,025"; hinted fully, a period is a
  // square dot and a comma keeps its tail.
  if (font.face == port::kFaceFixedSys) f.setHintingPreference(QFont::PreferFullHinting);
  return f;
}

void ApplyFont(QWidget* widget, const Font& font) {
  widget->setFont(ToQFont(font));
  if (font.color.isValid()) {
    QPalette p = widget->palette();
    // Labels draw their text with WindowText and entry fields with Text, so both are set.
    p.setColor(QPalette::WindowText, font.color);
    p.setColor(QPalette::Text, font.color);
    widget->setPalette(p);
  }
}

}  // namespace vcl
