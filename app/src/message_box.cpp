#include "ruvo/app/message_box.h"

#include <QMessageBox>
#include <QPushButton>

namespace ruvo::app {
namespace {

constexpr const char* kYesCaption = "是";
constexpr const char* kNoCaption = "否";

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

// The captions are the program's own, whatever language Qt's standard buttons would speak.
void MakeQuestion(QMessageBox& box) {
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.button(QMessageBox::Yes)->setText(QString::fromUtf8(kYesCaption));
    box.button(QMessageBox::No)->setText(QString::fromUtf8(kNoCaption));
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
    box.exec();
    return MessageBoxAnswer::Ok;
}

}  // namespace ruvo::app
