#include "ruvo/app/function_tab_widget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QStyleOption>
#include <QStylePainter>
#include <QWheelEvent>

#include "ruvo/app/window_fonts.h"
#include "ruvo/language/installed_translations.h"

namespace ruvo::app {
namespace {

// Places the pages right under the header strip, across the tab control's whole width, so
// that page controls stand where their coordinates say relative to the tab control. Styles
// otherwise inset the pages by the pane's frame, which is still drawn beneath them.
class PagesUnderTheHeaders : public QProxyStyle {
public:
    QRect subElementRect(SubElement element, const QStyleOption* option,
                         const QWidget* widget) const override {
        if (element == SE_TabWidgetTabContents && widget != nullptr) {
            return widget->rect().adjusted(0, FunctionTabWidget::kHeaderHeight, 0, 0);
        }
        return QProxyStyle::subElementRect(element, option, widget);
    }
};

}  // namespace

FunctionTabBar::FunctionTabBar(QWidget* parent) : QTabBar(parent) {
    setFont(HeaderFont(language::InstalledLanguage()));
    setUsesScrollButtons(false);
    setExpanding(false);
    setElideMode(Qt::ElideNone);
    setDrawBase(true);
    setFocusPolicy(Qt::NoFocus);
}

QSize FunctionTabBar::tabSizeHint(int index) const {
    const QWidget* owner = parentWidget();
    const int stripWidth = owner != nullptr ? owner->width() : width();
    const int tabs = count();
    if (tabs == 0) {
        return {0, FunctionTabWidget::kHeaderHeight};
    }
    // The last header takes the pixels the division leaves over.
    int tabWidth = stripWidth / tabs;
    if (index == tabs - 1) {
        tabWidth = stripWidth - tabWidth * (tabs - 1);
    }
    return {tabWidth, FunctionTabWidget::kHeaderHeight};
}

QSize FunctionTabBar::minimumTabSizeHint(int index) const {
    return tabSizeHint(index);
}

void FunctionTabBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const int index = tabAt(event->position().toPoint());
        if (index >= 0 && isTabEnabled(index)) {
            emit headerPressed(index);
        }
    }
    QTabBar::mousePressEvent(event);
}

void FunctionTabBar::paintEvent(QPaintEvent* /*event*/) {
    // The style would pad the caption inside the header and cut it; the caption is drawn
    // centred on the whole header instead. The current header is drawn last, over the others.
    QStylePainter painter(this);
    const int current = currentIndex();
    for (int index = 0; index < count(); ++index) {
        if (index != current) {
            PaintTab(painter, index);
        }
    }
    if (current >= 0) {
        PaintTab(painter, current);
    }
}

void FunctionTabBar::PaintTab(QStylePainter& painter, int index) const {
    QStyleOptionTab option;
    initStyleOption(&option, index);
    painter.drawControl(QStyle::CE_TabBarTabShape, option);
    painter.setPen(option.palette.color(isTabEnabled(index) ? QPalette::Active : QPalette::Disabled,
                                        QPalette::WindowText));
    painter.drawText(option.rect, Qt::AlignCenter | Qt::TextSingleLine, option.text);
}

void FunctionTabBar::keyPressEvent(QKeyEvent* event) {
    event->ignore();
}

void FunctionTabBar::wheelEvent(QWheelEvent* event) {
    event->ignore();
}

FunctionTabWidget::FunctionTabWidget(QWidget* parent) : QTabWidget(parent) {
    auto* style = new PagesUnderTheHeaders();
    style->setParent(this);
    setStyle(style);
    auto* bar = new FunctionTabBar(this);
    setTabBar(bar);
    connect(bar, &FunctionTabBar::headerPressed, this, &FunctionTabWidget::headerClicked);
}

void FunctionTabWidget::keyPressEvent(QKeyEvent* event) {
    // QTabWidget turns Ctrl+Tab and Ctrl+PageUp/PageDown into page changes; the function tabs
    // change only by a mouse click on a header.
    event->ignore();
}

}  // namespace ruvo::app
