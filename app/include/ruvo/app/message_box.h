#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace ruvo::app {

// A modal message box as the window asks for one: a notice or a warning with one OK button,
// or a question answered 是 or 否. The window hands every box to a MessagePresenter, so tests
// can see what would be shown, and answer it, without a nested event loop.
struct MessageBoxRequest {
    enum class Icon { None, Warning, Question };
    enum class Buttons { Ok, YesNo };

    QString text;
    QString title;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    QWidget* owner = nullptr;  // none: modal for the whole application
};

// How the user closed a box. A question closed in any way but 是 counts as 否.
enum class MessageBoxAnswer { Ok, Yes, No };

using MessagePresenter = std::function<MessageBoxAnswer(const MessageBoxRequest&)>;

// Shows the box and returns once the user has closed it, however it was closed. A question
// offers 否 as its default, so Return and Esc both answer it.
MessageBoxAnswer ShowMessageBox(const MessageBoxRequest& request);

}  // namespace ruvo::app
