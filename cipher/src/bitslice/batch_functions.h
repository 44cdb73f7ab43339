#pragma once

#include <cstddef>
#include <cstdint>

#include "key_slices.h"

// The bitsliced batch for each instruction set. A batch is 64 slices of one vector each, so
// 64 blocks (512 bytes) per 64 bits of vector width; the blocks are transformed in place.
namespace ruvo::cipher::bitslice {

inline constexpr std::size_t kScalarBatchBlocks = 64;
inline constexpr std::size_t kSse2BatchBlocks = 128;
inline constexpr std::size_t kAvx2BatchBlocks = 256;
inline constexpr std::size_t kAvx512BatchBlocks = 512;

using BatchFunction = void (*)(std::uint8_t* blocks, std::size_t batches, const KeySlices& keys);

void TransformBatchesScalar(std::uint8_t* blocks, std::size_t batches, const KeySlices& keys);

// x86-64 only, and only to be called where the processor has the instruction set (see
// path_table_x86.cpp).
void TransformBatchesSse2(std::uint8_t* blocks, std::size_t batches, const KeySlices& keys);
void TransformBatchesAvx2(std::uint8_t* blocks, std::size_t batches, const KeySlices& keys);
void TransformBatchesAvx512(std::uint8_t* blocks, std::size_t batches, const KeySlices& keys);

// A bitsliced transform and what it needs.
struct BatchPath {
    BatchFunction transform;
    std::size_t batchBlocks;
    GateSet gates;
};

}  // namespace ruvo::cipher::bitslice
