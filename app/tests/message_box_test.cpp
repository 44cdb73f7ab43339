/*
 * Drives the application's message boxes through a real modal loop and checks both what the user
 * sees and which answer comes back. WhenBoxShows must be armed before ShowMessageBox is called,
 * because that call blocks until the box closes. Its timer then fires inside the modal loop, reads
 * the box, and closes it with a key, a click or close(). The first test checks that each tested
 * way of leaving a Yes/No question, other than Yes, yields No. The second checks that button
 * captions follow the language in place.
 */
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "ruvo/language/installed_translations.h"
#include "window_fixture.h"

namespace ruvo::app::testing {
namespace {

// Waits for the next modal box and lets answer close it, as the user would.
void WhenBoxShows(const std::function<void(QMessageBox&)>& answer) {
    // The timer has no parent and is handed to deleteLater once it finds a box, so it lives only
    // until the first modal widget appears. The 10 ms tick keeps that wait short.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // Stopping the timer before answer runs keeps a later tick from answering the same box
            // twice while the modal loop is still turning.
            poll->stop();
            poll->deleteLater();
            answer(*box);
        }
    });
    poll->start(10);
}

// A key goes where the keyboard would send it: to the widget that has the focus.
void PressKey(QMessageBox& box, Qt::Key key) {
    // With nothing focused inside the box, the key goes to the box itself.
    QWidget* focus = box.focusWidget() != nullptr ? box.focusWidget() : &box;
    QTest::keyClick(focus, key);
}

class MessageBoxTest : public WindowTest {
protected:
    MessageBoxRequest Question(MainWindow& window) const {
        // The file name mixes ASCII and CJK characters, so the text check also covers non-Latin
        // arguments filled in by arg.
        return {.text = Row(Text::ReplaceQuestion).arg(QString::fromUtf8("a_解密_.txt")),
                .title = Row(Text::ReplaceTitle),
                .icon = MessageBoxRequest::Icon::Question,
                .buttons = MessageBoxRequest::Buttons::YesNo,
                .owner = &window};
    }
};

TEST_F(MessageBoxTest, QuestionOffersYesAndNoWithNoAsTheDefault) {
    MainWindow& window = StartWindow();
    // Return presses the default button, so its giving No is what shows No is the default. Esc and
    // a plain close must also map to No.
    const struct {
        const char* how;
        std::function<void(QMessageBox&)> answer;
        MessageBoxAnswer expected;
    } cases[] = {
        {"Return", [](QMessageBox& box) { PressKey(box, Qt::Key_Return); }, MessageBoxAnswer::No},
        {"Esc", [](QMessageBox& box) { PressKey(box, Qt::Key_Escape); }, MessageBoxAnswer::No},
        {"Yes", [](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); },
         MessageBoxAnswer::Yes},
        {"No", [](QMessageBox& box) { box.button(QMessageBox::No)->click(); },
         MessageBoxAnswer::No},
        {"closed", [](QMessageBox& box) { box.close(); }, MessageBoxAnswer::No},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        QStringList captions;
        QString title;
        QString text;
        // The lambda runs inside ShowMessageBox's modal loop, so captions, title and text are
        // filled before the expectations below read them.
        WhenBoxShows([&](QMessageBox& box) {
            for (QAbstractButton* button : box.buttons()) {
                captions << button->text();
            }
            title = box.windowTitle();
            text = box.text();
            c.answer(box);
        });

        const MessageBoxRequest question = Question(window);
        EXPECT_EQ(ShowMessageBox(question), c.expected);
        // Sorting makes the check independent of the order in which the platform's button layout
        // places Yes and No.
        captions.sort();
        EXPECT_EQ(captions, (QStringList{Row(Text::No), Row(Text::Yes)}));
        EXPECT_EQ(title, question.title);
        EXPECT_EQ(text, question.text);
    }
}

// The buttons speak the window's language whether or not the system has Qt's translations.
TEST_F(MessageBoxTest, ButtonsSpeakTheWindowsLanguage) {
    const struct {
        language::Language language;
        QStringList okCaptions;
        QStringList questionCaptions;  // sorted
    } cases[] = {
        {language::Language::Chinese, {Row(Text::Ok)}, {Row(Text::No), Row(Text::Yes)}},
        {language::Language::English,
         {QStringLiteral("OK")},
         {QStringLiteral("No"), QStringLiteral("Yes")}},
    };
    MainWindow& window = StartWindow();
    for (const auto& c : cases) {
        // The first OK caption names the case in failure output.
        SCOPED_TRACE(c.okCaptions.front().toStdString());
        // This is held for the whole case, so both boxes below are built while this language's
        // translations are in place.
        const language::InstalledTranslations translations(c.language);
        for (const auto buttons :
             {MessageBoxRequest::Buttons::Ok, MessageBoxRequest::Buttons::YesNo}) {
            QStringList captions;
            WhenBoxShows([&captions](QMessageBox& box) {
                for (QAbstractButton* button : box.buttons()) {
                    captions << button->text();
                }
                box.close();
            });
            MessageBoxRequest request = Question(window);
            request.buttons = buttons;
            // Only the captions matter here; the answer that close() produces is ignored.
            static_cast<void>(ShowMessageBox(request));
            captions.sort();
            EXPECT_EQ(captions, buttons == MessageBoxRequest::Buttons::Ok ? c.okCaptions
                                                                          : c.questionCaptions);
        }
    }
}

}  // namespace
}  // namespace ruvo::app::testing
