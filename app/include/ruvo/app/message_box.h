#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace ruvo::app {

// A modal message box with one OK button, as the window asks for one. The window hands every
// box to a MessagePresenter, so tests can see what would be shown without a nested event loop.
struct MessageBoxRequest {
    enum class Icon { None, Warning };

    QString text;
    QString title;
    Icon icon = Icon::None;
    QWidget* owner = nullptr;  // none: modal for the whole application
};

using MessagePresenter = std::function<void(const MessageBoxRequest&)>;

// Shows the box and returns once the user has closed it, however it was closed.
void ShowMessageBox(const MessageBoxRequest& request);

}  // namespace ruvo::app
