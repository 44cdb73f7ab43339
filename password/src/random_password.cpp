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
// Bytes from this value up are thrown away: 234 = 9 * 26, so each letter takes exactly nine
// of the byte values kept and none is more likely than another.
constexpr unsigned kUnbiasedByteLimit = (256 / kLetterCount) * kLetterCount;

// Hands out random bytes below kUnbiasedByteLimit, drawing from the source in batches.
class LetterDraw {
public:
    explicit LetterDraw(const RandomByteSource& source) : source_(source) {}

    [[nodiscard]] std::optional<unsigned> Next() {
        for (;;) {
            if (next_ == batch_.size()) {
                if (!source_(batch_)) {
                    return std::nullopt;
                }
                next_ = 0;
            }
            const unsigned byte = batch_[next_++];
            if (byte < kUnbiasedByteLimit) {
                return byte % kLetterCount;
            }
        }
    }

private:
    const RandomByteSource& source_;
    std::array<std::uint8_t, 64> batch_{};
    std::size_t next_ = batch_.size();
};

}  // namespace

std::optional<std::string> MakeRandomPassword(const RandomByteSource& source) {
    LetterDraw draw(source);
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

}  // namespace ruvo::password
