// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/qt_catalogue.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstring>

namespace vcl {
namespace {

// A text as Qt 6 asks for it, and as the catalogue holds it.
struct Alias {
  const char* context;
  const char* source;
  const char* catalogue_context;
  const char* catalogue_source;
};
// Matched on both context and source. For example, "Off" of QPrintSettingsOutput has no entry of
// its own, so the second lookup asks for "None" in the same context.
constexpr Alias kAliases[] = {
    {"QAbstractFileIconProvider", "Folder", "QFileDialog", "Folder"},
    {"QAbstractFileIconProvider", "Drive", "QFileDialog", "Drive"},
    {"QAbstractFileIconProvider", "File Folder", "QFileDialog", "File Folder"},
    {"QPrintSettingsOutput", "Double Sided Printing", "QPrintSettingsOutput", "Duplex Printing"},
    {"QPrintSettingsOutput", "Off", "QPrintSettingsOutput", "None"},
    {"QPrintSettingsOutput", "Long side binding", "QPrintSettingsOutput", "Long side"},
    {"QPrintSettingsOutput", "Short side binding", "QPrintSettingsOutput", "Short side"},
};

// Texts the operator meets that the catalogue has no entry for.
struct Own {
  const char* context;
  const char* source;
  const char* utf8;
};
// The texts are UTF-8 and are decoded as such in translate, so this source file must stay UTF-8.
constexpr Own kOwn[] = {
    {"QPrintSettingsOutput", "Pages", "ページ指定"},
};

class CatalogueTranslator : public QTranslator {
 public:
  using QTranslator::QTranslator;

  QString translate(const char* context, const char* source, const char* disambiguation,
                    int n) const override {
    // The catalogue is asked first, so the tables only fill gaps: an entry it does hold under the
    // newer wording wins over both.
    QString text = QTranslator::translate(context, source, disambiguation, n);
    if (!text.isEmpty() || context == nullptr || source == nullptr) return text;
    for (const Alias& a : kAliases) {
      if (strcmp(a.context, context) == 0 && strcmp(a.source, source) == 0) {
        // The base class is called by name, so an alias is followed once and its result is not
        // looked up in the tables again. The disambiguation is dropped because it belongs to the
        // wording Qt asked for.
        return QTranslator::translate(a.catalogue_context, a.catalogue_source, nullptr, n);
      }
    }
    for (const Own& o : kOwn) {
      if (strcmp(o.context, context) == 0 && strcmp(o.source, source) == 0) {
        return QString::fromUtf8(o.utf8);
      }
    }
    // Still empty here, which tells Qt to try its other translators and at last show the source
    // text.
    return text;
  }
};

CatalogueTranslator* installed = nullptr;

}  // namespace

void InstallQtCatalogue() {
  // The pointer is set before loading, so a failed load is not tried again by a later call.
  if (installed != nullptr) return;
  QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
  // The application object becomes the parent and deletes the translator with itself.
  installed = new CatalogueTranslator(QCoreApplication::instance());
  if (installed->load(QStringLiteral("qtbase_ja"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(installed);
  }
}

}  // namespace vcl
