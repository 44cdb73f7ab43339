// The locale code sets of POSIX terminals, converted through iconv; Windows consoles take
// UTF-16 and have none.
#include <gtest/gtest.h>

#include <string>

#include "ruvo/platform/encoding.h"

namespace ruvo::platform {
namespace {

// Text for a terminal of another code set: what it cannot hold, or what is not UTF-8, becomes
// '?' one character (or stray byte) at a time, and the rest comes through.
TEST(EncodingTest, ConvertsForALocalesCodeSet) {
    struct Case {
        std::string utf8;
        std::string codeSet;
        std::string converted;
    };
    const Case cases[] = {
        {"报表-加密-", "GBK", "\xB1\xA8\xB1\xED-\xBC\xD3\xC3\xDC-"},
        {"报😀表", "GBK", "\xB1\xA8?\xB1\xED"},
        {"a\xFF\xE6\x8A", "GBK", "a??"},  // a stray byte, then a character cut short
        {"报表 é", "ISO-8859-1", "?? \xE9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codeSet + " " + c.utf8);
        EXPECT_EQ(Utf8ToCodeSet(c.utf8, c.codeSet), c.converted);
    }
    EXPECT_EQ(Utf8ToCodeSet("a", "NO-SUCH-CODE-SET"), std::nullopt);
}

}  // namespace
}  // namespace ruvo::platform
