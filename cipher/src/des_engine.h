#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "ruvo/cipher/des.h"

namespace ruvo::cipher::bitslice {
struct BatchPath;
}

// How DesTransformBuffer spreads its work: over one of several block transforms (the table
// rounds, or a bitsliced batch path of bitslice/path_table.h) and over the processor's cores.
// Internal to the cipher; tests and benchmarks pin a path by passing an engine to the
// overloads that take one.
namespace ruvo::cipher::detail {

// The transform that runs the blocks.
class DesPath {
public:
    enum class Kind { Automatic, TableRounds, Batch };

    // The fastest this processor has.
    [[nodiscard]] static constexpr DesPath Automatic() { return {Kind::Automatic, nullptr}; }
    [[nodiscard]] static constexpr DesPath TableRounds() { return {Kind::TableRounds, nullptr}; }
    [[nodiscard]] static constexpr DesPath Batch(const bitslice::BatchPath& row) {
        return {Kind::Batch, &row};
    }

    [[nodiscard]] constexpr Kind kind() const { return kind_; }
    // The row of a Batch path; null for the others.
    [[nodiscard]] constexpr const bitslice::BatchPath* batch() const { return batch_; }
    // "automatic", "table" or the row's name, for test and benchmark names.
    [[nodiscard]] std::string_view name() const;

private:
    constexpr DesPath(Kind kind, const bitslice::BatchPath* batch) : kind_(kind), batch_(batch) {}

    Kind kind_;
    const bitslice::BatchPath* batch_;
};

// Every path that can be pinned: the table rounds, then each batch path in order of preference.
[[nodiscard]] std::vector<DesPath> PinnableDesPaths();

struct DesEngine {
    DesPath path = DesPath::Automatic();
    unsigned threads = 0;  // 0: every thread of the shared pool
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
