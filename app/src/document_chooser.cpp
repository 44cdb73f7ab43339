#include "ruvo/app/document_chooser.h"

#include <QFileDialog>
#include <QStringList>

namespace ruvo::app {

QUrl ChooseDocument(QWidget& owner, const QString& title) {
    // A URL rather than a text path: a portal's dialog hands back the name's own bytes, which
    // a path decoded into text may have lost, and the window reads them as it reads a drop's.
    return QFileDialog::getOpenFileUrl(&owner, title, QUrl(), QString(), nullptr, {},
                                       QStringList{QStringLiteral("file")});
}

}  // namespace ruvo::app
