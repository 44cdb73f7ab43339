#pragma once

#include <QString>
#include <QTranslator>
#include <string>

#include "ruvo/language/language.h"
#include "ruvo/wording/text.h"

namespace ruvo::language {

// Ruvo's own texts in one language: the words of the document flows and the window's texts.
// Chinese is the language they are written in, so its catalogue holds nothing.
class Catalogue {
public:
    explicit Catalogue(Language language);

    // The table's text in this language, UTF-8; the table's own where the catalogue has none,
    // as for the command-line tool's bracketed classes.
    [[nodiscard]] std::string Translate(wording::Text text) const;

    // For the application's translators, which carry the window's texts.
    [[nodiscard]] QTranslator& Translator() { return translator_; }

private:
    QTranslator translator_;
};

// The table's text as the application's installed translators give it, UTF-8: the same idea as
// Catalogue::Translate for the window, whose catalogue is installed in the application.
[[nodiscard]] std::string Translate(wording::Text text);

}  // namespace ruvo::language
