// The bitsliced batch on 128-bit SSE2 vectors: 128 blocks at a time. SSE2 is part of the
// x86-64 baseline, so this file needs no flags of its own.
#include "vector_slice.h"

namespace ruvo::cipher::bitslice {

void TransformBatchesSse2(const std::uint8_t* in, std::uint8_t* out, std::size_t batches,
                          const KeySlices& keys) {
    TransformBatches<VectorSlice<Lanes2>>(in, out, batches, keys);
}

}  // namespace ruvo::cipher::bitslice
