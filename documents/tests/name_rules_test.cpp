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
    std::string_view before;
};

constexpr MarkerCase kMarkerCases[] = {
    {PathStyle::Windows, "\xB1\xA8\xB1\xED\x2D\xBC\xD3\xC3\xDC\x2Dpw", "\xB1\xA8\xB1\xED"},
    {PathStyle::Windows, "\x2D\xBC\xD3\xC3\xDC\x2D\xB1\xA8\xB1\xED", ""},  // at position 1
    {PathStyle::Windows,
     "\x2D\xBC\xD3\xC3\xDC\x2D"
     "a\x2D\xBC\xD3\xC3\xDC\x2D",
     ""},
    {PathStyle::Windows,
     "a\x2D\xBC\xD3\xC3\xDC\x2D"
     "b\x2D\xBC\xD3\xC3\xDC\x2D",
     "a"},
    {PathStyle::Windows, "x\xBC\xD3\xC3\xDCy", ""},            // 加密 without the hyphens
    {PathStyle::Windows, "\xB1\x2D\xBC\xD3\xC3\xDC\x2D", ""},  // starts inside a character
    {PathStyle::Posix, "报表-加密-pw", "报表"},
    {PathStyle::Posix, "-加密-报表", ""},
    {PathStyle::Posix, "-加密-a-加密-", ""},
    {PathStyle::Posix, "a-加密-b-加密-", "a"},
    {PathStyle::Posix, "x加密y", ""},
    {PathStyle::Posix, "报表_加密_", ""},
};

TEST(NameRulesTest, FindsTextBeforeTheEncryptionMarker) {
    for (const MarkerCase& c : kMarkerCases) {
        SCOPED_TRACE(testing::Message() << "text " << c.text);
        EXPECT_EQ(GetTextBeforeMarker(c.text, EncryptionMarker(c.style), c.style), c.before);
        EXPECT_EQ(CountsAsEncrypted(c.text, c.style), !c.before.empty());
    }
}

TEST(NameRulesTest, MarkersInEachEncoding) {
    EXPECT_EQ(EncryptionMarker(PathStyle::Windows), "\x2D\xBC\xD3\xC3\xDC\x2D");
    EXPECT_EQ(DecryptionMarker(PathStyle::Windows), "\x5F\xBD\xE2\xC3\xDC\x5F");
    EXPECT_EQ(EncryptionMarker(PathStyle::Posix), "-加密-");
    EXPECT_EQ(DecryptionMarker(PathStyle::Posix), "_解密_");
}

}  // namespace
}  // namespace ruvo::documents
