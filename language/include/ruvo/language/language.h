#pragma once

#include <QLatin1StringView>
#include <QStringList>

namespace ruvo::language {

// The languages Ruvo speaks. Its texts are written in Chinese; English is a translation.
enum class Language { Chinese, English };

// What Ruvo knows of a language it speaks: a new language is a row of this table (see
// language.cpp) and a catalogue.
struct LanguageTraits {
    Language language;
    QLatin1StringView code;         // as a locale's list names it, before any script or region
    QLatin1StringView catalogue;    // Ruvo's embedded catalogue; empty for the texts' own language
    QLatin1StringView qtCatalogue;  // the system's Qt translations of this language
    bool ideographic;               // written in Chinese characters
};

[[nodiscard]] const LanguageTraits& TraitsOf(Language language);

// The first language of the list, most wanted first as QLocale::uiLanguages() gives it, that
// Ruvo speaks; Chinese when none is, the C locale's list included.
[[nodiscard]] Language LanguageFor(const QStringList& uiLanguages);

// The language the user's locale asks for: LANGUAGE, LC_ALL, LC_MESSAGES and LANG as Qt
// reads them.
[[nodiscard]] Language UserLanguage();

}  // namespace ruvo::language
