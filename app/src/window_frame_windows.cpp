#include <windows.h>

#include <QWidget>

#include "ruvo/app/window_frame.h"

namespace ruvo::app {

// A tool window gets the narrow title bar but loses its task-bar button; WS_EX_APPWINDOW
// gives the button back.
void ApplyWindowFrame(QWidget& window) {
    window.setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
    const auto handle = reinterpret_cast<HWND>(window.winId());
    const LONG_PTR style = GetWindowLongPtrW(handle, GWL_EXSTYLE);
    SetWindowLongPtrW(handle, GWL_EXSTYLE, style | WS_EX_APPWINDOW);
}

}  // namespace ruvo::app
