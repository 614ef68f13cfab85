// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// screenshot.h - tests save what a window shows, to look at it afterwards.
#ifndef PEMRICK_PLATFORM_TESTING_SCREENSHOT_H_
#define PEMRICK_PLATFORM_TESTING_SCREENSHOT_H_

#include <string>

class QWidget;

namespace vcl {

// The build's screenshot folder (<build>/screenshots), made when missing.
std::string ScreenshotDir();

// Renders the widget and saves it as <build>/screenshots/<name>.png; returns
// the file's path, or an empty text when it could not be saved.
std::string SaveScreenshot(QWidget& widget, const std::string& name);

}  // namespace vcl

#endif  // PEMRICK_PLATFORM_TESTING_SCREENSHOT_H_
