#include "des_engine.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "bitslice/key_slices.h"
#include "bitslice/path_table.h"
#include "des_table.h"
#include "worker_pool.h"

namespace ruvo::cipher::detail {

using bitslice::BatchPath;

namespace {

// Below this many blocks a thread's share would cost more to hand over than to transform.
constexpr std::size_t kMinShareBlocks = 16384;  // 128 KiB

// A large buffer is cut into a few shares per thread, so that a thread held up by the rest of
// the machine leaves its later shares to the others.
constexpr std::size_t kSharesPerThread = 4;

// Where a padded batch overtakes the table rounds (about 33 ns a block on the machine this
// was measured on, against about 1.5 us for a batch on any of the paths): for a tail after
// whole batches, and for a buffer that has none, which also pays for spreading the key.
constexpr std::size_t kMinPaddedTail = 48;
constexpr std::size_t kMinPaddedBuffer = 96;

// The first row this processor has (the last row runs everywhere).
const BatchPath& Fastest() {
    static const BatchPath& fastest = *std::ranges::find_if(
        bitslice::kBatchPaths, [](const BatchPath& row) { return row.processorHas(); });
    return fastest;
}

// The batch path to run, or null for the table rounds: the fastest one for Automatic, and for
// a path this processor lacks.
const BatchPath* Resolve(DesPath path) {
    if (path.kind() == DesPath::Kind::TableRounds) {
        return nullptr;
    }
    if (path.kind() == DesPath::Kind::Batch && path.batch()->processorHas()) {
        return path.batch();
    }
    return &Fastest();
}

// How a run of blocks on one thread is transformed: whole batches on the bitsliced path, then
// a tail that is either padded to one more batch or left to the table rounds (all of it on the
// table rounds when there is no bitsliced path).
struct OneThreadPlan {
    std::size_t batches = 0;
    std::size_t tail = 0;
    bool paddedTail = false;

    [[nodiscard]] bool needsSlices() const { return batches > 0 || paddedTail; }
    [[nodiscard]] bool needsTable() const { return tail > 0 && !paddedTail; }
};

OneThreadPlan PlanFor(std::size_t count, const BatchPath* path) {
    if (!path) {
        return {0, count, false};
    }
    const std::size_t batches = count / path->batchBlocks;
    const std::size_t tail = count % path->batchBlocks;
    // A short tail, or a short buffer, goes to the table rounds, which are faster there.
    const bool padded = tail >= (batches > 0 ? kMinPaddedTail : kMinPaddedBuffer);
    return {batches, tail, padded};
}

// The keys in the forms the plans of a call need, built on the calling thread before any
// block is transformed: the threads that share the work then only read them.
class Keys {
public:
    Keys(const RoundKeys& roundKeys, bitslice::GateSet gates)
        : roundKeys_(roundKeys), gates_(gates) {}

    void PrepareFor(const OneThreadPlan& plan) {
        if (plan.needsTable() && !table_) {
            table_ = PrepareTableRoundKeys(roundKeys_);
        }
        if (plan.needsSlices() && !slices_) {
            slices_ = bitslice::MakeKeySlices(roundKeys_, gates_);
        }
    }

