#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "ruvo/cipher/des.h"

namespace ruvo::cipher::detail {

// Round keys laid out for the table rounds: two 32-bit words per round, each holding four of
// the eight 6-bit key groups at bits 24, 16, 8 and 0 (groups 2, 4, 6, 8 in the first word,
// groups 1, 3, 5, 7 in the second), so that one exclusive-or keys four S-box inputs at once.
struct TableRoundKeys {
    std::array<std::uint32_t, 32> words{};
};

[[nodiscard]] TableRoundKeys PrepareTableRoundKeys(const RoundKeys& roundKeys);

// Transforms `count` consecutive 8-byte blocks in place with the combined S-box and P tables.
// Blocks need no alignment.
void DesTableTransformBlocks(std::uint8_t* blocks, std::size_t count, const TableRoundKeys& keys);

}  // namespace ruvo::cipher::detail
