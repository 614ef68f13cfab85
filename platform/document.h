// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// document.h - opening a document with the desktop's default handler.
#ifndef PEMRICK_PLATFORM_DOCUMENT_H_
#define PEMRICK_PLATFORM_DOCUMENT_H_

#include <string>
#include <string_view>
#include <vector>

namespace vcl {

// Hands the file to the desktop's handler for its kind (xdg-open, started
// directly with the path as its one argument; no shell reads the name).
// Returns when the handler has finished, or after a few seconds when it is
// still busy (it is then taken as started).  While it waits, window-system
// events such as repaints and close requests are handled; keyboard and mouse
// input waits until it returns.  False when the file does not exist, the
// handler cannot be started or it reports a failure.
bool OpenDocumentWithHandler(std::string_view cp932_path);

// The handler program and its leading arguments; {"xdg-open"} unless a test
// puts another in place.  The path is passed after them.
void SetDocumentHandler(std::vector<std::string> argv);
const std::vector<std::string>& DocumentHandler();

}  // namespace vcl

#endif  // PEMRICK_PLATFORM_DOCUMENT_H_
