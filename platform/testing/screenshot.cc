// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/testing/screenshot.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace vcl {

// Saves widgets as PNG files in one folder, which is made with its missing parents before each
// save.
std::string ScreenshotDir() {
  QDir().mkpath(QStringLiteral(PEMRICK_SCREENSHOT_DIR));
  return PEMRICK_SCREENSHOT_DIR;
}

std::string SaveScreenshot(QWidget& widget, const std::string& name) {
  // Events still queued, such as a pending layout, are handled before the widget is rendered.
  QCoreApplication::processEvents();
  std::string path = ScreenshotDir() + "/" + name + ".png";
  if (!widget.grab().save(QString::fromStdString(path), "PNG")) return std::string();
  return path;
}

}  // namespace vcl
