#pragma once

#include <cstdint>

#include "ruvo/cipher/des.h"

namespace ruvo::cipher::bitslice {

// The two circuit families of the S-boxes: three-input gates (vpternlog) or two-input gates.
enum class GateSet { Ternary, Binary };

// Everything a bitsliced batch needs from the key, built once per buffer. Every word is all
// zeros or all ones and is broadcast across a slice.
//
// The circuits may deliver an S-box output inverted; the inversion is not undone but carried
// along in the slice it lands in, and absorbed by the key bits that later read that slice and
// by `output`, which restores the slices of the finished block.
struct KeySlices {
    std::uint64_t round[16][48];  // round r, S-box input 6 * box + i
    std::uint64_t output[64];     // xor-ed into the slice of output block bit j+1
};

[[nodiscard]] KeySlices MakeKeySlices(const RoundKeys& roundKeys, GateSet gates);

}  // namespace ruvo::cipher::bitslice
