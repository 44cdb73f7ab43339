#include "ruvo/password/scramble.h"

#include <cstddef>
#include <cstdint>

namespace ruvo::password {

namespace {

std::string CutAtZero(std::string text) {
    if (const auto zero = text.find('\0'); zero != std::string::npos) {
        text.resize(zero);
    }
    return text;
}

std::uint8_t ByteAt(const std::string& text, std::size_t i) {
    return static_cast<std::uint8_t>(text[i]);
}

}  // namespace

std::string ScrambleBytes(std::string_view password) {
    std::string bytes(password);
    // Downwards, so that every byte added is still the password's own.
    for (std::size_t i = bytes.size() < 3 ? 0 : bytes.size() - 2; i >= 1; --i) {
        bytes[i] = static_cast<char>(ByteAt(bytes, i) + ByteAt(bytes, i - 1));
    }
    return bytes;
}

std::string UnscrambleBytes(std::string_view scrambled) {
    std::string bytes(scrambled);
    // Upwards, so that every byte subtracted has been restored already.
    for (std::size_t i = 1; i + 1 < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(ByteAt(bytes, i) - ByteAt(bytes, i - 1));
    }
    return bytes;
}

std::string ScramblePassword(std::string_view password) {
    return CutAtZero(ScrambleBytes(password));
}

std::string UnscramblePassword(std::string_view stored) {
    return CutAtZero(UnscrambleBytes(stored));
}

}  // namespace ruvo::password
