#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "key_slices.h"

// The bitsliced batch paths, one row per instruction set. A batch is 64 slices of one vector
// each, so 64 blocks (512 bytes) per 64 bits of vector width. A batch function reads its blocks
// from `in` and writes them to `out`, which may be the same place (but must not overlap it
// otherwise).
//
// A new instruction set is its batch_<name>.cpp, built with the set's flags for the processors
// that have it (cipher/CMakeLists.txt), and its declaration and row here, under the same
// processors; the engine, the tests and the benchmarks take every row in turn.
namespace ruvo::cipher::bitslice {

using BatchFunction = void (*)(const std::uint8_t* in, std::uint8_t* out, std::size_t batches,
                               const KeySlices& keys);

// Each defined in its own batch_*.cpp, and only to be called where its row's check holds. The
// batch files leave this header out: its inline code must not be built with one set's flags
// and then shared with the rest of the program.
void TransformBatchesAvx512(const std::uint8_t* in, std::uint8_t* out, std::size_t batches,
                            const KeySlices& keys);
void TransformBatchesAvx2(const std::uint8_t* in, std::uint8_t* out, std::size_t batches,
                          const KeySlices& keys);
void TransformBatchesSse2(const std::uint8_t* in, std::uint8_t* out, std::size_t batches,
                          const KeySlices& keys);
void TransformBatchesScalar(const std::uint8_t* in, std::uint8_t* out, std::size_t batches,
                            const KeySlices& keys);

struct BatchPath {
    std::string_view name;
    bool (*processorHas)();  // whether this processor (and its system) can run the batch
    BatchFunction transform;
    std::size_t batchBlocks;
    GateSet gates;  // the S-box circuits the batch was built on, and its key slices take
};

// The build says which rows it compiled (cipher/CMakeLists.txt); it must agree with the compiler.
#if !defined(RUVO_DES_X86_PATHS)
#error "RUVO_DES_X86_PATHS comes from cipher/CMakeLists.txt"
#elif RUVO_DES_X86_PATHS != (defined(__x86_64__) ? 1 : 0)
#error "cipher/CMakeLists.txt and the compiler disagree on whether this is x86-64"
#endif

// In order of preference: the engine runs the first row this processor has. The widths are
// those of each set's vectors; only AVX-512 has three-input gates (vpternlog). The last row
// runs everywhere.
inline constexpr BatchPath kBatchPaths[] = {
#if RUVO_DES_X86_PATHS
    {"avx512", [] { return __builtin_cpu_supports("avx512f") != 0; }, TransformBatchesAvx512, 512,
     GateSet::Ternary},
    {"avx2", [] { return __builtin_cpu_supports("avx2") != 0; }, TransformBatchesAvx2, 256,
     GateSet::Binary},
    // Part of the x86-64 baseline.
    {"sse2", [] { return true; }, TransformBatchesSse2, 128, GateSet::Binary},
#endif
    {"scalar", [] { return true; }, TransformBatchesScalar, 64, GateSet::Binary},
};
static_assert(std::end(kBatchPaths)[-1].processorHas(), "the last path must run everywhere");

// The widest batch of all, for a buffer that holds one batch of any path.
inline constexpr std::size_t kMaxBatchBlocks =
    std::ranges::max(kBatchPaths, {}, &BatchPath::batchBlocks).batchBlocks;

}  // namespace ruvo::cipher::bitslice
