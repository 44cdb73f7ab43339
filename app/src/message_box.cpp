#include "ruvo/app/message_box.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace ruvo::app {
namespace {

constexpr const char* kOkCaption = QT_TRANSLATE_NOOP("MessageBox", "确定");
constexpr const char* kYesCaption = QT_TRANSLATE_NOOP("MessageBox", "是");
constexpr const char* kNoCaption = QT_TRANSLATE_NOOP("MessageBox", "否");

// A caption in the language of the installed translators.
QString Translate(const char* text) {
    return QCoreApplication::translate("MessageBox", text);
}

QMessageBox::Icon BoxIcon(MessageBoxRequest::Icon icon) {
    switch (icon) {
        case MessageBoxRequest::Icon::Warning:
            return QMessageBox::Warning;
        case MessageBoxRequest::Icon::Question:
            return QMessageBox::Question;
        case MessageBoxRequest::Icon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

// The captions are the program's own, in the program's language, whether or not the system
// has Qt's translations for its standard buttons.
void MakeQuestion(QMessageBox& box) {
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.button(QMessageBox::Yes)->setText(Translate(kYesCaption));
    box.button(QMessageBox::No)->setText(Translate(kNoCaption));
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
}

}  // namespace

MessageBoxAnswer ShowMessageBox(const MessageBoxRequest& request) {
    QMessageBox box(BoxIcon(request.icon), request.title, request.text, QMessageBox::Ok,
                    request.owner);
    box.setWindowModality(request.owner != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    box.setTextFormat(Qt::PlainText);
    if (request.buttons == MessageBoxRequest::Buttons::YesNo) {
        MakeQuestion(box);
        return box.exec() == QMessageBox::Yes ? MessageBoxAnswer::Yes : MessageBoxAnswer::No;
    }
    box.button(QMessageBox::Ok)->setText(Translate(kOkCaption));
    box.exec();
    return MessageBoxAnswer::Ok;
}

}  // namespace ruvo::app
