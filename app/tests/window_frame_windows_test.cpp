#include <windows.h>

#include "window_fixture.h"

namespace ruvo::app::testing {
namespace {

using WindowFrameTest = WindowTest;

bool Has(LONG_PTR styles, LONG_PTR style) {
    return (styles & style) == style;
}

// The frame as Windows holds it once the window is shown: Qt rebuilds a window's styles when it
// creates or shows it, so what the window asked for before is checked where it ends up. A tool
// window's narrow title bar with the system menu and the close button, a task-bar button all the
// same, above ordinary windows, no resizing border, no minimise or maximise box.
TEST_F(WindowFrameTest, WindowsHoldsANarrowFixedTopmostFrameWithATaskBarButton) {
    MainWindow& window = StartWindow();
    const auto handle = reinterpret_cast<HWND>(window.winId());
    const LONG_PTR style = GetWindowLongPtrW(handle, GWL_STYLE);
    const LONG_PTR extended = GetWindowLongPtrW(handle, GWL_EXSTYLE);

    EXPECT_TRUE(Has(extended, WS_EX_TOOLWINDOW));
    EXPECT_TRUE(Has(extended, WS_EX_APPWINDOW));
    EXPECT_TRUE(Has(extended, WS_EX_TOPMOST));
    EXPECT_TRUE(Has(style, WS_CAPTION));
    EXPECT_TRUE(Has(style, WS_SYSMENU));
    EXPECT_FALSE(Has(style, WS_THICKFRAME));
    EXPECT_FALSE(Has(style, WS_MAXIMIZEBOX));
    EXPECT_FALSE(Has(style, WS_MINIMIZEBOX));
}

}  // namespace
}  // namespace ruvo::app::testing
