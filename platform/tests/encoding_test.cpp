/*
 * Checks conversion between UTF-8 and GB18030 both ways, and that invalid input in either encoding
 * yields nothing rather than partial text.
 */
#include "ruvo/platform/encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace ruvo::platform {
namespace {

TEST(EncodingTest, ConvertsBothWays) {
    struct Case {
        std::string utf8;
        std::string gb18030;
    };
    const Case cases[] = {
        {"", ""},
        {"QWERTYUIOPASDFGHJKLZXCVBNM5927384610#", "QWERTYUIOPASDFGHJKLZXCVBNM5927384610#"},
        {"报表-加密-", "\xB1\xA8\xB1\xED-\xBC\xD3\xC3\xDC-"},
        {"昞", "\x95\x5C"},
        {"€", "\xA2\xE3"},
        {"😀", "\x94\x39\xFC\x36"},  // beyond GBK: a four-byte GB18030 sequence
        {std::string(5000, 'a') + "密", std::string(5000, 'a') + "\xC3\xDC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8.substr(0, 40));
        EXPECT_EQ(Utf8ToGb18030(c.utf8), c.gb18030);
        // Each pair must round-trip, so the conversion loses nothing in either direction, the
        // empty string included.
        EXPECT_EQ(Gb18030ToUtf8(c.gb18030), c.utf8);
    }
}

// Stray or cut-short bytes fail the whole conversion instead of becoming a replacement character.
TEST(EncodingTest, RefusesInvalidInput) {
    EXPECT_EQ(Utf8ToGb18030("\xFF"), std::nullopt);
    EXPECT_EQ(Utf8ToGb18030("ab\xE6\x8A"), std::nullopt);  // cut short
    EXPECT_EQ(Gb18030ToUtf8("\xB1"), std::nullopt);
    EXPECT_EQ(Gb18030ToUtf8("\xFF\xFF"), std::nullopt);
}

}  // namespace
}  // namespace ruvo::platform
