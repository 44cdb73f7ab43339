#pragma once

#include <cstdint>

#include "../des_fips_tables.h"

// Where each DES bit lives in the bitsliced state. A batch of blocks is transposed so that
// slice p holds bit p of every block's little-endian 64-bit word; IP, the half exchange after
// each round and FP are then only a choice of which slice to read or write.
namespace ruvo::cipher::bitslice {

inline constexpr int kSlices = 64;

// Slice of block bit j (1 to 64, FIPS numbering: bit 1 is the top bit of byte 0).
constexpr int SliceOfBlockBit(int j) {
    return 8 * ((j - 1) / 8) + 7 - (j - 1) % 8;
}

struct SliceLayout {
    // Rounds alternate between two halves: in rounds 1, 3, ... half A (where IP puts L0) takes
    // the output of f computed from half B (R0); in rounds 2, 4, ... the other way round.
    // input[h][box][i]: slice feeding input i of S-box `box` in a round of parity h.
    std::uint8_t input[2][8][6];
    // output[h][box][j]: slice that output j of S-box `box` is xor-ed into, after P.
    std::uint8_t output[2][8][4];
    // result[j]: slice holding bit j+1 of the output block after sixteen rounds.
    std::uint8_t result[kSlices];
    // Half B, where the first round reads from.
    std::uint8_t firstRead[32];
    // primary[6 * box + i]: input i of S-box `box` is the first of the (one or two) S-box
    // inputs that read its bit of R.
    bool primary[48];
};

constexpr SliceLayout MakeSliceLayout() {
    std::uint8_t halfA[32]{};
    std::uint8_t halfB[32]{};
    for (int i = 0; i < 32; ++i) {
        halfA[i] = static_cast<std::uint8_t>(SliceOfBlockBit(fips::kInitialPermutation[i]));
        halfB[i] = static_cast<std::uint8_t>(SliceOfBlockBit(fips::kInitialPermutation[32 + i]));
    }
    SliceLayout layout{};
    for (int h = 0; h < 2; ++h) {
        const std::uint8_t* read = h == 0 ? halfB : halfA;
        const std::uint8_t* written = h == 0 ? halfA : halfB;
        for (int box = 0; box < 8; ++box) {
            for (int i = 0; i < 6; ++i) {
                layout.input[h][box][i] = read[fips::kExpansion[6 * box + i] - 1];
            }
        }
        for (int k = 0; k < 32; ++k) {
            const int sboxBit = fips::kPermutationP[k] - 1;
            layout.output[h][sboxBit / 4][sboxBit % 4] = written[k];
        }
    }
    for (int i = 0; i < 32; ++i) {
        layout.firstRead[i] = halfB[i];
    }
    for (int e = 0; e < 48; ++e) {
        layout.primary[e] = true;
        for (int earlier = 0; earlier < e; ++earlier) {
            if (fips::kExpansion[earlier] == fips::kExpansion[e]) {
                layout.primary[e] = false;
            }
        }
    }
    // After round 16 half B holds R16 and half A holds L16; the block before FP is R16 L16,
    // and FP undoes IP, so output bit j is the bit that IP sent to position m with IP[m] = j.
    for (int m = 0; m < 64; ++m) {
        const std::uint8_t slice = m < 32 ? halfB[m] : halfA[m - 32];
        // Before FP, bit m+1 stands where IP's bit m+1 would: FP takes it to IP[m].
        layout.result[fips::kInitialPermutation[m] - 1] = slice;
    }
    return layout;
}

inline constexpr SliceLayout kSliceLayout = MakeSliceLayout();

}  // namespace ruvo::cipher::bitslice
