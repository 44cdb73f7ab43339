#pragma once

#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

namespace ruvo::app {

// Asks the user for one document to handle, in a dialog owned by the window; the URL of the
// chosen file, or an empty URL when the user chose none. The window hands every such question
// to a DocumentChooser, so that tests can answer it.
using DocumentChooser = std::function<QUrl(QWidget& owner, const QString& title)>;

// The platform's file dialog, showing local files only.
QUrl ChooseDocument(QWidget& owner, const QString& title);

}  // namespace ruvo::app
