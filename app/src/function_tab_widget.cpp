#include "ruvo/app/function_tab_widget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QShortcut>
#include <QStyleOption>
#include <QStyleOptionFocusRect>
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

// The keys that step through the pages, as tabbed windows commonly use them; the shift of
// Ctrl+Shift+Tab arrives as Backtab on some systems and as Tab on others.
struct StepKeys {
    QKeyCombination keys;
    int step;
};
constexpr StepKeys kStepKeys[] = {
    {Qt::CTRL | Qt::Key_Tab, 1},
    {Qt::CTRL | Qt::Key_PageDown, 1},
    {Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, -1},
    {Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, -1},
    {Qt::CTRL | Qt::Key_PageUp, -1},
};

// Alt+1 to Alt+9 name the first nine pages; a number beyond the last page does nothing.
constexpr int kNumberedPages = 9;

// Room between the header's edge and its focus rectangle.
constexpr int kFocusInset = 2;

}  // namespace

FunctionTabBar::FunctionTabBar(QWidget* parent) : QTabBar(parent) {
    setFont(HeaderFont(language::InstalledLanguage()));
    setUsesScrollButtons(false);
    setExpanding(false);
    setElideMode(Qt::ElideNone);
    setDrawBase(true);
    // Reached by Tab, not taken by a click, as a tab strip does.
    setFocusPolicy(Qt::TabFocus);
}

void FunctionTabBar::Choose(int index) {
    if (index < 0 || index >= count() || !isTabEnabled(index)) {
        return;
    }
    emit headerPressed(index);
    setCurrentIndex(index);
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
    if (hasFocus() && index == currentIndex()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = option.rect.adjusted(kFocusInset, kFocusInset, -kFocusInset, -kFocusInset);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

void FunctionTabBar::keyPressEvent(QKeyEvent* event) {
    // The arrows step as a click on the neighbouring header would; the bar's own handling
    // would change the page without announcing it.
    int step = 0;
    if (event->modifiers() == Qt::NoModifier) {
        if (event->key() == Qt::Key_Left) {
            step = -1;
        } else if (event->key() == Qt::Key_Right) {
            step = 1;
        }
    }
    if (step == 0) {
        event->ignore();
        return;
    }
    Choose(currentIndex() + step);
}

void FunctionTabBar::wheelEvent(QWheelEvent* event) {
    event->ignore();
}

FunctionTabWidget::FunctionTabWidget(QWidget* parent) : QTabWidget(parent) {
    auto* style = new PagesUnderTheHeaders();
    style->setParent(this);
    setStyle(style);
    auto* bar = new FunctionTabBar(this);
    bar->setObjectName(QStringLiteral("functionTabHeaders"));
    setTabBar(bar);
    connect(bar, &FunctionTabBar::headerPressed, this, &FunctionTabWidget::headerClicked);
    SetUpPageKeys();
}

void FunctionTabWidget::SetUpPageKeys() {
    // Shortcuts of the window, heard wherever the focus is; none fires while the tab control
    // is disabled, as no header click does.
    const auto addKey = [this](QKeySequence keys, auto action) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    for (const StepKeys& keys : kStepKeys) {
        addKey(QKeySequence(keys.keys), [this, step = keys.step] { ChooseBy(step); });
    }
    for (int page = 0; page < kNumberedPages; ++page) {
        const auto digit = static_cast<Qt::Key>(Qt::Key_1 + page);
        addKey(QKeySequence(Qt::ALT | digit), [this, page] { Choose(page); });
    }
}

void FunctionTabWidget::ChooseBy(int step) {
    if (count() == 0) {
        return;
    }
    Choose((currentIndex() + step + count()) % count());
}

void FunctionTabWidget::Choose(int index) {
    static_cast<FunctionTabBar*>(tabBar())->Choose(index);
}

void FunctionTabWidget::keyPressEvent(QKeyEvent* event) {
    // QTabWidget would change the page on Ctrl+Tab and Ctrl+PageUp/PageDown without announcing
    // it; the window's page keys above do both.
    event->ignore();
}

}  // namespace ruvo::app
