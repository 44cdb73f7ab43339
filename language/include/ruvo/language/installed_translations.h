#pragma once

#include <QTranslator>

#include "ruvo/language/catalogue.h"

namespace ruvo::language {

// Ruvo's catalogue and Qt's own translations for one language, installed in the running
// application for as long as this lives: the window's texts and Qt's standard texts (the
// line edits' menus, for one) then speak that language.
class InstalledTranslations {
public:
    explicit InstalledTranslations(Language language);
    ~InstalledTranslations();
    InstalledTranslations(const InstalledTranslations&) = delete;
    InstalledTranslations& operator=(const InstalledTranslations&) = delete;

private:
    Catalogue catalogue_;
    Language previous_;
    QTranslator qt_;
};

// The language of the translations installed last and still installed; Chinese while none
// are. The window picks the fonts that suit the script its texts are in.
[[nodiscard]] Language InstalledLanguage();

}  // namespace ruvo::language
