// Words live in the front ends: no string literal in the layers below them holds a character
// outside ASCII, the copy-name markers aside (they are name rules, not texts).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kLayers[] = {"base", "cipher", "platform", "documents", "password"};
// Each marker keeps its quotes because IsNameRule compares whole literals, and WideLiterals cuts
// each literal out quotes included.
constexpr std::string_view kNameRules[] = {"\"-加密-\"", "\"_解密_\""};

bool IsSource(const fs::path& path) {
    const std::string extension = path.extension().string();
    return extension == ".cpp" || extension == ".h";
}

bool IsTestCode(const fs::path& relative) {
    // Iterating a path yields its parts, so a "tests" or "testing" folder at any depth excludes
    // the file.
    return std::ranges::any_of(
        relative, [](const fs::path& part) { return part == "tests" || part == "testing"; });
}

bool IsNameRule(std::string_view literal) {
    return std::ranges::find(kNameRules, literal) != std::end(kNameRules);
}

// The string literals of one line that hold a byte outside ASCII; comments are skipped.
std::vector<std::string> WideLiterals(std::string_view line) {
    std::vector<std::string> found;
    for (std::size_t at = 0; at < line.size(); ++at) {
        // This is reached only outside a literal, because a literal moves at past its closing
        // quote, so a "//" inside a string does not end the scan.
        if (line.substr(at, 2) == "//") {
            break;
        }
        if (line[at] == '\'') {
            // Searching from at+2 steps over the quoted character itself, so '"' ends at its own
            // closing quote instead of opening a string; with no closing quote the line is
            // dropped.
            at = line.find('\'', at + 2);  // a character literal, maybe '"'
            if (at == std::string_view::npos) {
                break;
            }
            continue;
        }
        if (line[at] != '"') {
            continue;
        }
        std::size_t end = at + 1;
        while (end < line.size() && line[end] != '"') {
            // A backslash skips the byte after it, so \" stays inside; an unclosed literal runs to
            // the line's end, where substr clamps.
            end += line[end] == '\\' ? 2 : 1;
        }
        const std::string_view literal = line.substr(at, end + 1 - at);
        // Only raw bytes of the source count: an escape spelled in ASCII, such as \xBC, holds no
        // high byte.
        if (std::ranges::any_of(literal, [](char c) { return (c & 0x80) != 0; }) &&
            !IsNameRule(literal)) {
            found.emplace_back(literal);
        }
        // The loop's ++at then steps past the closing quote.
        at = end;
    }
    return found;
}

TEST(CoreWordsTest, LayersBelowTheFrontEndsHoldNoSentence) {
    // RUVO_SOURCE_DIR must be defined at build time as the root holding the layer folders.
    const fs::path root = RUVO_SOURCE_DIR;
    std::size_t files = 0;
    for (const std::string_view layer : kLayers) {
        for (const auto& entry : fs::recursive_directory_iterator(root / layer)) {
            const fs::path relative = fs::relative(entry.path(), root);
            if (!entry.is_regular_file() || !IsSource(relative) || IsTestCode(relative)) {
                continue;
            }
            ++files;
            std::ifstream in(entry.path());
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                for (const std::string& literal : WideLiterals(line)) {
                    ADD_FAILURE() << relative.generic_string() << ":" << number << ": " << literal;
                }
            }
        }
    }
    // A wrong root or an empty layer list would otherwise pass with nothing scanned.
    EXPECT_GT(files, 0u);
}

TEST(CoreWordsTest, FindsSentencesInLiteralsOnly) {
    EXPECT_EQ(WideLiterals(R"(constexpr auto k = "加密文件成功.....";)").size(), 1u);
    EXPECT_EQ(WideLiterals(R"(f("a", "密码错误");  // 解密)").size(), 1u);
    EXPECT_TRUE(WideLiterals(R"(x = "-加密-"; y = "_解密_";)").empty());
    EXPECT_TRUE(WideLiterals(R"(// "提示：")").empty());
    EXPECT_TRUE(WideLiterals(R"(c = '"'; s = "\"ascii\"";)").empty());
    EXPECT_TRUE(WideLiterals(R"(k = "\xBC\xD3\xC3\xDC";)").empty());
}

}  // namespace
