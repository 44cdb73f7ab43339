// The bitsliced batch on plain 64-bit words: 64 blocks at a time.
#include <cstring>

#include "batch_functions.h"
#include "bitslice_core.h"

namespace ruvo::cipher::bitslice {
namespace {

struct Word {
    static constexpr GateSet kGates = GateSet::Binary;
    std::uint64_t v;

    static Word Load(const std::uint8_t* p) {
        Word w;
        std::memcpy(&w.v, p, sizeof w.v);
        return w;
    }
    static void Store(std::uint8_t* p, Word w) { std::memcpy(p, &w.v, sizeof w.v); }
    static Word Broadcast(std::uint64_t word) { return {word}; }
};

RUVO_BITSLICE_INLINE Word operator&(Word a, Word b) {
    return {a.v & b.v};
}
RUVO_BITSLICE_INLINE Word operator|(Word a, Word b) {
    return {a.v | b.v};
}
RUVO_BITSLICE_INLINE Word operator^(Word a, Word b) {
    return {a.v ^ b.v};
}
RUVO_BITSLICE_INLINE Word& operator^=(Word& a, Word b) {
    return a = a ^ b;
}
RUVO_BITSLICE_INLINE Word AndNot(Word a, Word b) {
    return {~a.v & b.v};
}
template <int n>
RUVO_BITSLICE_INLINE Word ShiftLeft(Word a) {
    return {a.v << n};
}
template <int n>
RUVO_BITSLICE_INLINE Word ShiftRight(Word a) {
    return {a.v >> n};
}

}  // namespace

void TransformBatchesScalar(std::uint8_t* blocks, std::size_t batches, const KeySlices& keys) {
    TransformBatches<Word>(blocks, batches, keys);
}

}  // namespace ruvo::cipher::bitslice
