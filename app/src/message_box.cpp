/*
 * Shows a modal Qt message box built from a MessageBoxRequest and reports which answer closed it.
 * The request's icon is mapped to Qt's, and its text is shown as plain text. The box then gets
 * either a Yes/No pair or a single Ok button, all with captions from the program's own
 * translations.
 */
#include "ruvo/app/message_box.h"

#include <QMessageBox>
#include <QPushButton>

#include "ruvo/app/translate.h"

namespace ruvo::app {
namespace {

QMessageBox::Icon BoxIcon(MessageBoxRequest::Icon icon) {
    switch (icon) {
        case MessageBoxRequest::Icon::Warning:
            return QMessageBox::Warning;
        case MessageBoxRequest::Icon::Question:
            return QMessageBox::Question;
        case MessageBoxRequest::Icon::None:
            break;
    }
    // Icon::None, and any value the switch does not name, gets no icon.
    return QMessageBox::NoIcon;
}

// The captions are the program's own, in the program's language, whether or not the system
// has Qt's translations for its standard buttons.
void MakeQuestion(QMessageBox& box) {
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.button(QMessageBox::Yes)->setText(Translate(wording::Text::Yes));
    box.button(QMessageBox::No)->setText(Translate(wording::Text::No));
    box.setDefaultButton(QMessageBox::No);
    // With No as both default and escape button, Enter or Escape alone answers No.
    box.setEscapeButton(QMessageBox::No);
}

}  // namespace

MessageBoxAnswer ShowMessageBox(const MessageBoxRequest& request) {
    QMessageBox box(BoxIcon(request.icon), request.title, request.text, QMessageBox::Ok,
                    request.owner);
    // With an owner, only that window is blocked; without one, the whole application is.
    box.setWindowModality(request.owner != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    box.setTextFormat(Qt::PlainText);
    if (request.buttons == MessageBoxRequest::Buttons::YesNo) {
        MakeQuestion(box);
        // Any result but Yes, such as closing the window, counts as No.
        return box.exec() == QMessageBox::Yes ? MessageBoxAnswer::Yes : MessageBoxAnswer::No;
    }
    box.button(QMessageBox::Ok)->setText(Translate(wording::Text::Ok));
    box.exec();
    return MessageBoxAnswer::Ok;
}

}  // namespace ruvo::app
