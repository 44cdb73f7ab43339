#pragma once

#include <cstdint>

#include "ruvo/cipher/des.h"

namespace ruvo::cipher::bitslice {

// The two circuit families of the S-boxes: three-input gates (vpternlog) or two-input gates.
enum class GateSet { Ternary, Binary };

// Everything a bitsliced batch needs from the key, built once per buffer. Every word is all
// zeros or all ones and is broadcast across a slice.
//
// A slice may hold its bits inverted, by a known amount fixed for the whole buffer: the
// circuits may deliver an S-box output inverted, and with three-input gates the key bit of a
// slice's next reader is added together with the S-box output (one vpternlog either way), so
// most S-box inputs need no key operation of their own. The words below account for what each
// slice holds at each point, and `output` restores the finished block.
struct KeySlices {
    // Added to the slices of half B before the first round (three-input gates only).
    std::uint64_t entry[32];
    // Added to S-box input 6 * box + i in round r.
    std::uint64_t input[16][48];
    // Added together with S-box output 4 * box + j in round r (three-input gates only).
    std::uint64_t output[16][32];
    // Added to the slice of output block bit j+1 at the end.
    std::uint64_t result[64];
};

[[nodiscard]] KeySlices MakeKeySlices(const RoundKeys& roundKeys, GateSet gates);

}  // namespace ruvo::cipher::bitslice
