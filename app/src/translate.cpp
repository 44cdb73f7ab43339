/*
 * Turns the language catalogue's wording into a QString for Qt widgets.
 */
#include "ruvo/app/translate.h"

#include "ruvo/language/catalogue.h"

namespace ruvo::app {

QString Translate(wording::Text text) {
    return QString::fromStdString(language::Translate(text));
}

}  // namespace ruvo::app
