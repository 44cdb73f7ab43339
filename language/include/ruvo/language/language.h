#pragma once

#include <QStringList>

namespace ruvo::language {

// The languages Ruvo speaks. Its texts are written in Chinese; English is a translation.
enum class Language { Chinese, English };

// The first language of the list, most wanted first as QLocale::uiLanguages() gives it, that
// Ruvo speaks; Chinese when none is, the C locale's list included.
[[nodiscard]] Language LanguageFor(const QStringList& uiLanguages);

// The language the user's locale asks for: LANGUAGE, LC_ALL, LC_MESSAGES and LANG as Qt
// reads them.
[[nodiscard]] Language UserLanguage();

}  // namespace ruvo::language
