#include "ruvo/password/random_password.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace ruvo::password {
namespace {

// Lower-case positions, 1-based; every other position up to 38 is upper case.
const std::set<std::size_t> kLowerPositions = {1,  2,  3,  6,  7,  8,  11, 12, 15, 16, 17,
                                               20, 21, 24, 25, 26, 29, 30, 33, 34, 35, 38};

void ExpectPattern(const std::string& password) {
    ASSERT_EQ(password.size(), kRandomPasswordLength);
    for (std::size_t position = 1; position <= password.size(); ++position) {
        const char c = password[position - 1];
        if (kLowerPositions.contains(position)) {
            EXPECT_TRUE(c >= 'a' && c <= 'z') << "position " << position << " in " << password;
        } else {
            EXPECT_TRUE(c >= 'A' && c <= 'Z') << "position " << position << " in " << password;
        }
    }
}

TEST(MakeRandomPassword, KeepsThePatternAndUsesEveryLetter) {
    std::set<char> seen;
    std::set<std::string> passwords;
    for (int i = 0; i < 200; ++i) {
        const auto password = MakeRandomPassword();
        ASSERT_TRUE(password.has_value());
        ExpectPattern(*password);
        seen.insert(password->begin(), password->end());
        passwords.insert(*password);
    }
    EXPECT_EQ(seen.size(), 52u);  // 26 lower and 26 upper, nothing else
    EXPECT_EQ(passwords.size(), 200u);
}

// A source that hands out a fixed sequence of bytes, repeating it as often as asked.
RandomByteSource Scripted(std::vector<std::uint8_t> bytes) {
    return [bytes, next = std::size_t{0}](std::span<std::uint8_t> out) mutable {
        for (auto& b : out) {
            b = bytes[next++ % bytes.size()];
        }
        return true;
    };
}

TEST(MakeRandomPassword, MapsBytesWithoutBias) {
    // 0 and 26 give the first letter, 25 and 233 the last; 234 to 255 would favour the first
    // 22 letters and are skipped.
    const auto password = MakeRandomPassword(Scripted({234, 255, 0, 26, 25, 233, 240}));
    ASSERT_TRUE(password.has_value());
    ExpectPattern(*password);
    EXPECT_EQ(password->substr(0, 5), "aazZA");
}

TEST(MakeRandomPassword, GivesNothingWhenTheSourceFails) {
    EXPECT_FALSE(MakeRandomPassword([](std::span<std::uint8_t>) { return false; }).has_value());
    // Nothing but rejected bytes, then a failure: still nothing, and no endless loop.
    int calls = 0;
    const auto password = MakeRandomPassword([&calls](std::span<std::uint8_t> out) {
        for (auto& b : out) {
            b = 250;
        }
        return ++calls < 3;
    });
    EXPECT_FALSE(password.has_value());
}

// Strong random passwords: three groups of six plain characters, every one of the 55 in use,
// none that reads as another, each byte mapped without bias.
TEST(MakeStrongRandomPassword, ThreeGroupsOfPlainCharacters) {
    std::set<char> seen;
    for (int i = 0; i < 300; ++i) {
        const auto password = MakeStrongRandomPassword();
        ASSERT_TRUE(password.has_value());
        ASSERT_EQ(password->size(), 20u) << *password;
        EXPECT_EQ((*password)[6], '-');
        EXPECT_EQ((*password)[13], '-');
        for (std::size_t at = 0; at < password->size(); ++at) {
            if (at != 6 && at != 13) {
                seen.insert((*password)[at]);
            }
        }
    }
    EXPECT_EQ(seen.size(), 55u);
    for (const char ambiguous : std::string("0Oo1lIi-")) {
        EXPECT_FALSE(seen.contains(ambiguous)) << ambiguous;
    }
    // 0 and 55 give the first character, 54 and 219 the last; 220 to 255 are skipped.
    const auto scripted = MakeStrongRandomPassword(Scripted({220, 255, 0, 55, 54, 219}));
    ASSERT_TRUE(scripted.has_value());
    EXPECT_EQ(scripted->substr(0, 4), "22ZZ");
    EXPECT_FALSE(
        MakeStrongRandomPassword([](std::span<std::uint8_t>) { return false; }).has_value());
}

}  // namespace
}  // namespace ruvo::password
