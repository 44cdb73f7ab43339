#include "ruvo/app/window_fonts.h"

#include <QStringList>

namespace ruvo::app {
namespace {

constexpr int kFontPixels = 12;

QFont FontOf(const QStringList& families, QFont::Weight weight) {
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(kFontPixels);
    font.setWeight(weight);
    return font;
}

}  // namespace

QFont LayoutFont() {
    return FontOf(
        {QStringLiteral("SimSun"), QStringLiteral("NSimSun"),
         QStringLiteral("WenQuanYi Micro Hei Mono"), QStringLiteral("Noto Sans Mono CJK SC")},
        QFont::Normal);
}

QFont CreditsFont() {
    return FontOf({QStringLiteral("Microsoft YaHei"), QStringLiteral("微软雅黑"),
                   QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")},
                  QFont::Bold);
}

}  // namespace ruvo::app
