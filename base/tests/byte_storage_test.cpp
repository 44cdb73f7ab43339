#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <thread>
#include <vector>

#include "ruvo/bytes.h"

namespace ruvo {
namespace {

// Large buffers of the sizes a flow takes (pieces, a piece and a block, whole containers) and
// one past what a platform keeps for reuse, taken and freed again and again on several threads
// at once: each thread must always get storage of its own, of the size asked, that keeps what
// it writes.
TEST(ByteStorageTest, BuffersTakenAndFreedOnSeveralThreadsAreEachTheirOwn) {
    constexpr std::size_t kSizes[] = {std::size_t{1} << 20, (std::size_t{4} << 20) + 16,
                                      std::size_t{9} << 20, (std::size_t{64} << 20) + 16};
    constexpr int kThreads = 4;
    constexpr int kRounds = 6;
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &kSizes, &mismatches] {
            for (int round = 0; round < kRounds; ++round) {
                const std::size_t size = kSizes[(t + round) % std::size(kSizes)];
                const auto mark = static_cast<std::uint8_t>(16 * t + round);
                Bytes buffer(size);
                std::fill(buffer.begin(), buffer.end(), mark);
                std::this_thread::yield();
                // Every byte is the first one: each equals the byte after it.
                if (buffer.size() != size || buffer.front() != mark ||
                    std::memcmp(buffer.data(), buffer.data() + 1, size - 1) != 0) {
                    ++mismatches;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
}  // namespace ruvo
