#include "ruvo/platform/unicode_form.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace ruvo::platform {
namespace {

std::u32string CodePoints(const std::string& field) {
    std::u32string text;
    std::istringstream in(field);
    for (std::string code; in >> code;) {
        text += static_cast<char32_t>(std::stoul(code, nullptr, 16));
    }
    return text;
}

std::string Hex(const std::u32string& text) {
    std::ostringstream out;
    for (const char32_t c : text) {
        out << std::hex << std::uppercase << static_cast<unsigned long>(c) << ' ';
    }
    return out.str();
}

// Every case of the Unicode Character Database's own test file: each of the five columns has
// the fourth as its NFKC form, and every character the file does not list is its own form.
TEST(UnicodeFormTest, AgreesWithTheDatabasesOwnCases) {
    std::ifstream in(RUVO_NORMALIZATION_TEST);
    ASSERT_TRUE(in) << RUVO_NORMALIZATION_TEST;
    std::set<char32_t> listed;
    bool inPartOne = false;
    std::size_t cases = 0;
    std::size_t wrong = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("@Part")) {
            inPartOne = line.starts_with("@Part1");
            continue;
        }
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::vector<std::u32string> columns;
        std::istringstream fields(line);
        for (std::string field; columns.size() < 5 && std::getline(fields, field, ';');) {
            columns.push_back(CodePoints(field));
        }
        ASSERT_EQ(columns.size(), 5u) << line;
        if (inPartOne) {
            listed.insert(columns[0][0]);
        }
        ++cases;
        for (const std::u32string& column : columns) {
            if (NfkcForm(column) != columns[3] && ++wrong <= 10) {
                ADD_FAILURE() << line << "\n NFKC(" << Hex(column)
                              << ") = " << Hex(NfkcForm(column));
            }
        }
    }
    EXPECT_GT(cases, 10000u);
    EXPECT_EQ(wrong, 0u);
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if ((c < 0xD800 || c > 0xDFFF) && !listed.contains(c) &&
            NfkcForm(std::u32string(1, c)) != std::u32string(1, c) && ++wrong <= 10) {
            ADD_FAILURE() << "U+" << Hex(std::u32string(1, c)) << "is not its own form";
        }
    }
}

// A password's bytes are those of its stable form; characters that a later Unicode could treat
// otherwise, or that nobody types, are refused.
TEST(UnicodeFormTest, StableFormsAndRefusals) {
    const struct {
        const char* text;
        UnicodeRefusal refusal;
        const char* form;
    } cases[] = {
        {"pass123", UnicodeRefusal::None, "pass123"},
        {"ｐａｓｓ１２３", UnicodeRefusal::None,
         "pass123"},  // full-width, as an input method types
        {"密码１２３", UnicodeRefusal::None, "密码123"},
        {"", UnicodeRefusal::None, ""},
        {"e\u0301", UnicodeRefusal::None, "\u00e9"},             // a combining accent composes
        {"\u212b", UnicodeRefusal::None, "\u00c5"},              // the angstrom sign
        {"\u1100\u1161\u11a8", UnicodeRefusal::None, "\uac01"},  // Hangul jamo compose
        {"\ufb01", UnicodeRefusal::None, "fi"},                  // a ligature comes apart
        {"a b", UnicodeRefusal::None, "a b"},
        {"a\tb", UnicodeRefusal::Control, ""},
        {"line\n", UnicodeRefusal::Control, ""},
        {"\u0085", UnicodeRefusal::Control, ""},
        {"lost\ufffd", UnicodeRefusal::Replacement, ""},
        {"\u0378", UnicodeRefusal::Unassigned, ""},
        {"\ufdd0", UnicodeRefusal::Unassigned, ""},
        {"\U0010ffff", UnicodeRefusal::Unassigned, ""},
        {"\xff", UnicodeRefusal::NotUtf8, ""},
        {"\xed\xa0\x80", UnicodeRefusal::NotUtf8, ""},  // a surrogate in UTF-8's shape
        {"\xe5\xaf", UnicodeRefusal::NotUtf8, ""},      // cut short
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const StableText stable = StableForm(c.text);
        EXPECT_EQ(stable.refusal, c.refusal);
        EXPECT_EQ(stable.utf8, c.form);
    }
}

}  // namespace
}  // namespace ruvo::platform
