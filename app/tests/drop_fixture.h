/*
 * Gives the drop tests a fixture and a helper: DropTest reads the test folder's file names and the
 * window's status label, and ExpectPaths wraps each URL list as a drop's text/uri-list data,
 * passes it to DroppedFiles and expects exactly one path back.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QLabel>
#include <QMimeData>
#include <QStringList>
#include <initializer_list>
#include <string>
#include <vector>

#include "ruvo/app/dropped_files.h"
#include "window_fixture.h"

namespace ruvo::app::testing {

class DropTest : public FolderWindowTest {
protected:
    QStringList FolderEntries() const {
        // Sorted by name, so tests can compare with a fixed list.
        return QDir(folder_.path()).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    }

    QString Status(const MainWindow& window) const {
        return Control<QLabel>(window, "statusLabel")->text();
    }
};

// A URL list as a drop carries it, and the path each URL's name is expected to give.
struct UrlCase {
    const char* uriList;
    std::string path;
};

inline void ExpectPaths(std::initializer_list<UrlCase> cases) {
    for (const UrlCase& c : cases) {
        QMimeData data;
        // Each uri-list line ends in CR LF, as a drop carries it.
        data.setData(QStringLiteral("text/uri-list"), QByteArray(c.uriList) + "\r\n");
        const auto files = DroppedFiles(data);
        ASSERT_TRUE(files) << c.uriList;
        EXPECT_EQ(*files, std::vector<std::string>{c.path}) << c.uriList;
    }
}

}  // namespace ruvo::app::testing
