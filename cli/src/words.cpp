/*
 * Translates wording texts through one catalogue built on first use for the user's language; the
 * overload with arguments fills places.
 */
#include "ruvo/cli/words.h"

#include "ruvo/language/catalogue.h"

namespace ruvo::cli {

std::string Translate(wording::Text text) {
    static const language::Catalogue catalogue(language::UserLanguage());
    return catalogue.Translate(text);
}

std::string Translate(wording::Text text, std::initializer_list<std::string_view> arguments) {
    return wording::Fill(Translate(text), arguments);
}

}  // namespace ruvo::cli
