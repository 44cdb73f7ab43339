/*
 * Encodes a password into one settings value and back. It chooses the scrambled form when the file
 * carries it unchanged, and otherwise the marker followed by hex of the uncut scramble.
 */
#include "ruvo/password/stored_password.h"

#include <cstdint>
#include <optional>

#include "ruvo/password/scramble.h"
#include "ruvo/platform/ini_file.h"

namespace ruvo::password {

namespace {

constexpr char kLosslessMarker = '\xFF';
constexpr std::string_view kHexDigits = "0123456789ABCDEF";

bool StartsWithMarker(std::string_view text) {
    return !text.empty() && text.front() == kLosslessMarker;
}

// A zero in the password would be cut by ScramblePassword; a scramble starting with the marker
// would read back as lossless.
bool StoresPlainly(std::string_view password, std::string_view scrambled) {
    return password.find('\0') == std::string_view::npos &&
           platform::IniCarriesUnchanged(scrambled) && !StartsWithMarker(scrambled);
}

std::string ToHex(std::string_view bytes) {
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto byte = static_cast<std::uint8_t>(c);
        hex.push_back(kHexDigits[byte >> 4]);
        hex.push_back(kHexDigits[byte & 0x0F]);
    }
    return hex;
}

std::optional<std::uint8_t> HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return static_cast<std::uint8_t>(c - '0');
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<std::uint8_t>(c - 'A' + 10);
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<std::uint8_t>(c - 'a' + 10);
    }
    return std::nullopt;
}

// Decodes whole pairs of hex digits up to the first pair that is not one.
std::string FromHex(std::string_view hex) {
    std::string bytes;
    // A trailing odd digit is ignored: "4A5" gives the single byte 0x4A.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        const auto high = HexValue(hex[i]);
        const auto low = HexValue(hex[i + 1]);
        if (!high || !low) {
            break;
        }
        bytes.push_back(static_cast<char>((*high << 4) | *low));
    }
    return bytes;
}

}  // namespace

std::string EncodeStoredPassword(std::string_view password) {
    std::string scrambled = ScrambleBytes(password);
    if (StoresPlainly(password, scrambled)) {
        return scrambled;  // no zero byte in it, so it is ScramblePassword(password)
    }
    // For the bytes 61 00 62, ScrambleBytes adds 0x61 to the zero, giving 61 61 62; the password's
    // own zero forces the stored value 0xFF followed by "616162".
    return kLosslessMarker + ToHex(scrambled);
}

std::string DecodeStoredPassword(std::string_view stored) {
    if (StartsWithMarker(stored)) {
        // Nothing is cut at zero here, so zero bytes in the password come back.
        return UnscrambleBytes(FromHex(stored.substr(1)));
    }
    return UnscramblePassword(stored);
}

}  // namespace ruvo::password
