#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ruvo::fuzz {

// Takes the fuzzer's bytes apart: a length-prefixed piece, then the rest.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size)
        : rest_(reinterpret_cast<const char*>(data), size) {}

    // One byte, 0 when none is left.
    [[nodiscard]] std::uint8_t Byte() {
        if (rest_.empty()) {
            return 0;
        }
        const auto byte = static_cast<std::uint8_t>(rest_.front());
        rest_.remove_prefix(1);
        return byte;
    }
    // A piece whose length (at most maxLength) is given by the next byte.
    [[nodiscard]] std::string_view Piece(std::size_t maxLength) {
        const std::size_t length = std::min<std::size_t>(Byte() % (maxLength + 1), rest_.size());
        const std::string_view piece = rest_.substr(0, length);
        rest_.remove_prefix(length);
        return piece;
    }
    [[nodiscard]] std::string_view Rest() const { return rest_; }

private:
    std::string_view rest_;
};

}  // namespace ruvo::fuzz
