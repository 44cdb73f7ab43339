/*
 * Draws a label's text split at its first run of spaces: the part before is drawn as usual, and
 * the part after starts no further left than an x that SetGapEnd sets before repainting. sizeHint
 * and paintEvent both place that tail through TailLeft.
 */
#include "ruvo/app/gap_label.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <algorithm>
#include <cmath>

namespace ruvo::app {

GapLabel::GapLabel(QWidget* parent) : QLabel(parent) {}

void GapLabel::SetGapEnd(int x) {
    gapEnd_ = x;
    update();
}

namespace {

// The first run of blanks: where it starts and where the text after it starts.
struct Gap {
    qsizetype start = -1;
    qsizetype tailStart = -1;
};

// For "Key   value", start is 3 and tailStart 6; text without a space leaves both at -1, and the
// label then sizes and paints as a plain QLabel.
Gap FindGap(const QString& content) {
    Gap gap;
    gap.start = content.indexOf(QLatin1Char(' '));
    if (gap.start < 0) {
        return gap;
    }
    gap.tailStart = gap.start;
    while (gap.tailStart < content.size() && content[gap.tailStart] == QLatin1Char(' ')) {
        ++gap.tailStart;
    }
    return gap;
}

}  // namespace

int GapLabel::TailLeft(qsizetype tailStart) const {
    const QFontMetricsF metrics(font());
    const int naturalTail =
        contentsRect().left() + static_cast<int>(metrics.horizontalAdvance(text().left(tailStart)));
    // The tail starts where the text up to tailStart would naturally end, or at gapEnd_ when that
    // lies further right.
    return std::max(naturalTail, gapEnd_);
}

QSize GapLabel::sizeHint() const {
    const QSize natural = QLabel::sizeHint();
    const Gap gap = FindGap(text());
    if (gap.start < 0) {
        return natural;
    }
    const QFontMetricsF metrics(font());
    const int right =
        TailLeft(gap.tailStart) +
        static_cast<int>(std::ceil(metrics.horizontalAdvance(text().mid(gap.tailStart))));
    // Adding the right contents margin keeps the widened hint wide enough for the whole tail.
    return {std::max(natural.width(), right + width() - contentsRect().right() - 1),
            natural.height()};
}

void GapLabel::paintEvent(QPaintEvent* event) {
    const QString content = text();
    const Gap gap = FindGap(content);
    if (gap.start < 0) {
        QLabel::paintEvent(event);
        return;
    }
    const qsizetype gapStart = gap.start;
    const qsizetype tailStart = gap.tailStart;
    const QRect area = contentsRect();
    const int tailLeft = TailLeft(tailStart);

    QPainter painter(this);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    style()->drawItemText(&painter, area, flags, palette(), isEnabled(), content.left(gapStart),
                          foregroundRole());
    style()->drawItemText(&painter, area.adjusted(tailLeft - area.left(), 0, 0, 0), flags,
                          palette(), isEnabled(), content.mid(tailStart), foregroundRole());
}

}  // namespace ruvo::app
