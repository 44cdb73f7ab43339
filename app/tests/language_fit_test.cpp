#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <optional>
#include <string>
#include <vector>

#include "ruvo/app/function_tab_widget.h"
#include "ruvo/app/window_fonts.h"
#include "ruvo/language/catalogue.h"
#include "ruvo/language/installed_translations.h"
#include "window_fixture.h"

namespace ruvo::app::testing {
namespace {

using language::Language;

const struct {
    const char* name;
    Language language;
} kLanguages[] = {{"Chinese", Language::Chinese}, {"English", Language::English}};

// Han characters and the full-width punctuation that goes with them.
bool HasChinese(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return (c >= u'\u3000' && c <= u'\u303f') || (c >= u'\u4e00' && c <= u'\u9fff') ||
               (c >= u'\uff00' && c <= u'\uffef');
    });
}

// Every caption, label and title of the window stands whole where it sits, in the state the
// window is in.
void ExpectTextsFit(const MainWindow& window) {
    for (const QPushButton* button : window.findChildren<QPushButton*>()) {
        EXPECT_LE(button->sizeHint().width(), button->width())
            << button->objectName().toStdString() << ": " << button->text().toStdString();
    }
    // A check box's caption has the room right of its box.
    for (const QCheckBox* box : window.findChildren<QCheckBox*>()) {
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        const QRect room = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
        EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()), room.width())
            << box->objectName().toStdString() << ": " << box->text().toStdString();
    }
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (label->text().isEmpty()) {
            continue;
        }
        SCOPED_TRACE(label->objectName().toStdString() + ": " + label->text().toStdString());
        if (label->wordWrap()) {
            EXPECT_LE(label->heightForWidth(label->width()), label->height());
        } else {
            EXPECT_LE(label->sizeHint().width(), label->width());
        }
    }
    for (const QGroupBox* group : window.findChildren<QGroupBox*>()) {
        EXPECT_LE(group->minimumSizeHint().width(), group->width()) << group->title().toStdString();
    }
}

// What the user reads or hears in a window: control texts, tips, page titles, the window's
// title and what a screen reader says of the controls.
QStringList WindowTexts(const MainWindow& window) {
    QStringList texts{window.windowTitle()};
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        texts << widget->toolTip() << widget->accessibleName() << widget->accessibleDescription();
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            texts << label->text();
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            texts << button->text();
        } else if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
            texts << group->title();
        } else if (const auto* bar = qobject_cast<const QTabBar*>(widget)) {
            for (int i = 0; i < bar->count(); ++i) {
                texts << bar->tabText(i) << bar->tabToolTip(i);
            }
        }
    }
    return texts;
}

// A dark theme's colours, as a desktop's dark scheme hands them to Qt.
QPalette DarkPalette() {
    const QColor window(0x22, 0x20, 0x20);
    const QColor base(0x3d, 0x3d, 0x3d);
    const QColor text(0xf0, 0xf0, 0xf0);
    QPalette palette(text, QColor(0x42, 0x42, 0x45), QColor(0x97, 0x97, 0x97),
                     QColor(0x30, 0x2f, 0x2e), QColor(0x4a, 0x49, 0x47), text, text, base, window);
    palette.setColor(QPalette::ButtonText, text);
    return palette;
}

QFont FontOfPixels(const char* family, int pixels) {
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixels);
    return font;
}

// The desktop the window opens on: its font and its colours.
struct DesktopLook {
    const char* name;
    std::optional<QFont> font;
    std::optional<QPalette> palette;
};

std::vector<DesktopLook> DesktopLooks() {
    return {
        {"plain", std::nullopt, std::nullopt},
        {"large_font", FontOfPixels("DejaVu Sans", 17), std::nullopt},
        {"other_family", FontOfPixels("DejaVu Serif", 14), std::nullopt},
        {"small_font", FontOfPixels("DejaVu Sans", 9), std::nullopt},
        {"dark", std::nullopt, DarkPalette()},
    };
}

class LanguageFitTest : public WindowTest, public ::testing::WithParamInterface<DesktopLook> {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (GetParam().font) {
            QApplication::setFont(*GetParam().font);
        }
        if (GetParam().palette) {
            QApplication::setPalette(*GetParam().palette);
        }
    }
    void TearDown() override {
        WindowTest::TearDown();
        QApplication::setFont(desktopFont_);
        QApplication::setPalette(desktopPalette_);
    }

    void Press(const MainWindow& window, const char* button) const {
        QTest::mouseClick(Control<QPushButton>(window, button), Qt::LeftButton);
    }

private:
    const QFont desktopFont_ = QApplication::font();
    const QPalette desktopPalette_ = QApplication::palette();
};

void PrintTo(const DesktopLook& look, std::ostream* out) {
    *out << look.name;
}

INSTANTIATE_TEST_SUITE_P(Desktops, LanguageFitTest, ::testing::ValuesIn(DesktopLooks()),
                         [](const auto& look) { return std::string(look.param.name); });

// The four page headers share the strip without scroll arrows, each caption whole in its own.
TEST_P(LanguageFitTest, PageHeadersFitTheirStrip) {
    for (const auto& [name, language] : kLanguages) {
        SCOPED_TRACE(name);
        const language::InstalledTranslations translations(language);
        MainWindow& window = StartWindow();
        QTabBar* bar = Control<FunctionTabWidget>(window, "functionTabs")->tabBar();
        ASSERT_EQ(bar->count(), 4);
        EXPECT_LE(bar->tabRect(3).right(), bar->width() - 1);
        for (const QToolButton* arrow : bar->findChildren<QToolButton*>()) {
            EXPECT_FALSE(arrow->isVisible());
        }
        for (int i = 0; i < bar->count(); ++i) {
            EXPECT_LE(bar->fontMetrics().horizontalAdvance(bar->tabText(i)),
                      bar->tabRect(i).width())
                << bar->tabText(i).toStdString();
        }
        if (language == Language::English) {
            EXPECT_LT(bar->fontMetrics().horizontalAdvance(u'i'),
                      bar->fontMetrics().horizontalAdvance(u'W'))
                << "English headers are set in a fixed-pitch font";
        }
        CloseWindow(window);
    }
}

