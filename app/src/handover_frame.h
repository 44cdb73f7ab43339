#pragma once

#include <array>
#include <cstdint>

// How both systems' handover channels frame a message: its length in four bytes, least
// significant first, then its bytes; the window answers one byte once it has the whole message.
namespace ruvo::app::handover_frame {

// How long either end waits for the other before it gives up on a message.
inline constexpr int kWaitSeconds = 5;
inline constexpr char kAcknowledgement = 'R';

using Length = std::array<unsigned char, 4>;

[[nodiscard]] inline Length EncodeLength(std::uint32_t size) {
    return {static_cast<unsigned char>(size & 0xFFU), static_cast<unsigned char>(size >> 8U),
            static_cast<unsigned char>(size >> 16U), static_cast<unsigned char>(size >> 24U)};
}

[[nodiscard]] inline std::uint32_t DecodeLength(const Length& length) {
    return length[0] | (length[1] << 8U) | (length[2] << 16U) |
           (static_cast<std::uint32_t>(length[3]) << 24U);
}

}  // namespace ruvo::app::handover_frame
