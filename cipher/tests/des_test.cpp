/*
 * Tests the single-block DES pieces. These are how a password folds into a key, the round-key
 * schedule in both directions and the key bits it ignores, and DesTransformBuffer's
 * block-by-block, in-place transform. The transform is also checked on short tails, on passwords
 * whose fold cancels, and on several threads at once.
 */
#include "ruvo/cipher/des.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "random_bytes.h"

namespace ruvo::cipher {
namespace {

using testing::RandomBytes;

Bytes Transformed(Bytes block, const DesKey& key, Direction direction) {
    // Transforms one block with a schedule built for it alone, as the reference for whole buffers.
    DesTransformBlock(std::span<std::uint8_t, 8>(block.data(), 8), DesKeySchedule(key, direction));
    return block;
}

TEST(DesKeyFromPassword, FoldsBytesEightApartByExclusiveOr) {
    struct Case {
        std::string password;
        DesKey key;
    };
    // Password byte i is folded into key byte i mod 8 by exclusive or, so a repeated 8-byte half
    // cancels to zero.
    const Case cases[] = {
        {"", {}},
        {"abc", {'a', 'b', 'c', 0, 0, 0, 0, 0}},
        {"12345678", {'1', '2', '3', '4', '5', '6', '7', '8'}},
        {"123456789", {'1' ^ '9', '2', '3', '4', '5', '6', '7', '8'}},
        {"123456789A", {'1' ^ '9', '2' ^ 'A', '3', '4', '5', '6', '7', '8'}},
        {"abcdefghabcdefgh", {}},
        {"abcdefghabcdefghX", {'X', 0, 0, 0, 0, 0, 0, 0}},
        // Bytes of a two-byte character count one by one ("密" in GB18030 is C3 DC).
        {"\xC3\xDC", {0xC3, 0xDC, 0, 0, 0, 0, 0, 0}},
        // The fold stops at the first zero byte.
        {std::string("ab\0cd", 5), {'a', 'b', 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password);
        EXPECT_EQ(DesKeyFromPassword(c.password), c.key);
    }
}

TEST(DesKeySchedule, DecipherUsesTheEncipherKeysReversed) {
    const DesKey key = {0x13, 0x34, 0x57, 0x79, 0x9B, 0xBC, 0xDF, 0xF1};
    const auto encipher = DesKeySchedule(key, Direction::Encipher).keys;
    auto decipher = DesKeySchedule(key, Direction::Decipher).keys;
    std::reverse(decipher.begin(), decipher.end());
    EXPECT_EQ(encipher, decipher);
    for (const auto roundKey : encipher) {
        // Each round key fits in 48 bits.
        EXPECT_EQ(roundKey >> 48, 0u);
    }
}

TEST(DesKeySchedule, OnlyTheBitOfValue128IsIgnored) {
    const DesKey key = {0x13, 0x34, 0x57, 0x79, 0x9B, 0xBC, 0xDF, 0xF1};
    const auto reference = DesKeySchedule(key, Direction::Encipher).keys;
    for (std::size_t byte = 0; byte < key.size(); ++byte) {
        for (int bit = 0; bit < 8; ++bit) {
            DesKey changed = key;
            changed[byte] ^= static_cast<std::uint8_t>(1 << bit);
            const bool same = DesKeySchedule(changed, Direction::Encipher).keys == reference;
            // Only bit 7 of each byte, the value 128, leaves the schedule unchanged, so 56 of the
            // 64 key bits count.
            EXPECT_EQ(same, bit == 7) << "byte " << byte << " bit " << bit;
        }
    }
}

TEST(DesTransformBuffer, EnciphersEachWholeBlockOnItsOwn) {
    std::mt19937 random(7);
    const std::string password = "QWERTYUIOPASDFGHJKLZXCVBNM5927384610#";
    const DesKey key = DesKeyFromPassword(password);
    Bytes buffer = RandomBytes(8 * 5 + 5, random);
    // Equal plain blocks must give equal cipher blocks, because no block depends on another.
    std::copy_n(buffer.begin(), 8, buffer.begin() + 16);  // blocks 0 and 2 are equal
    const Bytes original = buffer;

    DesTransformBuffer(buffer, password, Direction::Encipher);
    for (std::size_t offset = 0; offset + 8 <= buffer.size(); offset += 8) {
        const Bytes block(original.begin() + offset, original.begin() + offset + 8);
        EXPECT_EQ(Bytes(buffer.begin() + offset, buffer.begin() + offset + 8),
                  Transformed(block, key, Direction::Encipher))
            << "block at " << offset;
    }
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + 8, buffer.begin() + 16));
    // The 45 bytes hold five whole blocks, and the last 5 bytes are left as they were.
    EXPECT_TRUE(std::equal(buffer.end() - 5, buffer.end(), original.end() - 5));

    DesTransformBuffer(buffer, password, Direction::Decipher);
    // Deciphering with the same password restores every byte.
    EXPECT_EQ(buffer, original);
}

TEST(DesTransformBuffer, LeavesBuffersShorterThanABlockAlone) {
    Bytes buffer = {1, 2, 3, 4, 5, 6, 7};
    // Neither an empty span nor a 7-byte buffer holds a whole block, so neither is changed.
    DesTransformBuffer(std::span(buffer).first(0), "x", Direction::Encipher);
    DesTransformBuffer(buffer, "x", Direction::Encipher);
    EXPECT_EQ(buffer, (Bytes{1, 2, 3, 4, 5, 6, 7}));
}

TEST(DesTransformBuffer, EmptyPasswordIsTheWeakZeroKey) {
    std::mt19937 random(11);
    const Bytes original = RandomBytes(64, random);
    Bytes enciphered = original;
    Bytes deciphered = original;
    Bytes repeatedHalves = original;
    DesTransformBuffer(enciphered, "", Direction::Encipher);
    // Enciphering and deciphering must agree here, and the password whose halves cancel in the
    // fold must give the same bytes.
    DesTransformBuffer(deciphered, "", Direction::Decipher);
    DesTransformBuffer(repeatedHalves, "abcdefghabcdefgh", Direction::Encipher);
    EXPECT_NE(enciphered, original);
    EXPECT_EQ(enciphered, deciphered);
    EXPECT_EQ(enciphered, repeatedHalves);
}

TEST(DesTransformBuffer, GivesTheSameResultsOnSeveralThreadsAtOnce) {
    constexpr int kThreads = 4;
    std::mt19937 random(13);
    // 64 KiB is 8192 blocks per buffer.
    const Bytes original = RandomBytes(64 * 1024, random);
    std::vector<std::string> passwords;
    std::vector<Bytes> expected;
    for (int i = 0; i < kThreads; ++i) {
        passwords.push_back("password " + std::to_string(i));
        expected.push_back(original);
        DesTransformBuffer(expected.back(), passwords.back(), Direction::Encipher);
    }
    std::vector<Bytes> results(kThreads, original);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            // Twenty encipher-decipher pairs per thread, all running at once, must leave the
            // buffer as it began before the final encipher.
            for (int repeat = 0; repeat < 20; ++repeat) {
                DesTransformBuffer(results[i], passwords[i], Direction::Encipher);
                DesTransformBuffer(results[i], passwords[i], Direction::Decipher);
            }
            DesTransformBuffer(results[i], passwords[i], Direction::Encipher);
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // Every thread's result must match the one computed on this thread alone.
    EXPECT_EQ(results, expected);
}

}  // namespace
}  // namespace ruvo::cipher
