/*
 * Maps a requested DesPath to its batch function, its blocks per batch and its gate set, checking
 * at run time that the processor has the instruction set; a path it lacks, or any other value,
 * gives no result.
 */
#include "path_table.h"

namespace ruvo::cipher::bitslice {

std::optional<BatchPath> FindBatchPath(detail::DesPath path) {
    using detail::DesPath;
    switch (path) {
        case DesPath::Avx512:
            // Only AVX-512 is paired with the ternary gate set.
            if (__builtin_cpu_supports("avx512f")) {
                return BatchPath{TransformBatchesAvx512, kAvx512BatchBlocks, GateSet::Ternary};
            }
            return std::nullopt;
        case DesPath::Avx2:
            if (__builtin_cpu_supports("avx2")) {
                return BatchPath{TransformBatchesAvx2, kAvx2BatchBlocks, GateSet::Binary};
            }
            return std::nullopt;
        case DesPath::Sse2:  // every x86-64 processor has it
            return BatchPath{TransformBatchesSse2, kSse2BatchBlocks, GateSet::Binary};
        case DesPath::Scalar:
            return BatchPath{TransformBatchesScalar, kScalarBatchBlocks, GateSet::Binary};
        default:
            return std::nullopt;
    }
}

}  // namespace ruvo::cipher::bitslice
