// Checks our DES against OpenSSL's on random keys, blocks and passwords: the two agree once
// each key byte's bits are reversed, which is the whole of our key-bit convention.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "openssl_des_ecb.h"
#include "random_bytes.h"
#include "ruvo/cipher/container.h"
#include "ruvo/cipher/des.h"

namespace ruvo::cipher {
namespace {

using testing::OpenSslDesEcb;
using testing::RandomBytes;
using testing::ReverseKeyBits;

// Draws uniformly from the closed range [low, high]; every caller keeps high at or below 0xFF, so
// the narrowing cast never changes the drawn value.
std::uint8_t RandomIn(std::mt19937& random, int low, int high) {
    return static_cast<std::uint8_t>(std::uniform_int_distribution<int>(low, high)(random));
}

// A valid GB18030 byte string of ASCII, two-byte and four-byte characters, no zero bytes.
std::string RandomGb18030Password(std::mt19937& random) {
    std::string password;
    // Zero characters can be drawn, so the empty password is among the cases.
    const int characters = std::uniform_int_distribution<int>(0, 24)(random);
    for (int i = 0; i < characters; ++i) {
        // Each character is one byte (case 0), two bytes (case 1) or four bytes (default), with
        // equal odds.
        switch (random() % 3) {
            case 0:
                password += static_cast<char>(RandomIn(random, 0x01, 0x7F));
                break;
            case 1: {
                password += static_cast<char>(RandomIn(random, 0x81, 0xFE));
                std::uint8_t trail = RandomIn(random, 0x40, 0xFD);
                // The trail is drawn from 0x40..0xFD and values from 0x7F up move up by one,
                // giving 0x40..0x7E and 0x80..0xFE: a draw of 0x7F becomes 0x80, and 0xFD becomes
                // 0xFE.
                password += static_cast<char>(trail >= 0x7F ? trail + 1 : trail);  // skip 7F
                break;
            }
            default:
                password += static_cast<char>(RandomIn(random, 0x81, 0xFE));
                password += static_cast<char>(RandomIn(random, 0x30, 0x39));
                password += static_cast<char>(RandomIn(random, 0x81, 0xFE));
                password += static_cast<char>(RandomIn(random, 0x30, 0x39));
                break;
        }
    }
    return password;
}

TEST(OpenSslDifferential, BlockTransformMatchesOnRandomKeys) {
    // A fixed seed makes a failing trial repeat on every run.
    std::mt19937 random(2024);
    for (int trial = 0; trial < 2000; ++trial) {
        DesKey key;
        const Bytes keyBytes = RandomBytes(8, random);
        std::copy(keyBytes.begin(), keyBytes.end(), key.begin());
        const Bytes block = RandomBytes(8, random);
        for (const auto direction : {Direction::Encipher, Direction::Decipher}) {
            Bytes ours = block;
            DesTransformBlock(std::span<std::uint8_t, 8>(ours.data(), 8),
                              DesKeySchedule(key, direction));
            Bytes theirs = block;
            // OpenSSL gets the same key with each byte's bits reversed, and must give the same
            // block in both directions.
            ASSERT_TRUE(OpenSslDesEcb(theirs, ReverseKeyBits(key), direction));
            ASSERT_EQ(ours, theirs) << "trial " << trial;
        }
    }
}

TEST(OpenSslDifferential, BufferTransformMatchesOnRandomGb18030Passwords) {
    std::mt19937 random(18030);
    for (int trial = 0; trial < 300; ++trial) {
        const std::string password = RandomGb18030Password(random);
        const DesKey openSslKey = ReverseKeyBits(DesKeyFromPassword(password));
        // The buffer is 8 to 320 bytes long and always a whole number of 8-byte blocks.
        const Bytes buffer = RandomBytes(8 * (1 + random() % 40), random);
        for (const auto direction : {Direction::Encipher, Direction::Decipher}) {
            Bytes ours = buffer;
            DesTransformBuffer(ours, password, direction);
            Bytes theirs = buffer;
            ASSERT_TRUE(OpenSslDesEcb(theirs, openSslKey, direction));
            ASSERT_EQ(ours, theirs) << "trial " << trial;
        }
    }
}

TEST(OpenSslDifferential, OpenSslDeciphersEncryptDataToThePlainContainer) {
    std::mt19937 random(7);
    for (int trial = 0; trial < 200; ++trial) {
        const std::string password = RandomGb18030Password(random);
        const Bytes data = RandomBytes(1 + random() % 300, random);
        // EncryptData returns empty on failure, which the next assertion rejects.
        Bytes container = EncryptData(data, password);
        ASSERT_FALSE(container.empty());
        ASSERT_TRUE(OpenSslDesEcb(container, ReverseKeyBits(DesKeyFromPassword(password)),
                                  Direction::Decipher));

        // The container deciphers to a 4-byte little-endian data length, the data, and zeros up to
        // the container's size. For 300 bytes, 300 is 0x12C, so it starts 2C 01 00 00.
        // Zero-filling the expected buffer makes any padding that is not zero fail.
        Bytes expected(container.size(), 0);
        for (int i = 0; i < 4; ++i) {
            expected[i] = static_cast<std::uint8_t>(data.size() >> (8 * i));
        }
        std::copy(data.begin(), data.end(), expected.begin() + 4);
        ASSERT_EQ(container, expected) << "trial " << trial;
    }
}

}  // namespace
}  // namespace ruvo::cipher
