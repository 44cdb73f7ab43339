// The GB18030 converter against glibc's iconv, which it replaces and which keyed every password
// so far: every character one way, every two-byte and four-byte sequence the other.
#include <gtest/gtest.h>
#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ruvo/platform/encoding.h"

namespace ruvo::platform {
namespace {

class Iconv {
public:
    Iconv(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
    ~Iconv() { iconv_close(handle_); }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // Whole inputs only: nothing when any of it is refused or cut short.
    std::optional<std::string> Convert(std::string_view input) {
        std::array<char, 64> out{};
        char* in = const_cast<char*>(input.data());
        std::size_t inLeft = input.size();
        char* outAt = out.data();
        std::size_t outLeft = out.size();
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        if (iconv(handle_, &in, &inLeft, &outAt, &outLeft) == static_cast<std::size_t>(-1)) {
            return std::nullopt;
        }
        return std::string(out.data(), outAt);
    }

private:
    iconv_t handle_;
};

// UTF-8's bit layout for any value, surrogates included, so that iconv and the converter both
// see the forms they must refuse.
std::string Utf8Form(char32_t value) {
    const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
    if (value < 0x80) {
        return {byte(value)};
    }
    if (value < 0x800) {
        return {byte(0xC0 | value >> 6), byte(0x80 | (value & 0x3F))};
    }
    if (value < 0x10000) {
        return {byte(0xE0 | value >> 12), byte(0x80 | (value >> 6 & 0x3F)),
                byte(0x80 | (value & 0x3F))};
    }
    return {byte(0xF0 | value >> 18), byte(0x80 | (value >> 12 & 0x3F)),
            byte(0x80 | (value >> 6 & 0x3F)), byte(0x80 | (value & 0x3F))};
}

TEST(Gb18030IconvTest, EveryCharacterEncodesAsIconvDoes) {
    Iconv reference("GB18030", "UTF-8");
    for (char32_t value = 0; value <= 0x10FFFF; ++value) {
        const std::string utf8 = Utf8Form(value);
        ASSERT_EQ(Utf8ToGb18030(utf8), reference.Convert(utf8))
            << std::hex << "U+" << static_cast<std::uint32_t>(value);
    }
}

TEST(Gb18030IconvTest, EveryCodeDecodesAsIconvDoes) {
    Iconv reference("UTF-8", "GB18030");
    const auto check = [&](std::string_view bytes) {
        ASSERT_EQ(Gb18030ToUtf8(bytes), reference.Convert(bytes))
            << testing::PrintToString(std::string(bytes));
    };
    // Every pair of bytes: ASCII, two-byte codes, and every lead or trail out of place.
    for (unsigned first = 0; first <= 0xFF; ++first) {
        for (unsigned second = 0; second <= 0xFF; ++second) {
            check(std::string{static_cast<char>(first), static_cast<char>(second)});
        }
    }
    // Every four-byte code with a lead and a digit in front, the lead range of the third byte
    // widened by its neighbours below and above.
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned digit = 0x30; digit <= 0x39; ++digit) {
            for (unsigned third = 0x80; third <= 0xFF; ++third) {
                for (unsigned fourth = 0x2F; fourth <= 0x3A; ++fourth) {
                    check(std::string{static_cast<char>(lead), static_cast<char>(digit),
                                      static_cast<char>(third), static_cast<char>(fourth)});
                }
            }
        }
    }
}

TEST(Gb18030IconvTest, MalformedUtf8IsRefusedAsIconvRefusesIt) {
    Iconv reference("GB18030", "UTF-8");
    const std::string_view cases[] = {
        "\xC0\x80",
        "\xC1\xBF",
        "\xE0\x80\x80",
        "\xE0\x9F\xBF",
        "\xF0\x8F\xBF\xBF",
        "\xF4\x90\x80\x80",
        "\xF5\x80\x80\x80",
        "\xF8\x88\x80\x80\x80",
        "\x80",
        "\xBF",
        "\xFE",
        "\xFF",
        "\xE6\x8A",
        "\xE6\x8A"
        "a",
        "\xC3"
        "a",
        "a\xF0\x9F\x98",
    };
    for (const std::string_view utf8 : cases) {
        EXPECT_EQ(Utf8ToGb18030(utf8), reference.Convert(utf8))
            << testing::PrintToString(std::string(utf8));
    }
}

}  // namespace
}  // namespace ruvo::platform
