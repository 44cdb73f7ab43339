#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "ruvo/cipher/des.h"

// How DesTransformBuffer spreads its work: over one of several block transforms (the table
// rounds, or a bitsliced batch on plain words, SSE2, AVX2 or AVX-512 vectors) and over the
// processor's cores. Internal to the cipher; tests and benchmarks pin a path by passing an
// engine to the overloads that take one.
namespace ruvo::cipher::detail {

enum class DesPath { Automatic, Table, Scalar, Sse2, Avx2, Avx512 };

struct DesEngine {
    DesPath path = DesPath::Automatic;  // Automatic: the fastest the processor has
    unsigned threads = 0;               // 0: every thread of the shared pool
};

// True when this processor (and this build) can run the path; Automatic always can.
[[nodiscard]] bool IsDesPathAvailable(DesPath path);

// Blocks per bitsliced batch of the path (1 for the table rounds).
[[nodiscard]] std::size_t DesBatchBlocks(DesPath path);

// Blocks in each share of `count` blocks that the threads take one at a time (the last may
// be shorter), or `count` when the work stays on the calling thread.
[[nodiscard]] std::size_t DesThreadShareBlocks(std::size_t count, DesEngine engine);

// Transforms `count` adjacent blocks from `in` into `out`, which is either `in` itself or
// does not overlap it. Safe to call from several threads at once.
void DesTransformBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count,
                        const RoundKeys& roundKeys, DesEngine engine);

inline void DesTransformBlocks(std::uint8_t* blocks, std::size_t count, const RoundKeys& roundKeys,
                               DesEngine engine) {
    DesTransformBlocks(blocks, blocks, count, roundKeys, engine);
}

// DesTransformBuffer on a chosen engine.
void DesTransformBuffer(std::span<std::uint8_t> buffer, std::string_view password,
                        Direction direction, DesEngine engine);

}  // namespace ruvo::cipher::detail
