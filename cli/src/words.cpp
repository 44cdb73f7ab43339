#include "ruvo/cli/words.h"

#include "ruvo/language/catalogue.h"

namespace ruvo::cli {

std::string Say(wording::Text text) {
    static const language::Catalogue catalogue(language::UserLanguage());
    return catalogue.Say(text);
}

}  // namespace ruvo::cli
