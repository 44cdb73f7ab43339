// The bitsliced batch on 512-bit AVX-512 vectors with vpternlog (Avx512Slice): 512 blocks at a
// time. Built with -mavx512f and only called where the processor has them.
#include <immintrin.h>

#include "bitslice_core.h"

namespace ruvo::cipher::bitslice {
namespace {

struct Avx512Slice {
    static constexpr GateSet kGates = GateSet::Ternary;
    __m512i v;

    static Avx512Slice Load(const std::uint8_t* p) { return {_mm512_loadu_si512(p)}; }
    static void Store(std::uint8_t* p, Avx512Slice x) { _mm512_storeu_si512(p, x.v); }
    static Avx512Slice Broadcast(std::uint64_t word) {
        return {_mm512_set1_epi64(static_cast<long long>(word))};
    }
};

RUVO_BITSLICE_INLINE Avx512Slice operator&(Avx512Slice a, Avx512Slice b) {
    return {_mm512_and_si512(a.v, b.v)};
}
RUVO_BITSLICE_INLINE Avx512Slice operator|(Avx512Slice a, Avx512Slice b) {
    return {_mm512_or_si512(a.v, b.v)};
}
RUVO_BITSLICE_INLINE Avx512Slice operator^(Avx512Slice a, Avx512Slice b) {
    return {_mm512_xor_si512(a.v, b.v)};
}
RUVO_BITSLICE_INLINE Avx512Slice AndNot(Avx512Slice a, Avx512Slice b) {
    return {_mm512_andnot_si512(a.v, b.v)};
}
// The unmasked shift intrinsics of GCC 12 trip -Wuninitialized in its own header; the
// zero-masking form with every lane selected is the same instruction.
constexpr __mmask8 kAllLanes = 0xFF;

template <int n>
RUVO_BITSLICE_INLINE Avx512Slice ShiftLeft(Avx512Slice a) {
    return {_mm512_maskz_slli_epi64(kAllLanes, a.v, n)};
}
template <int n>
RUVO_BITSLICE_INLINE Avx512Slice ShiftRight(Avx512Slice a) {
    return {_mm512_maskz_srli_epi64(kAllLanes, a.v, n)};
}
template <int imm>
RUVO_BITSLICE_INLINE Avx512Slice Ternary(Avx512Slice a, Avx512Slice b, Avx512Slice c) {
    return {_mm512_ternarylogic_epi64(a.v, b.v, c.v, imm)};
}

}  // namespace

void TransformBatchesAvx512(const std::uint8_t* in, std::uint8_t* out, std::size_t batches,
                            const KeySlices& keys) {
    TransformBatches<Avx512Slice>(in, out, batches, keys);
}

}  // namespace ruvo::cipher::bitslice
