#pragma once

#include <QFont>

namespace ruvo::app {

// The 12-pixel SimSun the window was laid out with, or where it is missing a CJK font whose
// Latin letters and blanks are also half the width of a Chinese character, so that texts that
// line up with blanks still do.
[[nodiscard]] QFont LayoutFont();

// Bold 12-pixel "微软雅黑", or the closest CJK sans-serif font installed.
[[nodiscard]] QFont CreditsFont();

}  // namespace ruvo::app
