#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMimeData>
#include <QPoint>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "ruvo/app/main_window.h"
#include "ruvo/app/message_box.h"
#include "ruvo/testing/settings_home.h"
#include "ruvo/wording/text.h"

namespace ruvo::app::testing {

using wording::Text;

// A text of the wording table as the window shows it where no translator is installed: the
// table's own words. The wording's tests hold the bytes; these tests hold where they appear.
QString Row(Text text);
// A status line of a failure with its reason beside it.
QString FailureLine(Text failure, Text reason);

// The password the window starts with while no settings file names another.
QString BuiltInDefaultPassword();

// A message box as the window asked for it, and whether the window was on screen then.
struct ShownBox {
    MessageBoxRequest request;
    bool windowVisible = false;
    // What the name and extension boxes showed meanwhile.
    QString name;
    QString extension;
};

// The test platform (offscreen, or Windows' own; a QApplication for the whole program), a settings
// folder of each test's own, and windows whose message boxes are recorded instead of shown.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new window, built hidden, not yet through its start-up.
    MainWindow& NewWindow();
    // A new window through start-up and shown, as the program opens it.
    MainWindow& StartWindow();
    // Closes the window as the user would and forgets it.
    void CloseWindow(MainWindow& window);
    // Gives the window the keyboard, as the user's click on it would, so that its shortcuts
    // answer; false when it did not become the active window.
    [[nodiscard]] static bool ActivateWindow(MainWindow& window);

    template <typename T>
    T* Control(const MainWindow& window, const char* name) const {
        T* control = window.findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(control, nullptr) << "no control named " << name;
        return control;
    }

    // The settings file the window saves to and loads from, and its folder.
    QString SettingsFile() const { return QString::fromStdString(settings_->SettingsFile()); }
    QString SettingsFolder() const { return QString::fromStdString(settings_->SettingsFolder()); }

    // Clicks the header of a function page as the user would.
    void ClickHeader(const MainWindow& window, int index) const;

    // What the window answered to a drag and its drop.
    struct Answer {
        bool enterAccepted = false;
        Qt::DropAction enterAction = Qt::IgnoreAction;
        bool moveAccepted = false;
        Qt::DropAction moveAction = Qt::IgnoreAction;
        bool dropAccepted = false;
        Qt::DropAction dropAction = Qt::IgnoreAction;
    };

    // Drags the files over the window to the point given in window coordinates and drops them
    // there, through the window system's entry, as a file manager's drag arrives; returns once
    // the flow the drop started, if any, has ended and its outcome is shown.
    static Answer Drag(MainWindow& window, const QStringList& paths, QPoint where,
                       Qt::KeyboardModifiers keys = Qt::NoModifier);
    // The same, returning as soon as the window has handled the drop.
    static Answer DragWithoutWaiting(MainWindow& window, const QStringList& paths, QPoint where,
                                     Qt::KeyboardModifiers keys = Qt::NoModifier);
    // Returns once the flow a drop started, if any, has ended and its outcome is shown.
    static void WaitForFlow(const MainWindow& window);
    // Waits for the condition to hold, for as long as a flow may take; the caller checks what
    // it returns. (A failed QTRY_*, QCOMPARE or QVERIFY only ends the test early; TearDown then
    // fails it, but cannot say where.)
    template <typename Condition>
    [[nodiscard]] static bool Eventually(Condition condition) {
        return QTest::qWaitFor(condition, kWaitMs);
    }
    static constexpr int kWaitMs = 60'000;
    // Drags and drops as DragWithoutWaiting, with the URLs as a file manager sends them, for
    // names that are not text.
    static Answer DragUrls(MainWindow& window, const QList<QUrl>& urls, QPoint where,
                           Qt::KeyboardModifiers keys = Qt::NoModifier);
    // The same with the drag's data as given.
    static Answer DragData(MainWindow& window, const QMimeData& data, QPoint where,
                           Qt::KeyboardModifiers keys = Qt::NoModifier);

    // A path as the program's layers below the window take it, in the file system's encoding:
    // the path a drop of that file hands on.
    static std::string FileSystemPath(const QString& path);

    // The centre of a control in its window's coordinates.
    static QPoint Centre(const QWidget& control);

    std::vector<ShownBox> shown_;
    // How the user answers the window's questions.
    MessageBoxAnswer questionAnswer_ = MessageBoxAnswer::No;

private:
    std::unique_ptr<ruvo::testing::SettingsHome> settings_;
    // Whether a Qt Test check had failed before this test began; the flag is never cleared.
    bool qtFailedBefore_ = false;
    std::vector<std::unique_ptr<MainWindow>> windows_;
};

// A window test with a folder of its own for the documents it drops.
class FolderWindowTest : public WindowTest {
protected:
    void SetUp() override;

    [[nodiscard]] QString Path(const QString& name) const { return folder_.filePath(name); }
    // Writes the file in the folder and gives its path.
    QString WriteFile(const QString& name, const QByteArray& content) const;
    // The file's content; empty when it cannot be read.
    static QByteArray Read(const QString& path);
    // Puts flows in place that only keep each request they get and report nothing.
    static void RecordRequests(MainWindow& window, std::vector<FlowRunner::Request>& requests);

    QTemporaryDir folder_;
};

}  // namespace ruvo::app::testing
