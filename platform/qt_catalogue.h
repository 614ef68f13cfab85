// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// qt_catalogue.h - Qt's own dialogs (files, printer) in Japanese, as the
// program's own windows are.
#ifndef PEMRICK_PLATFORM_QT_CATALOGUE_H_
#define PEMRICK_PLATFORM_QT_CATALOGUE_H_

namespace vcl {

// Installs Qt's Japanese catalogue (qtbase_ja, from qt6-translations-l10n)
// once for the process, and makes Japan's locale the default, so that dates
// and file types in the dialogs read in Japanese too.  Texts that Qt 6 asks
// for under a newer context or wording than the catalogue holds them
// ("Folder" of the file types, the duplex choices of the print dialog) are
// found under the catalogue's own; the few the catalogue has no entry for
// at all ("Pages" of the print range) come from a table of the program's.
// Without the catalogue the dialogs stay in English.
void InstallQtCatalogue();

}  // namespace vcl

#endif  // PEMRICK_PLATFORM_QT_CATALOGUE_H_
