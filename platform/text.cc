// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/text.h"

#include "port/cp932.h"

namespace vcl {

QString ToQt(std::string_view cp932) { return QString::fromStdString(port::Cp932ToUtf8(cp932)); }

std::string FromQt(const QString& text) {
  std::string out;
  port::Utf8ToCp932(text.toStdString(), &out);
  return out;
}

}  // namespace vcl
