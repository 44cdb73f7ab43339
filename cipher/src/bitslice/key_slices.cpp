#include "key_slices.h"

#include "sbox_circuits.h"
#include "slice_layout.h"

namespace ruvo::cipher::bitslice {
namespace {

constexpr std::uint64_t Spread(bool bit) {
    return bit ? ~std::uint64_t{0} : 0;
}

}  // namespace

KeySlices MakeKeySlices(const RoundKeys& roundKeys, GateSet gates) {
    const std::uint8_t* invertedOutputs =
        gates == GateSet::Ternary ? kTernaryInvertedOutputs : kBinaryInvertedOutputs;
    bool inverted[kSlices]{};
    KeySlices slices{};
    for (int round = 0; round < 16; ++round) {
        const int h = round % 2;
        const std::uint64_t key = roundKeys.keys[round];
        for (int box = 0; box < 8; ++box) {
            for (int i = 0; i < 6; ++i) {
                // Round key bit 1 is the most significant of the 48.
                const bool keyBit = (key >> (47 - (6 * box + i))) & 1;
                const bool sliceInverted = inverted[kSliceLayout.input[h][box][i]];
                slices.round[round][6 * box + i] = Spread(keyBit != sliceInverted);
            }
            for (int j = 0; j < 4; ++j) {
                if ((invertedOutputs[box] >> j) & 1) {
                    const int slice = kSliceLayout.output[h][box][j];
                    inverted[slice] = !inverted[slice];
                }
            }
        }
    }
    for (int j = 0; j < kSlices; ++j) {
        slices.output[j] = Spread(inverted[kSliceLayout.result[j]]);
    }
    return slices;
}

}  // namespace ruvo::cipher::bitslice
