#pragma once

class QWidget;

namespace ruvo::app {

// Outer size of the main window, frame included.
inline constexpr int kWindowOuterWidth = 276;
inline constexpr int kWindowOuterHeight = 279;

// Gives the window its frame: fixed size, title bar with the system menu and the close button
// (no maximise), above ordinary windows, still with a task-bar entry. Call before it is shown.
void ApplyWindowFrame(QWidget& window);

// Places the window so that its outer rectangle is centred on the primary screen.
void CentreOnPrimaryScreen(QWidget& window);

}  // namespace ruvo::app
