#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace ruvo::cipher {

// DES as FIPS 46-3 defines it, except that key bits are read from each key byte starting at
// the least significant bit (so the bit of value 128 is the parity bit that PC-1 drops).
using DesKey = std::array<std::uint8_t, 8>;

enum class Direction { Encipher, Decipher };

// The sixteen 48-bit round keys in the order the rounds of one direction use them.
struct RoundKeys {
    std::array<std::uint64_t, 16> keys{};
};

// Folds the password bytes, up to the first zero byte, into a key by exclusive-or, 8 apart.
[[nodiscard]] DesKey DesKeyFromPassword(std::string_view password);

[[nodiscard]] RoundKeys DesKeySchedule(const DesKey& key, Direction direction);

// Transforms one 8-byte block in place.
void DesTransformBlock(std::span<std::uint8_t, 8> block, const RoundKeys& roundKeys);

// Transforms every whole 8-byte block of the buffer in place (electronic codebook); trailing
// bytes after the last whole block are left as they are. Keeps all key state local to the
// call, so it may run on several threads at once. Large buffers are shared out over the
// processor's cores, with the widest vector instructions it has.
void DesTransformBuffer(std::span<std::uint8_t> buffer, std::string_view password,
                        Direction direction);

}  // namespace ruvo::cipher
