#include "ruvo/app/message_box.h"

#include <QMessageBox>

namespace ruvo::app {

void ShowMessageBox(const MessageBoxRequest& request) {
    const QMessageBox::Icon icon = request.icon == MessageBoxRequest::Icon::Warning
                                       ? QMessageBox::Warning
                                       : QMessageBox::NoIcon;
    QMessageBox box(icon, request.title, request.text, QMessageBox::Ok, request.owner);
    box.setWindowModality(request.owner != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace ruvo::app
