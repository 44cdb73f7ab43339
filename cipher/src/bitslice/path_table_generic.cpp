#include "path_table.h"

namespace ruvo::cipher::bitslice {

// Processors without a vector path here: plain 64-bit words only.
std::optional<BatchPath> FindBatchPath(detail::DesPath path) {
    if (path == detail::DesPath::Scalar) {
        return BatchPath{TransformBatchesScalar, kScalarBatchBlocks, GateSet::Binary};
    }
    return std::nullopt;
}

}  // namespace ruvo::cipher::bitslice
