#pragma once

// A slice held in one register, for the two-input gate circuits: a plain 64-bit word, or a
// vector written with GCC's vector extensions, so that each instruction-set file that includes
// this header gets the instructions its own flags allow (SSE2, AVX2). Internal linkage, as in
// bitslice_core.h, so that no file's code is shared with another's.

#include <cstdint>
#include <cstring>

#include "bitslice_core.h"

namespace ruvo::cipher::bitslice {
namespace {

// Two 64-bit lanes (SSE2) and four (AVX2).
typedef std::uint64_t Lanes2 __attribute__((vector_size(16)));
typedef std::uint64_t Lanes4 __attribute__((vector_size(32)));

template <typename Raw>
struct VectorSlice {
    static constexpr GateSet kGates = GateSet::Binary;
    static constexpr int bytes = sizeof(Raw);
    Raw v;

    static VectorSlice Load(const std::uint8_t* p) {
        VectorSlice s;
        std::memcpy(&s.v, p, bytes);
        return s;
    }
    static void Store(std::uint8_t* p, VectorSlice s) { std::memcpy(p, &s.v, bytes); }
    static VectorSlice Broadcast(std::uint64_t word) { return {Raw{} + word}; }
};

template <typename Raw>
RUVO_BITSLICE_INLINE VectorSlice<Raw> operator&(VectorSlice<Raw> a, VectorSlice<Raw> b) {
    return {a.v & b.v};
}
template <typename Raw>
RUVO_BITSLICE_INLINE VectorSlice<Raw> operator|(VectorSlice<Raw> a, VectorSlice<Raw> b) {
    return {a.v | b.v};
}
template <typename Raw>
RUVO_BITSLICE_INLINE VectorSlice<Raw> operator^(VectorSlice<Raw> a, VectorSlice<Raw> b) {
    return {a.v ^ b.v};
}
template <typename Raw>
RUVO_BITSLICE_INLINE VectorSlice<Raw>& operator^=(VectorSlice<Raw>& a, VectorSlice<Raw> b) {
    a.v ^= b.v;
    return a;
}
template <typename Raw>
RUVO_BITSLICE_INLINE VectorSlice<Raw> AndNot(VectorSlice<Raw> a, VectorSlice<Raw> b) {
    return {~a.v & b.v};
}
template <int n, typename Raw>
RUVO_BITSLICE_INLINE VectorSlice<Raw> ShiftLeft(VectorSlice<Raw> a) {
    return {a.v << n};
}
template <int n, typename Raw>
RUVO_BITSLICE_INLINE VectorSlice<Raw> ShiftRight(VectorSlice<Raw> a) {
    return {a.v >> n};
}

}  // namespace
}  // namespace ruvo::cipher::bitslice
