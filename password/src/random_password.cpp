#include "ruvo/password/random_password.h"

#include <array>
#include <string_view>

#include "system_random.h"

namespace ruvo::password {

namespace {

// The class of each position, position 1 first: 'l' lower case, 'U' upper case. The pattern
// is part of what a random password looks like and never changes.
constexpr std::string_view kLetterClasses = "lllUUlllUUllUUlllUUllUUlllUUllUUlllUUl";
static_assert(kLetterClasses.size() == kRandomPasswordLength);

constexpr unsigned kLetterCount = 26;

// The characters of a strong random password: digits and letters that cannot be taken for one
// another on paper or on screen (no 0, O, o, 1, l, I, i).
constexpr std::string_view kPlainCharacters =
    "23456789abcdefghjkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ";
static_assert(kPlainCharacters.find_first_of("0Oo1lIi") == std::string_view::npos);
// Groups of six, joined by hyphens: 18 characters of 55 carry 104 bits.
constexpr std::size_t kGroupLength = 6;
constexpr std::size_t kGroups = 3;
static_assert(kGroups * kGroupLength * 5.78 >= 96, "at least 96 bits: log2(55) > 5.78");

// Hands out random numbers below a count, each as likely as another: bytes from the largest
// multiple of the count up are thrown away (for letters 234 = 9 * 26, so each letter takes
// exactly nine of the byte values kept). Draws from the source in batches.
class UnbiasedDraw {
public:
    UnbiasedDraw(const RandomByteSource& source, unsigned count)
        : source_(source), count_(count), limit_((256 / count) * count) {}

    [[nodiscard]] std::optional<unsigned> Next() {
        for (;;) {
            if (next_ == batch_.size()) {
                if (!source_(batch_)) {
                    return std::nullopt;
                }
                next_ = 0;
            }
            const unsigned byte = batch_[next_++];
            if (byte < limit_) {
                return byte % count_;
            }
        }
    }

private:
    const RandomByteSource& source_;
    unsigned count_;
    unsigned limit_;
    std::array<std::uint8_t, 64> batch_{};
    std::size_t next_ = batch_.size();
};

}  // namespace

std::optional<std::string> MakeRandomPassword(const RandomByteSource& source) {
    UnbiasedDraw draw(source, kLetterCount);
    std::string password;
    password.reserve(kRandomPasswordLength);
    for (const char letterClass : kLetterClasses) {
        const auto letter = draw.Next();
        if (!letter) {
            return std::nullopt;
        }
        const char first = letterClass == 'l' ? 'a' : 'A';
        password.push_back(static_cast<char>(first + static_cast<char>(*letter)));
    }
    return password;
}

std::optional<std::string> MakeRandomPassword() {
    return MakeRandomPassword(FillFromSystemRandom);
}

std::optional<std::string> MakeStrongRandomPassword(const RandomByteSource& source) {
    UnbiasedDraw draw(source, static_cast<unsigned>(kPlainCharacters.size()));
    std::string password;
    for (std::size_t group = 0; group < kGroups; ++group) {
        if (group != 0) {
            password += '-';
        }
        for (std::size_t i = 0; i < kGroupLength; ++i) {
            const auto index = draw.Next();
            if (!index) {
                return std::nullopt;
            }
            password += kPlainCharacters[*index];
        }
    }
    return password;
}

std::optional<std::string> MakeStrongRandomPassword() {
    return MakeStrongRandomPassword(FillFromSystemRandom);
}

}  // namespace ruvo::password
