#pragma once

#include <QDir>
#include <QLabel>
#include <QStringList>

#include "window_fixture.h"

namespace ruvo::app::testing {

class DropTest : public FolderWindowTest {
protected:
    QStringList FolderEntries() const {
        return QDir(folder_.path()).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    }

    QString Status(const MainWindow& window) const {
        return Control<QLabel>(window, "statusLabel")->text();
    }
};

}  // namespace ruvo::app::testing
