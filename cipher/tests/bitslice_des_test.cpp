// Every way of transforming a buffer (the table rounds, the bitsliced batches on each
// instruction set, one thread or several) must give the same bytes as the table design and as
// OpenSSL's DES-ECB.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "des_engine.h"
#include "random_bytes.h"
#include "ruvo/cipher/des.h"
#include "vec_file.h"

namespace ruvo::cipher {
namespace detail {

// Names a path in the messages of the parameterised tests.
void PrintTo(DesPath path, std::ostream* os) {
    *os << path.name();
}

}  // namespace detail
namespace {

using detail::DesEngine;
using detail::DesPath;
using testing::RandomBytes;
using testing::ReadVecFile;

// Every path the engine can pin, and the automatic choice.
std::vector<DesPath> EveryPath() {
    std::vector<DesPath> paths = detail::PinnableDesPaths();
    paths.push_back(DesPath::Automatic());
    return paths;
}

DesKey RandomKey(std::mt19937& random) {
    DesKey key;
    for (auto& byte : key) {
        byte = static_cast<std::uint8_t>(random());
    }
    return key;
}

Bytes Transformed(Bytes data, const DesKey& key, Direction direction, DesEngine engine) {
    detail::DesTransformBlocks(data.data(), data.size() / 8, DesKeySchedule(key, direction),
                               engine);
    return data;
}

// The same, read from `data` and written into a buffer of its own.
Bytes TransformedInto(const Bytes& data, const DesKey& key, Direction direction, DesEngine engine) {
    Bytes out(data.size());
    detail::DesTransformBlocks(data.data(), out.data(), data.size() / 8,
                               DesKeySchedule(key, direction), engine);
    return out;
}

// Block counts where batches, padded tails and threads' shares begin and end, one block
// either side, plus a few at random.
std::vector<std::size_t> InterestingBlockCounts(DesPath path, std::mt19937& random) {
    const std::size_t batch = detail::DesBatchBlocks(path);
    // Short buffers and short tails go to the table rounds: around where that stops.
    std::set<std::size_t> counts = {0, 1, 2, 7, 8, 9, 47, 48, 49, 63, 64, 65, 95, 96, 97};
    for (const std::size_t k : {std::size_t{1}, std::size_t{2}, std::size_t{3}}) {
        for (const std::size_t around : {k * batch - 1, k * batch, k * batch + 1}) {
            counts.insert(around);
        }
        counts.insert(k * batch + 47);
        counts.insert(k * batch + 48);
    }
    // Around the smallest buffer that is split, and buffers cut into two, three and eight
    // shares of s blocks, with the last share one block short, exact, or one block over.
    for (std::size_t count = 2 * 16384 - 2; count <= 2 * 16384 + 2; ++count) {
        counts.insert(count);
    }
    for (const std::size_t shares : {2, 3, 8}) {
        const std::size_t count = shares * (16384 + batch);
        const std::size_t s = detail::DesThreadShareBlocks(count, {path, 2});
        EXPECT_EQ(count % s, 0u) << count << " blocks";
        counts.insert({count - 1, count, count + 1, count - s + 1});
    }
    for (int i = 0; i < 4; ++i) {
        counts.insert(random() % (4 * batch));
    }
    return {counts.begin(), counts.end()};
}

class DesPathTest : public ::testing::TestWithParam<DesPath> {
protected:
    void SetUp() override {
        if (!detail::IsDesPathAvailable(GetParam())) {
            GTEST_SKIP() << "this processor lacks the instruction set";
        }
    }
};

// The table rounds are the reference: the known-answer vectors below and OpenSSL
// (openssl_differential_test.cpp) check them block by block.
TEST_P(DesPathTest, MatchesTableRoundsOnEveryBoundary) {
    std::mt19937 random(
        static_cast<std::uint32_t>(std::hash<std::string_view>{}(GetParam().name())));
    for (const std::size_t blocks : InterestingBlockCounts(GetParam(), random)) {
        SCOPED_TRACE("blocks " + std::to_string(blocks));
        const DesKey key = RandomKey(random);
        const Direction direction = random() % 2 ? Direction::Encipher : Direction::Decipher;
        const Bytes data = RandomBytes(8 * blocks, random);
        const Bytes expected = Transformed(data, key, direction, {DesPath::TableRounds(), 1});
        for (const unsigned threads : {1u, 2u}) {
            SCOPED_TRACE("threads " + std::to_string(threads));
            ASSERT_EQ(Transformed(data, key, direction, {GetParam(), threads}), expected);
            ASSERT_EQ(TransformedInto(data, key, direction, {GetParam(), threads}), expected);
        }
    }
}

// Each vector fills whole batches of the path and a padded tail, so every block goes through
// the path's own transform rather than the table rounds that short buffers take.
TEST_P(DesPathTest, EveryKnownAnswerVectorEnciphersAndDeciphers) {
    const auto records = ReadVecFile(RUVO_CIPHER_TEST_DATA "/des.vec");
    ASSERT_FALSE(records.empty());
    const std::size_t copies = 2 * detail::DesBatchBlocks(GetParam()) + 51;
    const auto repeated = [copies](const Bytes& block) {
        Bytes buffer;
        for (std::size_t i = 0; i < copies; ++i) {
            buffer.insert(buffer.end(), block.begin(), block.end());
        }
        return buffer;
    };
    for (const auto& record : records) {
        SCOPED_TRACE(record.where);
        ASSERT_EQ(record.fields.size(), 3u);
        ASSERT_EQ(record.fields[0].size(), 8u);
        ASSERT_EQ(record.fields[1].size(), 8u);
        DesKey key;
        std::copy_n(record.fields[0].begin(), key.size(), key.begin());
        const Bytes plain = repeated(record.fields[1]);
        const Bytes enciphered = repeated(record.fields[2]);
        const DesEngine engine{GetParam(), 1};
        EXPECT_EQ(TransformedInto(plain, key, Direction::Encipher, engine), enciphered);
        EXPECT_EQ(Transformed(enciphered, key, Direction::Decipher, engine), plain);
    }
}

TEST_P(DesPathTest, DecipheringUndoesEnciphering) {
    std::mt19937 random(99);
    const DesKey key = RandomKey(random);
    const Bytes data = RandomBytes(8 * (3 * detail::DesBatchBlocks(GetParam()) + 5), random);
    const DesEngine engine{GetParam(), 0};
    const Bytes enciphered = Transformed(data, key, Direction::Encipher, engine);
    EXPECT_NE(enciphered, data);
    EXPECT_EQ(Transformed(enciphered, key, Direction::Decipher, engine), data);
}

INSTANTIATE_TEST_SUITE_P(AllPaths, DesPathTest, ::testing::ValuesIn(EveryPath()),
                         [](const auto& param) { return std::string(param.param.name()); });

TEST(DesTransformBuffer, LeavesTrailingBytesAloneOnEveryPath) {
    std::mt19937 random(5);
    const Bytes data = RandomBytes(8 * 700 + 5, random);
    Bytes expected = data;
    detail::DesTransformBlocks(expected.data(), 700,
                               DesKeySchedule(DesKeyFromPassword("pw"), Direction::Encipher),
                               {DesPath::TableRounds(), 1});
    for (const DesPath path : EveryPath()) {
        if (!detail::IsDesPathAvailable(path)) {
            continue;
        }
        SCOPED_TRACE(path.name());
        Bytes buffer = data;
        detail::DesTransformBuffer(buffer, "pw", Direction::Encipher, {path, 0});
        EXPECT_EQ(buffer, expected);
    }
}

// Several callers at once, each splitting its buffer over the shared pool: run under
// ThreadSanitizer by the tsan preset.
std::string Password(int caller) {
    return "caller " + std::to_string(caller);
}

TEST(DesThreads, ConcurrentCallersShareThePool) {
    constexpr int kCallers = 4;
    constexpr std::size_t kBlocks = 3 * 16384 + 77;
    std::vector<Bytes> inputs;
    std::vector<Bytes> expected;
    for (int c = 0; c < kCallers; ++c) {
        inputs.push_back(RandomBytes(8 * kBlocks, static_cast<std::uint32_t>(c)));
        Bytes e = inputs.back();
        detail::DesTransformBlocks(
            e.data(), kBlocks, DesKeySchedule(DesKeyFromPassword(Password(c)), Direction::Encipher),
            {DesPath::TableRounds(), 1});
        expected.push_back(std::move(e));
    }
    std::vector<int> mismatches(kCallers);
    std::vector<std::thread> callers;
    for (int c = 0; c < kCallers; ++c) {
        callers.emplace_back([&, c] {
            for (int repeat = 0; repeat < 3; ++repeat) {
                Bytes buffer = inputs[c];
                DesTransformBuffer(buffer, Password(c), Direction::Encipher);
                mismatches[c] += buffer != expected[c];
            }
        });
    }
    for (auto& caller : callers) {
        caller.join();
    }
    EXPECT_EQ(mismatches, std::vector<int>(kCallers, 0));
}

}  // namespace
}  // namespace ruvo::cipher
