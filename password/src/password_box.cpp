#include "ruvo/password/password_box.h"

namespace ruvo::password {
namespace {

// Every UTF-8 sequence but its continuation bytes starts a character, and a four-byte one is
// the only kind that needs two UTF-16 code units.
constexpr unsigned char kContinuationMask = 0xc0;
constexpr unsigned char kContinuation = 0x80;
constexpr unsigned char kFourByteLead = 0xf0;

}  // namespace

std::size_t PasswordBoxLength(std::string_view utf8) {
    std::size_t units = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & kContinuationMask) != kContinuation) {
            units += byte >= kFourByteLead ? 2 : 1;
        }
    }
    return units;
}

}  // namespace ruvo::password