    [[nodiscard]] const TableRoundKeys& Table() const { return *table_; }
    [[nodiscard]] const bitslice::KeySlices& Slices() const { return *slices_; }

private:
    const RoundKeys& roundKeys_;
    bitslice::GateSet gates_;
    std::optional<TableRoundKeys> table_;
    std::optional<bitslice::KeySlices> slices_;
};

// `path` is null for the table rounds, which work in place: their blocks are copied to `out`
// first. `plan` is PlanFor(count, path), and the keys are prepared for it.
void TransformOnOneThread(const std::uint8_t* in, std::uint8_t* out, std::size_t count,
                          const BatchPath* path, const OneThreadPlan& plan, const Keys& keys) {
    const auto onTableRounds = [&](std::size_t first, std::size_t blocks) {
        if (in != out) {
            std::memcpy(out + 8 * first, in + 8 * first, 8 * blocks);
        }
        DesTableTransformBlocks(out + 8 * first, blocks, keys.Table());
    };
    if (plan.batches > 0) {
        path->transform(in, out, plan.batches, keys.Slices());
    }
    if (plan.tail == 0) {
        return;
    }
    const std::size_t done = count - plan.tail;
    if (!plan.paddedTail) {
        onTableRounds(done, plan.tail);
        return;
    }
    alignas(64) std::uint8_t padded[8 * bitslice::kMaxBatchBlocks];
    std::memcpy(padded, in + 8 * done, 8 * plan.tail);
    std::memset(padded + 8 * plan.tail, 0, 8 * (path->batchBlocks - plan.tail));
    path->transform(padded, padded, 1, keys.Slices());
    std::memcpy(out + 8 * done, padded, 8 * plan.tail);
}

unsigned Threads(DesEngine engine) {
    return engine.threads == 0 ? WorkerPool::SharedConcurrency() : engine.threads;
}

}  // namespace

std::string_view DesPath::name() const {
    if (kind_ == Kind::Batch) {
        return batch_->name;
    }
    return kind_ == Kind::TableRounds ? "table" : "automatic";
}

std::vector<DesPath> PinnableDesPaths() {
    std::vector<DesPath> paths = {DesPath::TableRounds()};
    for (const BatchPath& row : bitslice::kBatchPaths) {
        paths.push_back(DesPath::Batch(row));
    }
    return paths;
}

bool IsDesPathAvailable(DesPath path) {
    return path.kind() != DesPath::Kind::Batch || path.batch()->processorHas();
}

std::size_t DesBatchBlocks(DesPath path) {
    const BatchPath* resolved = Resolve(path);
    return resolved == nullptr ? 1 : resolved->batchBlocks;
}

std::size_t DesThreadShareBlocks(std::size_t count, DesEngine engine) {
    const std::size_t threads = Threads(engine);
    const std::size_t parts = std::min(threads * kSharesPerThread, count / kMinShareBlocks);
    if (threads <= 1 || parts <= 1) {
        return count;
    }
    // Whole batches in every share but the last, so only the last has a tail.
    const std::size_t batch = DesBatchBlocks(engine.path);
    const std::size_t share = (count + parts - 1) / parts;
    return (share + batch - 1) / batch * batch;
}

void DesTransformBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count,
                        const RoundKeys& roundKeys, DesEngine engine) {
    const BatchPath* path = Resolve(engine.path);
    Keys keys(roundKeys, path ? path->gates : bitslice::GateSet::Binary);
    const std::size_t share = DesThreadShareBlocks(count, engine);
    if (share >= count) {
        const OneThreadPlan plan = PlanFor(count, path);
        keys.PrepareFor(plan);
        TransformOnOneThread(in, out, count, path, plan, keys);
        return;
    }
    // Every share but the last has the same plan.
    const std::size_t parts = (count + share - 1) / share;
    const std::size_t lastShare = count - (parts - 1) * share;
    const OneThreadPlan sharePlan = PlanFor(share, path);
    const OneThreadPlan lastPlan = PlanFor(lastShare, path);
    keys.PrepareFor(sharePlan);
    keys.PrepareFor(lastPlan);
    WorkerPool::Shared().Run(parts, Threads(engine), [&](std::size_t part) {
        const std::size_t first = part * share;
        const bool last = part + 1 == parts;
        TransformOnOneThread(in + 8 * first, out + 8 * first, last ? lastShare : share, path,
                             last ? lastPlan : sharePlan, keys);
    });
}

void DesTransformBuffer(std::span<std::uint8_t> buffer, std::string_view password,
                        Direction direction, DesEngine engine) {
    DesTransformBlocks(buffer.data(), buffer.size() / 8,
                       DesKeySchedule(DesKeyFromPassword(password), direction), engine);
}

}  // namespace ruvo::cipher::detail
