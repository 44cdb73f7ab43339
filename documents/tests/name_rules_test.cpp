#include "ruvo/documents/name_rules.h"

#include <gtest/gtest.h>

#include <string_view>

namespace ruvo::documents {
namespace {

// GBK: 资料 D7CA C1CF, 报表 B1A8 B1ED, -加密- 2D BCD3 C3DC 2D, 昞 955C.
struct PartsCase {
    PathStyle style;
    std::string_view path;
    std::string_view baseName;
    std::string_view extension;
    std::string_view folder;
};

constexpr PartsCase kPartsCases[] = {
    {PathStyle::Windows, "D:\\\xD7\xCA\xC1\xCF\\\xB1\xA8\xB1\xED.xlsx", "\xB1\xA8\xB1\xED", ".xlsx",
     "D:\\\xD7\xCA\xC1\xCF\\"},
    {PathStyle::Windows, "D:\\\xD7\xCA\xC1\xCF\\archive.tar.gz", "archive.tar", ".gz",
     "D:\\\xD7\xCA\xC1\xCF\\"},
    {PathStyle::Windows, "D:\\\xD7\xCA\xC1\xCF\\README", "README", "", "D:\\\xD7\xCA\xC1\xCF\\"},
    {PathStyle::Windows, "D:\\\xD7\xCA\xC1\xCF\\.profile", "", ".profile",
     "D:\\\xD7\xCA\xC1\xCF\\"},
    {PathStyle::Windows, "D:\\", "", "", "D:\\"},
    // The last byte of 昞 is 0x5C: the name counts as ending in a backslash, but the folder
    // part ends at the real separator.
    {PathStyle::Windows, "D:\\\xD7\xCA\xC1\xCF\\\x95\x5C", "", "", "D:\\\xD7\xCA\xC1\xCF\\"},
    {PathStyle::Windows, "D:\\\xD7\xCA\xC1\xCF\\\x95\x5C.txt", "\x95\x5C", ".txt",
     "D:\\\xD7\xCA\xC1\xCF\\"},
    {PathStyle::Windows, "report.txt", "report", ".txt", ""},
    {PathStyle::Posix, "/资料/报表.xlsx", "报表", ".xlsx", "/资料/"},
    {PathStyle::Posix, "/资料/archive.tar.gz", "archive.tar", ".gz", "/资料/"},
    {PathStyle::Posix, "/资料/README", "README", "", "/资料/"},
    {PathStyle::Posix, "/资料/.profile", ".profile", "", "/资料/"},  // a hidden file
    {PathStyle::Posix, "/资料/.config.bak", ".config", ".bak", "/资料/"},
    {PathStyle::Posix, "/", "", "", "/"},
    {PathStyle::Posix, "/资料/", "", "", "/资料/"},
    {PathStyle::Posix, "/资料/昞", "昞", "", "/资料/"},
    {PathStyle::Posix, "/a\\b.txt", "a\\b", ".txt", "/"},
    {PathStyle::WindowsUtf8, "D:\\资料\\报表.xlsx", "报表", ".xlsx", "D:\\资料\\"},
    {PathStyle::WindowsUtf8, "D:/资料/报表.xlsx", "报表", ".xlsx", "D:/资料/"},
    {PathStyle::WindowsUtf8, "D:\\资料/.profile", "", ".profile", "D:\\资料/"},
    {PathStyle::WindowsUtf8, "D:\\资料\\", "", "", "D:\\资料\\"},
    {PathStyle::WindowsUtf8, "D:\\资料\\昞", "昞", "", "D:\\资料\\"},
};

TEST(NameRulesTest, SplitsPathsIntoNameParts) {
    for (const PartsCase& c : kPartsCases) {
        SCOPED_TRACE(testing::Message() << "path " << c.path);
        EXPECT_EQ(GetBaseName(c.path, c.style), c.baseName);
        EXPECT_EQ(GetExtension(c.path, c.style), c.extension);
        EXPECT_EQ(GetFolderPart(c.path, c.style), c.folder);
    }
}

struct MarkerCase {
    PathStyle style;
    std::string_view text;
    std::string_view before;  // the first marker's
    std::string_view prefix;  // the encrypted prefix: past a marker that starts the name
};

#define ENC_GBK "\x2D\xBC\xD3\xC3\xDC\x2D"

constexpr MarkerCase kMarkerCases[] = {
    {PathStyle::Windows, "\xB1\xA8\xB1\xED" ENC_GBK "pw", "\xB1\xA8\xB1\xED", "\xB1\xA8\xB1\xED"},
    {PathStyle::Windows, ENC_GBK "\xB1\xA8\xB1\xED", "", ""},  // at position 1 alone
    {PathStyle::Windows, ENC_GBK, "", ""},
    {PathStyle::Windows, ENC_GBK "a" ENC_GBK, "", ENC_GBK "a"},
    {PathStyle::Windows, ENC_GBK ENC_GBK, "", ENC_GBK},
    // -加密-加密-, the encrypted copy of -加密: the next marker shares the first one's hyphen.
    {PathStyle::Windows, ENC_GBK "\xBC\xD3\xC3\xDC\x2D", "", "\x2D\xBC\xD3\xC3\xDC"},
    {PathStyle::Windows, ENC_GBK "\xB1" ENC_GBK, "", ""},  // the next one inside a character
    {PathStyle::Windows, "a" ENC_GBK "b" ENC_GBK, "a", "a"},
    {PathStyle::Windows, "x\xBC\xD3\xC3\xDCy", "", ""},  // 加密 without the hyphens
    {PathStyle::Windows, "\xB1" ENC_GBK, "", ""},        // starts inside a character
    {PathStyle::Posix, "报表-加密-pw", "报表", "报表"},
    {PathStyle::Posix, "-加密-报表", "", ""},
    {PathStyle::Posix, "-加密-", "", ""},
    {PathStyle::Posix, "-加密-a-加密-", "", "-加密-a"},
    {PathStyle::Posix, "-加密--加密-", "", "-加密-"},
    {PathStyle::Posix, "-加密-加密-", "", "-加密"},  // the copy of -加密
    {PathStyle::Posix, "-加密-报表-加密--加密-", "", "-加密-报表"},
    {PathStyle::Posix, "a-加密-b-加密-", "a", "a"},
    {PathStyle::Posix, "x加密y", "", ""},
    {PathStyle::Posix, "报表_加密_", "", ""},
    {PathStyle::WindowsUtf8, "报表-加密-pw", "报表", "报表"},
    {PathStyle::WindowsUtf8, "-加密-加密-", "", "-加密"},
};

TEST(NameRulesTest, FindsTextBeforeTheEncryptionMarker) {
    for (const MarkerCase& c : kMarkerCases) {
        SCOPED_TRACE(testing::Message() << "text " << c.text);
        EXPECT_EQ(GetTextBeforeMarker(c.text, EncryptionMarker(c.style), c.style), c.before);
        EXPECT_EQ(GetEncryptedPrefix(c.text, c.style), c.prefix);
        EXPECT_EQ(CountsAsEncrypted(c.text, c.style), !c.prefix.empty());
    }
}

TEST(NameRulesTest, MarkersInEachEncoding) {
    EXPECT_EQ(EncryptionMarker(PathStyle::Windows), "\x2D\xBC\xD3\xC3\xDC\x2D");
    EXPECT_EQ(DecryptionMarker(PathStyle::Windows), "\x5F\xBD\xE2\xC3\xDC\x5F");
    EXPECT_EQ(EncryptionMarker(PathStyle::Posix), "-加密-");
    EXPECT_EQ(DecryptionMarker(PathStyle::Posix), "_解密_");
    EXPECT_EQ(EncryptionMarker(PathStyle::WindowsUtf8), "-加密-");
    EXPECT_EQ(DecryptionMarker(PathStyle::WindowsUtf8), "_解密_");
}

}  // namespace
}  // namespace ruvo::documents
