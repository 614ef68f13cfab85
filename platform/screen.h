// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// screen.h - the screen cursor, shown over every window of the program.
#ifndef PEMRICK_PLATFORM_SCREEN_H_
#define PEMRICK_PLATFORM_SCREEN_H_

namespace vcl {

enum class Cursor { kDefault, kHourGlass };

// Sets the screen cursor; the hour-glass stays until the default is set again.
void SetScreenCursor(Cursor cursor);
Cursor ScreenCursor();

}  // namespace vcl

#endif  // PEMRICK_PLATFORM_SCREEN_H_