// The password box shows every character of the default password masked, and of the longest
// password the user can type shown, the widest Latin letters included: nothing scrolls out at
// its left.
TEST_P(LanguageFitTest, LongestPasswordStandsWholeInItsBox) {
    for (const auto& [name, language] : kLanguages) {
        SCOPED_TRACE(name);
        const language::InstalledTranslations translations(language);
        MainWindow& window = StartWindow();
        auto* box = Control<QLineEdit>(window, "passwordEdit");
        EXPECT_LE(box->fontMetrics().horizontalAdvance(box->displayText()), TextRoom(*box))
            << box->displayText().toStdString();
        Press(window, "showPasswordButton");
        for (const char letter : {'W', 'M', '@'}) {
            window.SetPassword(std::string(38, letter));
            EXPECT_EQ(box->displayText(), box->text());
            EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()), TextRoom(*box))
                << box->text().toStdString();
        }
        CloseWindow(window);
    }
}

// The drop areas are drawn in the theme's colour for input, white only where the theme's is,
// and the password in the theme's text colour.
TEST_P(LanguageFitTest, DropAreasAndPasswordTakeTheThemesColours) {
    MainWindow& window = StartWindow();
    ClickHeader(window, 1);
    const QPalette theme = QApplication::palette();
    auto* group = Control<QGroupBox>(window, "encryptDropGroup");
    const QImage drawn = group->grab().toImage();
    // A corner inside the frame, clear of the title and the picture.
    const QPoint inside(group->width() / 8, group->height() - group->height() / 8);
    // The style may shade a group's inside by a few steps.
    constexpr int kShade = 8;
    const QColor area = drawn.pixelColor(inside);
    const QColor base = theme.color(QPalette::Base);
    for (const auto channel : {&QColor::red, &QColor::green, &QColor::blue}) {
        EXPECT_NEAR((area.*channel)(), (base.*channel)(), kShade)
            << area.name().toStdString() << " for " << base.name().toStdString();
    }
    EXPECT_EQ(Control<QLineEdit>(window, "passwordEdit")->palette().color(QPalette::Text),
              theme.color(QPalette::Text));
    CloseWindow(window);
}

// Every face of the settings page's buttons, the check boxes, the labels and the drop groups'
// titles fit their places.
TEST_P(LanguageFitTest, CaptionsAndLabelsFitTheirPlaces) {
    for (const auto& [name, language] : kLanguages) {
        SCOPED_TRACE(name);
        const language::InstalledTranslations translations(language);
        MainWindow& window = StartWindow();
        ExpectTextsFit(window);
        Press(window, "showPasswordButton");  // the caption that hides it again
        Press(window, "ownPasswordButton");   // entry: the caption that saves it, the hint
        ExpectTextsFit(window);
        QTest::keyClicks(Control<QLineEdit>(window, "passwordEdit"), "own");
        Press(window, "ownPasswordButton");
        Press(window, "lockButton");  // the caption that unlocks
        ExpectTextsFit(window);
        CloseWindow(window);
    }
}

// The ready text and every status a flow shows stand whole on the status line; the reason
// after a failure may end in "…", with the whole line in the tip.
TEST_P(LanguageFitTest, StatusesFitTheStatusLine) {
    using wording::Text;
    for (const auto& [name, language] : kLanguages) {
        SCOPED_TRACE(name);
        const language::InstalledTranslations translations(language);
        MainWindow& window = StartWindow();
        const QLabel* status = Control<QLabel>(window, "statusLabel");
        QStringList texts{status->text()};
        for (const Text text :
             {Text::Encrypted, Text::EncryptFailed, Text::OriginalDeleted, Text::OriginalNotDeleted,
              Text::Decrypted, Text::DecryptFailed, Text::EncryptedOriginalDeleted,
              Text::EncryptedOriginalNotDeleted, Text::StrongEncrypted, Text::DerivingKey}) {
            texts << QString::fromStdString(language::Translate(text));
        }
        for (const QString& text : texts) {
            EXPECT_LE(status->fontMetrics().horizontalAdvance(text), status->contentsRect().width())
                << text.toStdString();
        }
        CloseWindow(window);
    }
}

// Under English no Chinese text is left in the window or its welcome notice; under Chinese
// the window is as it always was.
TEST_P(LanguageFitTest, EnglishWindowHasNoChineseLeft) {
    const language::InstalledTranslations translations(Language::English);
    MainWindow& window = StartWindow();
    ASSERT_FALSE(shown_.empty());
    QStringList texts = WindowTexts(window);
    texts << shown_.front().request.title << shown_.front().request.text;
    Press(window, "showPasswordButton");
    Press(window, "ownPasswordButton");
    Press(window, "ownPasswordButton");  // refused: the box is empty
    Press(window, "lockButton");
    texts << WindowTexts(window);
    for (const ShownBox& box : shown_) {
        texts << box.request.title << box.request.text;
    }
    for (const QString& text : texts) {
        EXPECT_FALSE(HasChinese(text)) << text.toStdString();
    }
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Welcome to Ruvo"));
    CloseWindow(window);
}

}  // namespace
}  // namespace ruvo::app::testing
