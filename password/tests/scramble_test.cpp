#include "ruvo/password/scramble.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace ruvo::password {
namespace {

struct ScrambleCase {
    const char* name;
    std::string password;
    std::string stored;    // ScramblePassword(password)
    std::string restored;  // UnscramblePassword(stored)
};

// "加密" is BC D3 C3 DC in GB18030; 0xD3 + 0xBC = 0x18F, 0xC3 + 0xD3 = 0x196 (mod 256).
const ScrambleCase kScrambleCases[] = {
    {"Empty", "", "", ""},
    {"OneByte", "a", "a", "a"},
    {"TwoBytesUnchanged", "\xFF\x01", "\xFF\x01", "\xFF\x01"},
    {"ThreeBytesOnlyMiddleChanges", "abc",
     "a\xC3"
     "c",
     "abc"},
    {"TwoByteCharacters", "\xBC\xD3\xC3\xDC", "\xBC\x8F\x96\xDC", "\xBC\xD3\xC3\xDC"},
    {"AsciiGivesHighBytes", "zzz1",
     "z\xF4\xF4"
     "1",
     "zzz1"},
    // 0x80 + 0x80 = 256: the stored form ends before that byte, and what comes back is the
    // part before it with its last byte still scrambled.
    {"ZeroByteCutsTheRest", "A\x80\x80XYZ", "A\xC1", "A\xC1"},
    {"ZeroByteAtSecondPosition", "\xC0\x40rest", "\xC0", "\xC0"},
};

class ScrambleTest : public testing::TestWithParam<ScrambleCase> {};

TEST_P(ScrambleTest, StoresAndRestoresAsDescribed) {
    const ScrambleCase& c = GetParam();
    EXPECT_EQ(ScramblePassword(c.password), c.stored);
    EXPECT_EQ(UnscramblePassword(c.stored), c.restored);
}

INSTANTIATE_TEST_SUITE_P(Table, ScrambleTest, testing::ValuesIn(kScrambleCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(ScrambleBytes, EveryByteStringComesBack) {
    std::mt19937 rng(20261212);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<std::size_t> length(0, 60);
    for (int round = 0; round < 2000; ++round) {
        std::string password(length(rng), '\0');
        for (char& b : password) {
            b = static_cast<char>(byte(rng));
        }
        const std::string scrambled = ScrambleBytes(password);
        ASSERT_EQ(scrambled.size(), password.size());
        ASSERT_EQ(UnscrambleBytes(scrambled), password);
        if (scrambled.find('\0') == std::string::npos && password.find('\0') == std::string::npos) {
            ASSERT_EQ(UnscramblePassword(ScramblePassword(password)), password);
        }
    }
}

}  // namespace
}  // namespace ruvo::password
