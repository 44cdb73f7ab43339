#include "ruvo/language/language.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <algorithm>
#include <string>
#include <string_view>

#include "ruvo/documents/name_rules.h"
#include "ruvo/language/catalogue.h"

namespace ruvo::language {
namespace {

using wording::Text;

TEST(LanguageTest, FirstSpokenLanguageOfTheListWins) {
    const struct {
        QStringList uiLanguages;
        Language expected;
    } cases[] = {
        // What Qt lists for LANG=en_US.UTF-8, zh_CN.UTF-8 and C.
        {{"en-US", "en-Latn-US", "en"}, Language::English},
        {{"zh-CN", "zh-Hans-CN", "zh"}, Language::Chinese},
        {{"C"}, Language::Chinese},
        {{}, Language::Chinese},
        // LANGUAGE lists several; one Ruvo does not speak is passed over.
        {{"de", "de-Latn-DE", "de-DE", "en", "en-Latn-US", "en-US"}, Language::English},
        {{"en-GB", "zh"}, Language::English},
        {{"zh-TW", "en"}, Language::Chinese},
        {{"de-DE", "fr"}, Language::Chinese},
        // Only whole language codes count.
        {{"eo", "ena", "zha"}, Language::Chinese},
        {{"EN_us"}, Language::English},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uiLanguages.join(u',').toStdString());
        EXPECT_EQ(LanguageFor(c.uiLanguages), c.expected);
    }
}

std::string Utf8(Text text) {
    return std::string(wording::Source(text));
}

// Whether the text holds a Chinese character or Chinese punctuation, outside the copies'
// names, whose markers are Chinese in every language (--help shows them). Typographic quotes
// and arrows are English too.
bool HasChinese(std::string text) {
    for (const std::string_view marker :
         {documents::EncryptionMarker(documents::PathStyle::Posix),
          documents::DecryptionMarker(documents::PathStyle::Posix)}) {
        for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker)) {
            text.erase(at, marker.size());
        }
    }
    const QString characters = QString::fromStdString(text);
    return std::any_of(characters.begin(), characters.end(), [](QChar c) {
        // CJK punctuation to unified ideographs, and the full-width forms.
        return (c.unicode() >= 0x3000 && c.unicode() <= 0x9FFF) ||
               (c.unicode() >= 0xFF00 && c.unicode() <= 0xFFEF);
    });
}

TEST(LanguageTest, ChineseCatalogueSaysTheTableByteForByte) {
    const Catalogue chinese(Language::Chinese);
    for (int i = 0; i <= static_cast<int>(Text::ClassNotEncrypted); ++i) {
        const auto text = static_cast<Text>(i);
        EXPECT_EQ(chinese.Translate(text), Utf8(text));
    }
}

// Every Chinese text of the table has its English one; the bracketed classes, which scripts
// match, stay as written.
TEST(LanguageTest, EnglishCatalogueTranslatesEveryChineseText) {
    const Catalogue english(Language::English);
    for (int i = 0; i <= static_cast<int>(Text::ClassNotEncrypted); ++i) {
        const auto text = static_cast<Text>(i);
        SCOPED_TRACE(Utf8(text));
        const std::string said = english.Translate(text);
        if (HasChinese(Utf8(text))) {
            EXPECT_FALSE(said.empty());
            EXPECT_FALSE(HasChinese(said)) << said;
        } else {
            EXPECT_EQ(said, Utf8(text));
        }
    }
    EXPECT_EQ(english.Translate(Text::Encrypted), "File encrypted.");
    EXPECT_EQ(english.Translate(Text::ClassWrongPassword), "wrong password");
}

}  // namespace
}  // namespace ruvo::language
