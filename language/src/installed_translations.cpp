#include "ruvo/language/installed_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace ruvo::language {
namespace {

// Changed only on the application's thread, where translations are installed and removed.
Language installedLanguage = Language::Chinese;

}  // namespace

InstalledTranslations::InstalledTranslations(Language language)
    : catalogue_(language), previous_(installedLanguage) {
    installedLanguage = language;
    QCoreApplication::installTranslator(&catalogue_.Translator());
    // Without the system's Qt translations Qt's own texts stay in English; Ruvo's do not
    // depend on them.
    if (qt_.load(TraitsOf(language).qtCatalogue,
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&qt_);
    }
}

InstalledTranslations::~InstalledTranslations() {
    QCoreApplication::removeTranslator(&qt_);
    QCoreApplication::removeTranslator(&catalogue_.Translator());
    installedLanguage = previous_;
}

Language InstalledLanguage() {
    return installedLanguage;
}

}  // namespace ruvo::language
