// The bitsliced batch on 256-bit AVX2 vectors: 256 blocks at a time. Built with -mavx2 and
// only called where the processor has it.
#include "vector_slice.h"

namespace ruvo::cipher::bitslice {

void TransformBatchesAvx2(const std::uint8_t* in, std::uint8_t* out, std::size_t batches,
                          const KeySlices& keys) {
    TransformBatches<VectorSlice<Lanes4>>(in, out, batches, keys);
}

}  // namespace ruvo::cipher::bitslice
