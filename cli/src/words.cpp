#include "ruvo/cli/words.h"

#include "ruvo/language/catalogue.h"

namespace ruvo::cli {

std::string Translate(wording::Text text) {
    static const language::Catalogue catalogue(language::UserLanguage());
    return catalogue.Translate(text);
}

}  // namespace ruvo::cli
