// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// text.h - the one place where the program's CP932 texts meet Qt's Unicode.
#ifndef PEMRICK_PLATFORM_TEXT_H_
#define PEMRICK_PLATFORM_TEXT_H_

#include <QString>
#include <string>
#include <string_view>

#include "port/cp932.h"

namespace vcl {

// CP932 bytes to a Qt text; bytes that form no character show as U+FFFD.
QString ToQt(std::string_view cp932);

// A Qt text to CP932 bytes; characters without a CP932 form become "?".
std::string FromQt(const QString& text);

// A UTF-8 text of the program's source to CP932 bytes (port::Sjis).  Source
// files are UTF-8; the forms hold CP932, so literals are converted once where
// they are defined (as function-local constants).
using port::Sjis;

}  // namespace vcl

#endif  // PEMRICK_PLATFORM_TEXT_H_
