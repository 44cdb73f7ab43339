#include "ruvo/platform/path_style.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace ruvo::platform {
namespace {

// GBK: 资料 D7CA C1CF, 报表 B1A8 B1ED, 加密 BCD3 C3DC, 昞 955C (second byte is a backslash).
// UTF-8 for the same characters in the Posix cases.
struct NameCase {
    PathStyle style;
    std::string_view path;
    std::size_t fileName;
    std::size_t extension;
};

constexpr NameCase kNameCases[] = {
    {PathStyle::Windows, "D:\\\xD7\xCA\xC1\xCF\\\xB1\xA8\xB1\xED.xlsx", 8, 12},
    {PathStyle::Windows, "D:\\\xD7\xCA\xC1\xCF\\archive.tar.gz", 8, 19},
    {PathStyle::Windows, "D:\\\xD7\xCA\xC1\xCF\\README", 8, 14},
    {PathStyle::Windows, "D:\\\xD7\xCA\xC1\xCF\\.profile", 8, 8},
    {PathStyle::Windows, "D:\\", 0, 3},
    {PathStyle::Windows, "D:\\\xD7\xCA\xC1\xCF\\", 3, 8},
    {PathStyle::Windows, "D:\\a.b\\", 3, 7},
    {PathStyle::Windows, "D:\\\xD7\xCA\xC1\xCF\\\x95\x5C", 8, 10},
    {PathStyle::Windows, "D:\\\x95\x5C.txt", 3, 5},
    {PathStyle::Windows, "report", 0, 6},
    {PathStyle::Windows, "", 0, 0},
    {PathStyle::Posix, "/资料/报表.xlsx", 8, 14},
    {PathStyle::Posix, "/资料/archive.tar.gz", 8, 19},
    {PathStyle::Posix, "/资料/README", 8, 14},
    {PathStyle::Posix, "/资料/.profile", 8, 16},
    {PathStyle::Posix, "/资料/.tar.gz", 8, 12},
    {PathStyle::Posix, "/", 0, 1},
    {PathStyle::Posix, "/资料/", 1, 8},
    {PathStyle::Posix, "/a.b/", 1, 5},
    {PathStyle::Posix, "/a\xE4/b.txt", 4, 5},
    {PathStyle::Posix, "/a\\b.txt", 1, 4},
    // Windows paths in UTF-8, as Ruvo holds them on Windows: either separator, and a dot that
    // starts a name is an extension as in the Windows style.
    {PathStyle::WindowsUtf8, "D:\\资料\\报表.xlsx", 10, 16},
    {PathStyle::WindowsUtf8, "D:/资料/报表.xlsx", 10, 16},
    {PathStyle::WindowsUtf8, "D:\\资料/.profile", 10, 10},
    {PathStyle::WindowsUtf8, "D:\\", 0, 3},
    {PathStyle::WindowsUtf8, "D:\\a.b/", 3, 7},
    {PathStyle::WindowsUtf8, "\\\\server\\共享\\昞.txt", 16, 19},
};

TEST(PathStyleTest, FindsFileNameAndExtension) {
    for (const NameCase& c : kNameCases) {
        SCOPED_TRACE(testing::Message() << "path " << c.path);
        EXPECT_EQ(FindFileName(c.path, c.style), c.fileName);
        EXPECT_EQ(FindExtension(c.path, c.style), c.extension);
    }
}

struct SearchCase {
    PathStyle style;
    std::string_view text;
    std::string_view what;
    std::optional<std::size_t> first;
    std::optional<std::size_t> last;
};

const SearchCase kSearchCases[] = {
    // A backslash that is the second byte of 昞 is no separator.
    {PathStyle::Windows, "D:\\\x95\x5C", "\\", 2, 2},
    {PathStyle::Windows, "\x95\x5C", "\\", std::nullopt, std::nullopt},
    // The marker bytes after a lead byte start inside a character and do not match.
    {PathStyle::Windows, "\xB1\x2D\xBC\xD3\xC3\xDC\x2D", "\x2D\xBC\xD3\xC3\xDC\x2D", std::nullopt,
     std::nullopt},
    {PathStyle::Windows,
     "a\x2D\xBC\xD3\xC3\xDC\x2D"
     "b\x2D\xBC\xD3\xC3\xDC\x2D",
     "\x2D\xBC\xD3\xC3\xDC\x2D", 1, 8},
    {PathStyle::Windows, "x\xBC\xD3\xC3\xDCy", "\x2D\xBC\xD3\xC3\xDC\x2D", std::nullopt,
     std::nullopt},
    {PathStyle::Windows, "ABC", "b", std::nullopt, std::nullopt},
    {PathStyle::Posix, "a-加密-b-加密-c", "-加密-", 1, 10},
    {PathStyle::Posix, "x加密y", "-加密-", std::nullopt, std::nullopt},
    {PathStyle::Posix, "abc", "", std::nullopt, std::nullopt},
    {PathStyle::Posix, "", "a", std::nullopt, std::nullopt},
    {PathStyle::WindowsUtf8, "D:\\a-加密-b-加密-c", "-加密-", 4, 13},
};

TEST(PathStyleTest, SearchesAtCharacterStartsOnly) {
    for (const SearchCase& c : kSearchCases) {
        SCOPED_TRACE(testing::Message() << "text " << c.text << " for " << c.what);
        EXPECT_EQ(FindFirst(c.text, c.what, c.style), c.first);
        EXPECT_EQ(FindLast(c.text, c.what, c.style), c.last);
    }
}

TEST(PathStyleTest, StepsThroughCharacters) {
    EXPECT_EQ(CharacterSize("\xB1\xA8", 0, PathStyle::Windows), 2u);
    EXPECT_EQ(CharacterSize("\xB1", 0, PathStyle::Windows), 1u);  // a lead byte at the end
    EXPECT_EQ(CharacterSize("a", 0, PathStyle::Windows), 1u);
    EXPECT_EQ(CharacterSize("报", 0, PathStyle::Posix), 3u);
    EXPECT_EQ(CharacterSize("😀", 0, PathStyle::Posix), 4u);
    EXPECT_EQ(CharacterSize("\xE6\x8A/", 0, PathStyle::Posix), 1u);  // cut short
    EXPECT_EQ(CharacterSize("\x80", 0, PathStyle::Posix), 1u);
    EXPECT_EQ(CharacterSize("报", 0, PathStyle::WindowsUtf8), 3u);
}

}  // namespace
}  // namespace ruvo::platform
