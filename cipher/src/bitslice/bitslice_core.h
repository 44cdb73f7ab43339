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
// One stage swaps the j-bit groups that differ in bit j of the slice number and of the bit
// position; `mask` selects the low group of each pair.
template <int j, typename V>
RUVO_BITSLICE_INLINE void TransposeStage(V* s, std::uint64_t mask) {
    const V low = V::Broadcast(mask);
    const V high = V::Broadcast(mask << j);
    for (int k = 0; k < kSlices; k = (k + j + 1) & ~j) {
        if constexpr (V::kGates == GateSet::Ternary) {
            // Two bit selections: 0xCA is "first ? second : third".
            const V a = s[k];
            s[k] = Ternary<0xCA>(high, ShiftLeft<j>(s[k + j]), a);
            s[k + j] = Ternary<0xCA>(low, ShiftRight<j>(a), s[k + j]);
        } else {
            const V t = (ShiftRight<j>(s[k]) ^ s[k + j]) & low;
            s[k + j] = s[k + j] ^ t;
            s[k] = s[k] ^ ShiftLeft<j>(t);
        }
    }
}

template <typename V>
RUVO_BITSLICE_INLINE void Transpose(V* s) {
    TransposeStage<32>(s, 0x00000000FFFFFFFFull);
    TransposeStage<16>(s, 0x0000FFFF0000FFFFull);
    TransposeStage<8>(s, 0x00FF00FF00FF00FFull);
    TransposeStage<4>(s, 0x0F0F0F0F0F0F0F0Full);
    TransposeStage<2>(s, 0x3333333333333333ull);
    TransposeStage<1>(s, 0x5555555555555555ull);
}

template <typename V, int box, typename Y>
RUVO_BITSLICE_INLINE void Substitute(V x0, V x1, V x2, V x3, V x4, V x5, Y&& y0, Y&& y1, Y&& y2,
                                     Y&& y3) {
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

// A slice that an S-box output is added to together with a key word, in one three-input gate.
template <typename V>
struct KeyedSlice {
    V& slice;
    V key;

    RUVO_BITSLICE_INLINE void operator^=(V output) { slice = Ternary<0x96>(slice, output, key); }
};

// S-box input i of S-box `box`: with three-input gates, the first reader of a slice finds its
// key bit already added.
template <typename V, int h, int box, int i>
RUVO_BITSLICE_INLINE V SboxInput(const V* s, const KeySlices& keys, int round) {
    constexpr int slice = kSliceLayout.input[h][box][i];
    if constexpr (V::kGates == GateSet::Ternary && kSliceLayout.primary[6 * box + i]) {
        return s[slice];
    } else {
        return s[slice] ^ V::Broadcast(keys.input[round][6 * box + i]);
    }
}

template <typename V, int h, int box>
RUVO_BITSLICE_INLINE void ApplySbox(V* s, const KeySlices& keys, int round) {
    constexpr const std::uint8_t* out = kSliceLayout.output[h][box];
    const V x0 = SboxInput<V, h, box, 0>(s, keys, round);
    const V x1 = SboxInput<V, h, box, 1>(s, keys, round);
    const V x2 = SboxInput<V, h, box, 2>(s, keys, round);
    const V x3 = SboxInput<V, h, box, 3>(s, keys, round);
    const V x4 = SboxInput<V, h, box, 4>(s, keys, round);
    const V x5 = SboxInput<V, h, box, 5>(s, keys, round);
    if constexpr (V::kGates == GateSet::Ternary) {
        const std::uint64_t* k = keys.output[round] + 4 * box;
        Substitute<V, box>(x0, x1, x2, x3, x4, x5, KeyedSlice<V>{s[out[0]], V::Broadcast(k[0])},
                           KeyedSlice<V>{s[out[1]], V::Broadcast(k[1])},
                           KeyedSlice<V>{s[out[2]], V::Broadcast(k[2])},
                           KeyedSlice<V>{s[out[3]], V::Broadcast(k[3])});
    } else {
        Substitute<V, box>(x0, x1, x2, x3, x4, x5, s[out[0]], s[out[1]], s[out[2]], s[out[3]]);
    }
}

// One round; the halves are never moved, the next round just reads and writes the other way.
template <typename V, int h>
RUVO_BITSLICE_INLINE void Round(V* s, const KeySlices& keys, int round) {
    ApplySbox<V, h, 0>(s, keys, round);
    ApplySbox<V, h, 1>(s, keys, round);
    ApplySbox<V, h, 2>(s, keys, round);
    ApplySbox<V, h, 3>(s, keys, round);
    ApplySbox<V, h, 4>(s, keys, round);
    ApplySbox<V, h, 5>(s, keys, round);
    ApplySbox<V, h, 6>(s, keys, round);
    ApplySbox<V, h, 7>(s, keys, round);
}

// Transforms 64 * lanes adjacent blocks from `in` into `out`, lanes being the 64-bit lanes of
// V. Slice r is loaded from blocks r * lanes to r * lanes + lanes - 1; each lane is transposed
// on its own, so a block keeps its lane and its bit position through the whole batch.
template <typename V>
void TransformBatch(const std::uint8_t* in, std::uint8_t* out, const KeySlices& keys) {
    V s[kSlices];
    for (int r = 0; r < kSlices; ++r) {
        s[r] = V::Load(in + r * sizeof(V));
    }
    Transpose(s);
    if constexpr (V::kGates == GateSet::Ternary) {
        for (int k = 0; k < 32; ++k) {
            s[kSliceLayout.firstRead[k]] =
                s[kSliceLayout.firstRead[k]] ^ V::Broadcast(keys.entry[k]);
        }
    }
    // The rounds leave time to fetch the next batch from memory, a few lines at a time, and,
    // when the result goes elsewhere, to claim the lines it is about to be stored in.
    const std::uint8_t* next = in + kSlices * sizeof(V);
    constexpr int kLinesPerStep = kSlices * sizeof(V) / 64 / 8;
    for (int round = 0; round < 16; round += 2) {
        for (int line = 0; line < kLinesPerStep; ++line) {
            const int offset = 64 * (line + kLinesPerStep * round / 2);
            __builtin_prefetch(next + offset);
            if (out != in) {
                __builtin_prefetch(out + offset, 1);
            }
        }
        Round<V, 0>(s, keys, round);
        Round<V, 1>(s, keys, round + 1);
    }
    V t[kSlices];
    for (int j = 0; j < kSlices; ++j) {
        t[SliceOfBlockBit(j + 1)] = s[kSliceLayout.result[j]] ^ V::Broadcast(keys.result[j]);
    }
    Transpose(t);
    for (int r = 0; r < kSlices; ++r) {
        V::Store(out + r * sizeof(V), t[r]);
    }
}

template <typename V>
void TransformBatches(const std::uint8_t* in, std::uint8_t* out, std::size_t batches,
                      const KeySlices& keys) {
    constexpr std::size_t kBatchBytes = kSlices * sizeof(V);
    for (std::size_t b = 0; b < batches; ++b) {
        TransformBatch<V>(in + b * kBatchBytes, out + b * kBatchBytes, keys);
    }
}

}  // namespace
}  // namespace ruvo::cipher::bitslice
