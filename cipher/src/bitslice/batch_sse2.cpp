// The bitsliced batch on 128-bit SSE2 vectors (Sse2Slice): 128 blocks at a time. Built with the
// x86-64 baseline and only called where the processor has them.
#include <immintrin.h>

#include "batch_functions.h"
#include "bitslice_core.h"

namespace ruvo::cipher::bitslice {
namespace {

struct Sse2Slice {
    static constexpr GateSet kGates = GateSet::Binary;
    __m128i v;

    static Sse2Slice Load(const std::uint8_t* p) {
        return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))};
    }
    static void Store(std::uint8_t* p, Sse2Slice x) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), x.v);
    }
    static Sse2Slice Broadcast(std::uint64_t word) {
        return {_mm_set1_epi64x(static_cast<long long>(word))};
    }
};

RUVO_BITSLICE_INLINE Sse2Slice operator&(Sse2Slice a, Sse2Slice b) {
    return {_mm_and_si128(a.v, b.v)};
}
RUVO_BITSLICE_INLINE Sse2Slice operator|(Sse2Slice a, Sse2Slice b) {
    return {_mm_or_si128(a.v, b.v)};
}
RUVO_BITSLICE_INLINE Sse2Slice operator^(Sse2Slice a, Sse2Slice b) {
    return {_mm_xor_si128(a.v, b.v)};
}
RUVO_BITSLICE_INLINE Sse2Slice& operator^=(Sse2Slice& a, Sse2Slice b) {
    return a = a ^ b;
}
RUVO_BITSLICE_INLINE Sse2Slice AndNot(Sse2Slice a, Sse2Slice b) {
    return {_mm_andnot_si128(a.v, b.v)};
}
template <int n>
RUVO_BITSLICE_INLINE Sse2Slice ShiftLeft(Sse2Slice a) {
    return {_mm_slli_epi64(a.v, n)};
}
template <int n>
RUVO_BITSLICE_INLINE Sse2Slice ShiftRight(Sse2Slice a) {
    return {_mm_srli_epi64(a.v, n)};
}

}  // namespace

void TransformBatchesSse2(std::uint8_t* blocks, std::size_t batches, const KeySlices& keys) {
    TransformBatches<Sse2Slice>(blocks, batches, keys);
}

}  // namespace ruvo::cipher::bitslice
