#include "ruvo/app/gap_label.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <algorithm>

namespace ruvo::app {

GapLabel::GapLabel(QWidget* parent) : QLabel(parent) {}

void GapLabel::SetGapEnd(int x) {
    gapEnd_ = x;
    update();
}

void GapLabel::paintEvent(QPaintEvent* event) {
    const QString content = text();
    const qsizetype gapStart = content.indexOf(QLatin1Char(' '));
    if (gapStart < 0) {
        QLabel::paintEvent(event);
        return;
    }
    qsizetype tailStart = gapStart;
    while (tailStart < content.size() && content[tailStart] == QLatin1Char(' ')) {
        ++tailStart;
    }
    const QFontMetricsF metrics(font());
    const QRect area = contentsRect();
    const int naturalTail =
        area.left() + static_cast<int>(metrics.horizontalAdvance(content.left(tailStart)));
    const int tailLeft = std::max(naturalTail, gapEnd_);

    QPainter painter(this);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    style()->drawItemText(&painter, area, flags, palette(), isEnabled(), content.left(gapStart),
                          foregroundRole());
    style()->drawItemText(&painter, area.adjusted(tailLeft - area.left(), 0, 0, 0), flags,
                          palette(), isEnabled(), content.mid(tailStart), foregroundRole());
}

}  // namespace ruvo::app
