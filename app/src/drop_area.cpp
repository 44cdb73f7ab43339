#include "ruvo/app/drop_area.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <algorithm>
#include <iterator>

namespace ruvo::app {
namespace {

// The keys that act on the focused area as a click acts on a button.
constexpr Qt::Key kActivationKeys[] = {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space};

bool Activates(const QKeyEvent& event) {
    const bool plain =
        event.modifiers() == Qt::NoModifier || event.modifiers() == Qt::KeypadModifier;
    return plain && std::find(std::begin(kActivationKeys), std::end(kActivationKeys),
                              event.key()) != std::end(kActivationKeys);
}

// Room between the frame and the focus rectangle, so that neither hides the other.
constexpr int kFocusInset = 3;

}  // namespace

DropArea::DropArea(QWidget* parent) : QGroupBox(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // A shortcut of a hidden widget does not fire: only the shown page's area hears Ctrl+O, and
    // none while the window is busy and its pages are disabled.
    auto* open = new QShortcut(QKeySequence::Open, this);
    open->setContext(Qt::WindowShortcut);
    connect(open, &QShortcut::activated, this, &DropArea::documentRequested);
}

bool DropArea::event(QEvent* event) {
    // Taken before QGroupBox sees it: that would take Space for a check box this area lacks.
    if (event->type() == QEvent::KeyPress && Activates(static_cast<const QKeyEvent&>(*event))) {
        event->accept();
        emit documentRequested();
        return true;
    }
    return QGroupBox::event(event);
}

void DropArea::paintEvent(QPaintEvent* event) {
    QGroupBox::paintEvent(event);
    if (!hasFocus()) {
        return;
    }
    QStylePainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = contentsRect().adjusted(kFocusInset, kFocusInset, -kFocusInset, -kFocusInset);
    option.backgroundColor = palette().color(QPalette::Window);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}

}  // namespace ruvo::app
