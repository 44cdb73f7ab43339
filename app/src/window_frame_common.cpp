/*
 * Moves a window so that a frame of the outer window size sits centred on the primary screen, and
 * does nothing when there is none.
 */
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "ruvo/app/window_frame.h"

namespace ruvo::app {

void CentreOnPrimaryScreen(QWidget& window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect area = screen->geometry();
    // Uses the outer size constants, not the window's current size; a 1920-wide screen at x 0 and
    // a 400-wide frame give x = 760.
    window.move(area.x() + (area.width() - kWindowOuterWidth) / 2,
                area.y() + (area.height() - kWindowOuterHeight) / 2);
}

}  // namespace ruvo::app
