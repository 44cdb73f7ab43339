#pragma once

#include <QString>

#include "ruvo/wording/text.h"

namespace ruvo::app {

// A text of the wording table in the language of the application's installed translators: the
// one way the window and its boxes put words on screen.
[[nodiscard]] QString Translate(wording::Text text);

}  // namespace ruvo::app
