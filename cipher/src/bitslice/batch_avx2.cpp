// The bitsliced batch on 256-bit AVX2 vectors (Avx2Slice): 256 blocks at a time. Built with -mavx2
// and only called where the processor has them.
#include <immintrin.h>

#include "batch_functions.h"
#include "bitslice_core.h"

namespace ruvo::cipher::bitslice {
namespace {

struct Avx2Slice {
    static constexpr GateSet kGates = GateSet::Binary;
    __m256i v;

    static Avx2Slice Load(const std::uint8_t* p) {
        return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p))};
    }
    static void Store(std::uint8_t* p, Avx2Slice x) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), x.v);
    }
    static Avx2Slice Broadcast(std::uint64_t word) {
        return {_mm256_set1_epi64x(static_cast<long long>(word))};
    }
};

RUVO_BITSLICE_INLINE Avx2Slice operator&(Avx2Slice a, Avx2Slice b) {
    return {_mm256_and_si256(a.v, b.v)};
}
RUVO_BITSLICE_INLINE Avx2Slice operator|(Avx2Slice a, Avx2Slice b) {
    return {_mm256_or_si256(a.v, b.v)};
}
RUVO_BITSLICE_INLINE Avx2Slice operator^(Avx2Slice a, Avx2Slice b) {
    return {_mm256_xor_si256(a.v, b.v)};
}
RUVO_BITSLICE_INLINE Avx2Slice& operator^=(Avx2Slice& a, Avx2Slice b) {
    return a = a ^ b;
}
RUVO_BITSLICE_INLINE Avx2Slice AndNot(Avx2Slice a, Avx2Slice b) {
    return {_mm256_andnot_si256(a.v, b.v)};
}
template <int n>
RUVO_BITSLICE_INLINE Avx2Slice ShiftLeft(Avx2Slice a) {
    return {_mm256_slli_epi64(a.v, n)};
}
template <int n>
RUVO_BITSLICE_INLINE Avx2Slice ShiftRight(Avx2Slice a) {
    return {_mm256_srli_epi64(a.v, n)};
}

}  // namespace

void TransformBatchesAvx2(std::uint8_t* blocks, std::size_t batches, const KeySlices& keys) {
    TransformBatches<Avx2Slice>(blocks, batches, keys);
}

}  // namespace ruvo::cipher::bitslice
