// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/screen.h"

#include <QCursor>
#include <QGuiApplication>

namespace vcl {
namespace {
// Qt stacks override cursors. Remembering the current one makes a repeated call do nothing, so at
// most one hour-glass is pushed and each restore takes off the one pushed here.
Cursor current = Cursor::kDefault;
}  // namespace

void SetScreenCursor(Cursor cursor) {
  if (cursor == current) return;
  if (cursor == Cursor::kHourGlass) {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  } else {
    QGuiApplication::restoreOverrideCursor();
  }
  current = cursor;
}

Cursor ScreenCursor() { return current; }

}  // namespace vcl
