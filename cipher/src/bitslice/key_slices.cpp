#include "key_slices.h"

#include "sbox_circuits.h"
#include "slice_layout.h"

namespace ruvo::cipher::bitslice {
namespace {

constexpr std::uint64_t Spread(bool bit) {
    return bit ? ~std::uint64_t{0} : 0;
}

// Bit 6 * box + i + 1 of the 48-bit round key, bit 1 being the most significant.
bool KeyBit(const RoundKeys& roundKeys, int round, int input) {
    return (roundKeys.keys[round] >> (47 - input)) & 1;
}

// The key bit that the first reader of each slice of the read half wants to find added in
// round `round`; false for slices not read then.
void WantedByReaders(const RoundKeys& roundKeys, int round, bool (&wanted)[kSlices]) {
    for (bool& w : wanted) {
        w = false;
    }
    if (round >= 16) {
        return;
    }
    for (int box = 0; box < 8; ++box) {
        for (int i = 0; i < 6; ++i) {
            if (kSliceLayout.primary[6 * box + i]) {
                wanted[kSliceLayout.input[round % 2][box][i]] =
                    KeyBit(roundKeys, round, 6 * box + i);
            }
        }
    }
}

}  // namespace

KeySlices MakeKeySlices(const RoundKeys& roundKeys, GateSet gates) {
    const bool folded = gates == GateSet::Ternary;
    const std::uint8_t* invertedOutputs = folded ? kTernaryInvertedOutputs : kBinaryInvertedOutputs;
    // What is currently added to each slice on top of its true value.
    bool added[kSlices]{};
    KeySlices slices{};
    bool wanted[kSlices];
    if (folded) {
        WantedByReaders(roundKeys, 0, wanted);
        for (int k = 0; k < 32; ++k) {
            const int slice = kSliceLayout.firstRead[k];
            slices.entry[k] = Spread(wanted[slice]);
            added[slice] = wanted[slice];
        }
    }
    for (int round = 0; round < 16; ++round) {
        const int h = round % 2;
        for (int box = 0; box < 8; ++box) {
            for (int i = 0; i < 6; ++i) {
                const int e = 6 * box + i;
                const bool alreadyAdded = folded && kSliceLayout.primary[e];
                const bool slice = added[kSliceLayout.input[h][box][i]];
                slices.input[round][e] =
                    alreadyAdded ? 0 : Spread(KeyBit(roundKeys, round, e) != slice);
            }
        }
        if (folded) {
            WantedByReaders(roundKeys, round + 1, wanted);
        }
        for (int box = 0; box < 8; ++box) {
            for (int j = 0; j < 4; ++j) {
                const int slice = kSliceLayout.output[h][box][j];
                const bool inverted = (invertedOutputs[box] >> j) & 1;
                if (folded) {
                    slices.output[round][4 * box + j] =
                        Spread(wanted[slice] != (added[slice] != inverted));
                    added[slice] = wanted[slice];
                } else {
                    added[slice] = added[slice] != inverted;
                }
            }
        }
    }
    for (int j = 0; j < kSlices; ++j) {
        slices.result[j] = Spread(added[kSliceLayout.result[j]]);
    }
    return slices;
}

}  // namespace ruvo::cipher::bitslice
