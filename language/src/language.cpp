/*
 * Picks, from a locale's list of wanted languages, the first one Ruvo speaks, and gives each
 * language's traits from one table. LanguageFor walks the list in order and tries every table
 * row's code on each entry, and TraitsOf and UserLanguage read from the same table.
 */
#include "ruvo/language/language.h"

#include <QLocale>

#include "ruvo/table_row.h"

namespace ruvo::language {
namespace {

constexpr LanguageTraits kLanguages[] = {
    {Language::Chinese, QLatin1StringView("zh"), QLatin1StringView(),
     QLatin1StringView("qtbase_zh_CN"), true},
    {Language::English, QLatin1StringView("en"), QLatin1StringView(":/i18n/ruvo_en.qm"),
     QLatin1StringView("qtbase_en"), false},
};
static_assert(HasRowPerValue(kLanguages, &LanguageTraits::language));

// A list entry names a language, then perhaps its script and region after a '-'.
bool Names(const QString& entry, QLatin1StringView prefix) {
    // A match is the whole code, or the code followed by '-' or '_', in either case: "EN_us" names
    // "en", but "ena" does not.
    return entry.compare(prefix, Qt::CaseInsensitive) == 0 ||
           (entry.startsWith(prefix, Qt::CaseInsensitive) && entry.size() > prefix.size() &&
            (entry[prefix.size()] == u'-' || entry[prefix.size()] == u'_'));
}

}  // namespace

Language LanguageFor(const QStringList& uiLanguages) {
    // The list's order outranks the table's, so {"zh-TW", "en"} yields Chinese.
    for (const QString& entry : uiLanguages) {
        for (const LanguageTraits& spoken : kLanguages) {
            if (Names(entry, spoken.code)) {
                return spoken.language;
            }
        }
    }
    return Language::Chinese;
}

const LanguageTraits& TraitsOf(Language language) {
    return RowOf(kLanguages, language);
}

Language UserLanguage() {
    return LanguageFor(QLocale::system().uiLanguages());
}

}  // namespace ruvo::language
