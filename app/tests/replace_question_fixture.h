#pragma once

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <functional>
#include <vector>

#include "window_fixture.h"

namespace ruvo::app::testing {

inline constexpr int kEncryptionPage = 1;
inline constexpr int kDecryptionPage = 2;

// The question the window asks before it replaces the file at a copy's name.
inline QString ReplaceQuestion(const char* copyName) {
    return Row(Text::ReplaceQuestion).arg(QString::fromUtf8(copyName));
}

class ReplaceQuestionTest : public FolderWindowTest {
protected:
    // Sorted by code point.
    QStringList Entries() const {
        QStringList entries =
            QDir(folder_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        entries.sort();
        return entries;
    }

    // The status line's whole text; a long one is shown shortened, with the whole in its
    // accessible name (its tip also names a copy's path).
    QString Status(const MainWindow& window) const {
        return Control<QLabel>(window, "statusLabel")->accessibleName();
    }

    std::vector<MessageBoxRequest> Questions() const {
        std::vector<MessageBoxRequest> questions;
        for (const ShownBox& box : shown_) {
            if (box.request.buttons == MessageBoxRequest::Buttons::YesNo) {
                questions.push_back(box.request);
            }
        }
        return questions;
    }

    // "a.txt" holding "new plain" and its encrypted copy made with the window's password,
    // then the copy's own decrypted copy "a_解密_.txt", edited by the user since.
    void PrepareEditedDecryptedCopy(MainWindow& window) {
        WriteFile(QStringLiteral("a.txt"), "new plain");
        ClickHeader(window, kEncryptionPage);
        Drag(window, {Path(QStringLiteral("a.txt"))}, Centre(window));
        ASSERT_TRUE(QFile::exists(Path(QString::fromUtf8("a-加密-.txt"))));
        WriteFile(QString::fromUtf8("a_解密_.txt"), "the user's edits");
        ClickHeader(window, kDecryptionPage);
    }

    // Encrypts "a.txt" while "a-加密-.txt" is held as hold makes it, the user ready to say 是.
    void ExpectNotAskedAbout(const char* what, const std::function<bool(const QString&)>& hold) {
        SCOPED_TRACE(what);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString document = folder.filePath(QStringLiteral("a.txt"));
        const QString copy = folder.filePath(QString::fromUtf8("a-加密-.txt"));
        for (const QString& path : {document, copy}) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("kept");
        }
        ASSERT_TRUE(hold(copy));
        const QByteArray held = Read(copy);
        questionAnswer_ = MessageBoxAnswer::Yes;
        shown_.clear();
        MainWindow& window = StartWindow();
        ClickHeader(window, kEncryptionPage);

        Drag(window, {document}, Centre(window));

        EXPECT_TRUE(Questions().empty());
        EXPECT_TRUE(Status(window).startsWith(Row(Text::EncryptFailed) + QLatin1Char(' ')))
            << Status(window).toStdString();
        EXPECT_EQ(Read(copy), held);
        EXPECT_EQ(Read(document), QByteArray("kept"));
        CloseWindow(window);
    }
};

}  // namespace ruvo::app::testing
