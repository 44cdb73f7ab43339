#include "ruvo/app/window_fonts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

namespace ruvo::app {
namespace {

constexpr int kFontPixels = 12;
// Below this a password could no longer be read back.
constexpr int kSmallestFontPixels = 8;
// QLineEdit's own margin left and right of its text, and the cursor after it with a pixel
// for rounding.
constexpr int kLineEditSideMargin = 2;
constexpr int kCursorAndRounding = 2;

// The families of the list that are installed, in its order. A family that is not installed
// would be handed to the system's font matching, which stands another face in for it (on
// Linux, fontconfig gives DejaVu Sans Mono for SimSun) whose Latin letters are wider than the
// window's places allow, even where a later family of the list is installed.
QStringList Installed(const QStringList& families) {
    const QStringList installed = QFontDatabase::families();
    QStringList found;
    for (const QString& family : families) {
        if (installed.contains(family, Qt::CaseInsensitive)) {
            found << family;
        }
    }
    return found.isEmpty() ? families : found;
}

QFont FontOf(const QStringList& families, QFont::Weight weight) {
    QFont font;
    font.setFamilies(Installed(families));
    font.setPixelSize(kFontPixels);
    font.setWeight(weight);
    return font;
}

// Chinese sans-serif faces whose Latin letters are proportional: Windows' interface face
// first, then those Linux desktops install.
QStringList SansFamilies() {
    return {QStringLiteral("Microsoft YaHei UI"), QStringLiteral("Microsoft YaHei"),
            QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
            QStringLiteral("Source Han Sans SC")};
}

}  // namespace

QFont LayoutFont() {
    return FontOf(
        {QStringLiteral("SimSun"), QStringLiteral("NSimSun"),
         QStringLiteral("WenQuanYi Micro Hei Mono"), QStringLiteral("Noto Sans Mono CJK SC")},
        QFont::Normal);
}

QFont FittingLayoutFont(int width, int characters) {
    QFont font = LayoutFont();
    for (int pixels = kFontPixels; pixels >= kSmallestFontPixels; --pixels) {
        font.setPixelSize(pixels);
        const QFontMetrics metrics(font);
        int widest = 0;
        for (char16_t c = u' '; c <= u'~'; ++c) {
            widest = std::max(widest, metrics.horizontalAdvance(QChar(c)));
        }
        if (widest * characters <= width) {
            break;
        }
    }
    return font;
}

int TextRoom(const QLineEdit& box) {
    QStyleOptionFrame option;
    option.initFrom(&box);
    option.rect = box.rect();
    option.lineWidth =
        box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &box) : 0;
    const QRect contents = box.style()->subElementRect(QStyle::SE_LineEditContents, &option, &box);
    const QMargins margins = box.textMargins();
    return contents.width() - margins.left() - margins.right() - 2 * kLineEditSideMargin -
           kCursorAndRounding;
}

QFont WindowFont() {
    return FontOf(SansFamilies(), QFont::Normal);
}

QFont HeaderFont(language::Language language) {
    return language::TraitsOf(language).ideographic ? LayoutFont() : WindowFont();
}

QFont CreditsFont() {
    return FontOf({QStringLiteral("Microsoft YaHei"), QStringLiteral("微软雅黑"),
                   QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")},
                  QFont::Bold);
}

}  // namespace ruvo::app
