// The bitsliced batch on plain 64-bit words: 64 blocks at a time.
#include "vector_slice.h"

namespace ruvo::cipher::bitslice {

void TransformBatchesScalar(const std::uint8_t* in, std::uint8_t* out, std::size_t batches,
                            const KeySlices& keys) {
    TransformBatches<VectorSlice<std::uint64_t>>(in, out, batches, keys);
}

}  // namespace ruvo::cipher::bitslice
