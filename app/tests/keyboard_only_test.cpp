#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include "window_fixture.h"

namespace ruvo::app::testing {
namespace {

constexpr int kDialogTimeoutMs = 20'000;
// Return may first take the name the dialog's completer offers; a second one opens it.
constexpr int kMostReturns = 3;

// The window on a real display, used with the keyboard alone: its own file dialog (the one
// Qt draws, so that keys can drive it) answered by typing a path and pressing Return.
class KeyboardOnlyTest : public FolderWindowTest {
protected:
    void SetUp() override {
        FolderWindowTest::SetUp();
        QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    }

    static void Press(MainWindow& window, Qt::Key key, Qt::KeyboardModifiers keys = {}) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : &window, key, keys);
    }

    // Types the text a character at a time, as keys that carry them; keyClicks takes ASCII only.
    static void Type(QWidget& widget, const QString& text) {
        for (const QChar character : text) {
            QTest::sendKeyEvent(QTest::Click, &widget, Qt::Key_unknown, QString(character),
                                Qt::NoModifier);
        }
    }

    // Presses Ctrl+O and, in the dialog it opens, types the path and presses Return; gives the
    // dialog's title, or nothing when no dialog came.
    QString OpenWithKeys(MainWindow& window, const QString& path) {
        QString title;
        bool answered = false;
        QTimer answer;
        answer.setInterval(50);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            // Keys go to the dialog once it has the keyboard.
            if (dialog == nullptr || answered || QApplication::activeWindow() != dialog ||
                dialog->focusWidget() == nullptr) {
                return;
            }
            answered = true;
            title = dialog->windowTitle();
            Type(*dialog->focusWidget(), path);
            for (int i = 0; i < kMostReturns && dialog->isVisible(); ++i) {
                QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
            }
        });
        answer.start();
        QTimer giveUp;
        giveUp.setSingleShot(true);
        QObject::connect(&giveUp, &QTimer::timeout, [] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                dialog->close();
            }
        });
        giveUp.start(kDialogTimeoutMs);
        Press(window, Qt::Key_O, Qt::ControlModifier);
        WaitForFlow(window);
        // A window manager gives the keyboard back to the window when the dialog has gone; the
        // bare X server has none to do it.
        EXPECT_TRUE(ActivateWindow(window));
        return title;
    }
};

// A keyboard-only round trip: Ctrl+Tab to the encryption page, Ctrl+O and the file dialog, the
// encrypted copy on disk; Ctrl+Tab on to decryption, the same again, and the document back.
TEST_F(KeyboardOnlyTest, DocumentOpenedWithCtrlOGetsItsCopies) {
    const QByteArray content("第一季度 figures\n");
    const QString document = WriteFile(QString::fromUtf8("报表.xlsx"), content);
    const QString encrypted = Path(QString::fromUtf8("报表-加密-.xlsx"));
    const QString decrypted = Path(QString::fromUtf8("报表_解密_.xlsx"));
    MainWindow& window = StartWindow();
    ASSERT_TRUE(ActivateWindow(window));
    auto* status = Control<QLabel>(window, "statusLabel");

    Press(window, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(window.windowTitle(), Row(Text::EncryptionChosen));
    EXPECT_EQ(OpenWithKeys(window, document), Row(Text::ChooseDocumentToEncrypt));
    EXPECT_EQ(status->text(), Row(Text::Encrypted));
    ASSERT_TRUE(QFile::exists(encrypted));
    EXPECT_NE(Read(encrypted), content);
    EXPECT_EQ(Read(document), content);

    Press(window, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(window.windowTitle(), Row(Text::DecryptionChosen));
    EXPECT_EQ(OpenWithKeys(window, encrypted), Row(Text::ChooseDocumentToDecrypt));
    EXPECT_EQ(status->text(), Row(Text::Decrypted));
    EXPECT_EQ(Read(decrypted), content);
}

}  // namespace
}  // namespace ruvo::app::testing
