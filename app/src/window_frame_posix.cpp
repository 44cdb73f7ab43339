#include <QWidget>

#include "ruvo/app/window_frame.h"

namespace ruvo::app {

// X11 and Wayland window managers draw the title bar themselves; the utility window type that
// would ask for a narrow one also drops the window from most task bars, so the window keeps
// the ordinary title bar there.
void ApplyWindowFrame(QWidget& window) {
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
}

}  // namespace ruvo::app
