#pragma once

// The bitsliced DES batch, written once for every vector width. Each instruction-set file
// includes this header, defines its slice type V and instantiates TransformBatches<V>. V
// provides:
//   V::kGates                  GateSet::Ternary or GateSet::Binary
//   V::Load(p), Store(p, v)    unaligned loads and stores of sizeof(V) bytes
//   V::Broadcast(word)         the 64-bit word in every lane
//   &, |, ^, AndNot(a, b)      bitwise operations (AndNot is ~a & b)
//   ShiftLeft<n>, ShiftRight<n>  shifts within each 64-bit lane
//   Ternary<imm>(a, b, c)      any function of three (only with GateSet::Ternary)
//
// Everything here has internal linkage on purpose: each instruction-set file is compiled with
// its own target flags, and no function compiled for one of them may be shared with another.

#include <cstddef>
#include <cstdint>

#include "key_slices.h"
#include "sbox_circuits.h"
#include "slice_layout.h"

namespace ruvo::cipher::bitslice {
namespace {

// Transposes the 64 x 64 bit matrix in every 64-bit lane: afterwards bit r of slice p is
// bit p of what was slice r. It is its own inverse.
template <typename V>
RUVO_BITSLICE_INLINE void TransposeStage(V* s, std::uint64_t mask, auto width) {
    constexpr int j = decltype(width)::value;
    const V m = V::Broadcast(mask);
    for (int k = 0; k < kSlices; k = (k + j + 1) & ~j) {
        const V t = (ShiftRight<j>(s[k]) ^ s[k + j]) & m;
        s[k + j] = s[k + j] ^ t;
        s[k] = s[k] ^ ShiftLeft<j>(t);
    }
}

template <int n>
struct Width {
    static constexpr int value = n;
};

template <typename V>
RUVO_BITSLICE_INLINE void Transpose(V* s) {
    TransposeStage(s, 0x00000000FFFFFFFFull, Width<32>{});
    TransposeStage(s, 0x0000FFFF0000FFFFull, Width<16>{});
    TransposeStage(s, 0x00FF00FF00FF00FFull, Width<8>{});
    TransposeStage(s, 0x0F0F0F0F0F0F0F0Full, Width<4>{});
    TransposeStage(s, 0x3333333333333333ull, Width<2>{});
    TransposeStage(s, 0x5555555555555555ull, Width<1>{});
}

template <typename V, int box>
RUVO_BITSLICE_INLINE void Substitute(V x0, V x1, V x2, V x3, V x4, V x5, V& y0, V& y1, V& y2,
                                     V& y3) {
#define RUVO_BITSLICE_BOX(n)                                        \
    if constexpr (box == (n)-1) {                                   \
        if constexpr (V::kGates == GateSet::Ternary) {              \
            TernarySbox##n(x0, x1, x2, x3, x4, x5, y0, y1, y2, y3); \
        } else {                                                    \
            BinarySbox##n(x0, x1, x2, x3, x4, x5, y0, y1, y2, y3);  \
        }                                                           \
    }
    RUVO_BITSLICE_BOX(1)
    RUVO_BITSLICE_BOX(2)
    RUVO_BITSLICE_BOX(3)
    RUVO_BITSLICE_BOX(4)
    RUVO_BITSLICE_BOX(5)
    RUVO_BITSLICE_BOX(6)
    RUVO_BITSLICE_BOX(7)
    RUVO_BITSLICE_BOX(8)
#undef RUVO_BITSLICE_BOX
}

template <typename V, int h, int box>
RUVO_BITSLICE_INLINE void ApplySbox(V* s, const std::uint64_t* key) {
    constexpr const std::uint8_t* in = kSliceLayout.input[h][box];
    constexpr const std::uint8_t* out = kSliceLayout.output[h][box];
    const std::uint64_t* k = key + 6 * box;
    Substitute<V, box>(s[in[0]] ^ V::Broadcast(k[0]), s[in[1]] ^ V::Broadcast(k[1]),
                       s[in[2]] ^ V::Broadcast(k[2]), s[in[3]] ^ V::Broadcast(k[3]),
                       s[in[4]] ^ V::Broadcast(k[4]), s[in[5]] ^ V::Broadcast(k[5]), s[out[0]],
                       s[out[1]], s[out[2]], s[out[3]]);
}

// One round; the halves are never moved, the next round just reads and writes the other way.
template <typename V, int h>
RUVO_BITSLICE_INLINE void Round(V* s, const std::uint64_t* key) {
    ApplySbox<V, h, 0>(s, key);
    ApplySbox<V, h, 1>(s, key);
    ApplySbox<V, h, 2>(s, key);
    ApplySbox<V, h, 3>(s, key);
    ApplySbox<V, h, 4>(s, key);
    ApplySbox<V, h, 5>(s, key);
    ApplySbox<V, h, 6>(s, key);
    ApplySbox<V, h, 7>(s, key);
}

// Transforms 64 * lanes adjacent blocks in place, lanes being the 64-bit lanes of V. Slice r
// is loaded from blocks r * lanes to r * lanes + lanes - 1; each lane is transposed on its own,
// so a block keeps its lane and its bit position through the whole batch.
template <typename V>
void TransformBatch(std::uint8_t* blocks, const KeySlices& keys) {
    V s[kSlices];
    for (int r = 0; r < kSlices; ++r) {
        s[r] = V::Load(blocks + r * sizeof(V));
    }
    Transpose(s);
    for (int round = 0; round < 16; round += 2) {
        Round<V, 0>(s, keys.round[round]);
        Round<V, 1>(s, keys.round[round + 1]);
    }
    V t[kSlices];
    for (int j = 0; j < kSlices; ++j) {
        t[SliceOfBlockBit(j + 1)] = s[kSliceLayout.result[j]] ^ V::Broadcast(keys.output[j]);
    }
    Transpose(t);
    for (int r = 0; r < kSlices; ++r) {
        V::Store(blocks + r * sizeof(V), t[r]);
    }
}

template <typename V>
void TransformBatches(std::uint8_t* blocks, std::size_t batches, const KeySlices& keys) {
    constexpr std::size_t kBatchBytes = kSlices * sizeof(V);
    for (std::size_t b = 0; b < batches; ++b) {
        TransformBatch<V>(blocks + b * kBatchBytes, keys);
    }
}

}  // namespace
}  // namespace ruvo::cipher::bitslice
