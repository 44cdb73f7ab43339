#pragma once

#include <QFont>

class QLineEdit;

#include "ruvo/language/language.h"

namespace ruvo::app {

// The window's fonts are its own, in pixels: every control has a fixed place in a window of
// fixed size, and a text sized by the desktop's font (a larger size, another family, another
// DPI) would no longer fit where it stands. Scaling the whole screen still enlarges the window
// as a whole.

// The 12-pixel SimSun the window was laid out with, or where it is missing a fixed-pitch CJK
// font: the Chinese page headers.
[[nodiscard]] QFont LayoutFont();

// The layout font at the largest size up to 12 pixels at which the given number of the widest
// printable ASCII characters fit the width: SimSun's are 6 pixels wide at 12, the fixed-pitch
// faces Linux offers instead 7.
[[nodiscard]] QFont FittingLayoutFont(int width, int characters);

// The width a line edit's text has before the box scrolls it: its contents less the margins it
// keeps on both sides and the cursor after the text.
[[nodiscard]] int TextRoom(const QLineEdit& box);

// The 12-pixel sans-serif face of every other text, Latin letters proportional.
[[nodiscard]] QFont WindowFont();

// The page headers' face: the layout font for Chinese headers, the window's proportional one
// for headers in Latin letters.
[[nodiscard]] QFont HeaderFont(language::Language language);

// Bold 12-pixel "微软雅黑", or the closest CJK sans-serif font installed.
[[nodiscard]] QFont CreditsFont();

}  // namespace ruvo::app
