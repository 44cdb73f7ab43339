#pragma once

#include <cstddef>
#include <cstdint>

#include "key_slices.h"

// The bitsliced batch for each instruction set. A batch is 64 slices of one vector each, so
// 64 blocks (512 bytes) per 64 bits of vector width. A batch reads its blocks from `in` and writes
// them to `out`, which may be the same place (but must not overlap it otherwise).
namespace ruvo::cipher::bitslice {

inline constexpr std::size_t kScalarBatchBlocks = 64;
inline constexpr std::size_t kSse2BatchBlocks = 128;
inline constexpr std::size_t kAvx2BatchBlocks = 256;
inline constexpr std::size_t kAvx512BatchBlocks = 512;

using BatchFunction = void (*)(const std::uint8_t* in, std::uint8_t* out, std::size_t batches,
                               const KeySlices& keys);

void TransformBatchesScalar(const std::uint8_t* in, std::uint8_t* out, std::size_t batches,
                            const KeySlices& keys);

// x86-64 only, and only to be called where the processor has the instruction set (see
// path_table_x86.cpp).
void TransformBatchesSse2(const std::uint8_t* in, std::uint8_t* out, std::size_t batches,
                          const KeySlices& keys);
void TransformBatchesAvx2(const std::uint8_t* in, std::uint8_t* out, std::size_t batches,
                          const KeySlices& keys);
void TransformBatchesAvx512(const std::uint8_t* in, std::uint8_t* out, std::size_t batches,
                            const KeySlices& keys);

// A bitsliced transform and what it needs.
struct BatchPath {
    BatchFunction transform;
    std::size_t batchBlocks;
    GateSet gates;
};

}  // namespace ruvo::cipher::bitslice
