#include "ruvo/language/language.h"

#include <QLocale>

namespace ruvo::language {
namespace {

struct Spoken {
    QLatin1StringView prefix;
    Language language;
};

// A list entry names a language, then perhaps its script and region after a '-'.
constexpr Spoken kSpoken[] = {
    {QLatin1StringView("zh"), Language::Chinese},
    {QLatin1StringView("en"), Language::English},
};

bool Names(const QString& entry, QLatin1StringView prefix) {
    return entry.compare(prefix, Qt::CaseInsensitive) == 0 ||
           (entry.startsWith(prefix, Qt::CaseInsensitive) && entry.size() > prefix.size() &&
            (entry[prefix.size()] == u'-' || entry[prefix.size()] == u'_'));
}

}  // namespace

Language LanguageFor(const QStringList& uiLanguages) {
    for (const QString& entry : uiLanguages) {
        for (const Spoken& spoken : kSpoken) {
            if (Names(entry, spoken.prefix)) {
                return spoken.language;
            }
        }
    }
    return Language::Chinese;
}

Language UserLanguage() {
    return LanguageFor(QLocale::system().uiLanguages());
}

}  // namespace ruvo::language
