/*
 * Tests the whole-buffer container functions. These are ContainerSize's rounding of a 4-byte
 * length header plus data up to whole 8-byte blocks, EncryptData and DecryptData against known
 * answers and round trips, and the inputs they refuse by returning an empty buffer. Several tests
 * build a container by hand, writing the little-endian length header and enciphering with
 * DesTransformBuffer. This shows that a container is the block-by-block DES transform of header,
 * data and padding.
 */
#include "ruvo/cipher/container.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>

#include "codec_pieces.h"
#include "random_bytes.h"
#include "ruvo/cipher/des.h"
#include "vec_file.h"

namespace ruvo::cipher {
namespace {

using testing::DecodeInPieces;
using testing::EncodeInPieces;
using testing::RandomBytes;
using testing::ReadVecFile;

constexpr std::string_view kPassword = "QWERTYUIOPASDFGHJKLZXCVBNM5927384610#";

TEST(ContainerKnownAnswers, EveryVectorEncryptsAndDecrypts) {
    const auto records = ReadVecFile(RUVO_CIPHER_TEST_DATA "/container.vec");
    ASSERT_FALSE(records.empty());
    for (const auto& record : records) {
        SCOPED_TRACE(record.where);
        // Each record holds the password, the data and the container, in that order.
        ASSERT_EQ(record.fields.size(), 3u);
        const std::string_view password = AsText(record.fields[0]);
        EXPECT_EQ(EncryptData(record.fields[1], password), record.fields[2]);
        EXPECT_EQ(DecryptData(record.fields[2], password), record.fields[1]);
        // The same a byte at a time through the streaming codec.
        const std::vector<std::size_t> bytes(record.fields[2].size(), 1);
        EXPECT_EQ(EncodeInPieces(record.fields[1], password, bytes), record.fields[2]);
        EXPECT_EQ(DecodeInPieces(record.fields[2], password, bytes).data, record.fields[1]);
    }
}

// The size is the data length plus the header, rounded up to 8: a length of 13 gives 17, which
// rounds to 24.
TEST(ContainerSize, RoundsHeaderAndDataUpToWholeBlocks) {
    // The longest data length whose container stays below 2^31; that container is 2,147,483,640
    // bytes.
    constexpr std::int64_t kLongest = 2'147'483'636;
    const struct {
        std::int64_t dataLength;
        std::optional<std::int64_t> size;
    } cases[] = {
        {1, 8},
        {4, 8},
        {5, 16},
        {12, 16},
        {13, 24},
        {20, 24},
        {21, 32},
        {kLongest - 7, kLongest + 4},
        {kLongest, kLongest + 4},
        {kLongest + 1, std::nullopt},
        {kMaxContainerSize, std::nullopt},
        {std::numeric_limits<std::int64_t>::max(), std::nullopt},
        {0, std::nullopt},
        {-1, std::nullopt},
        {std::numeric_limits<std::int64_t>::min(), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ContainerSize(c.dataLength), c.size) << "data length " << c.dataLength;
    }
    // (length + 4 + 7) / 8 * 8 rounds up, so a length of 5 gives 16.
    for (std::int64_t length = 1; length <= 100; ++length) {
        EXPECT_EQ(ContainerSize(length), (length + 11) / 8 * 8) << "data length " << length;
    }
}

TEST(EncryptData, RefusesEmptyData) {
    // An empty output is how refusal shows, so empty data has no container.
    EXPECT_TRUE(EncryptData({}, kPassword).empty());
}

TEST(DecryptData, RoundTripsEveryShortLengthAndLargeBuffers) {
    std::vector<std::size_t> lengths;
    for (std::size_t length = 1; length <= 130; ++length) {
        lengths.push_back(length);
    }
    lengths.insert(lengths.end(), {1 << 20, (1 << 20) + 3, 3 * (1 << 20) + 11});
    for (const std::size_t length : lengths) {
        SCOPED_TRACE(length);
        const Bytes data = RandomBytes(length, static_cast<std::uint32_t>(length));
        const Bytes container = EncryptData(data, kPassword);
        // Every container must have the size that ContainerSize predicts.
        ASSERT_EQ(static_cast<std::int64_t>(container.size()),
                  ContainerSize(static_cast<std::int64_t>(length)));
        EXPECT_EQ(DecryptData(container, kPassword), data);
    }
}

TEST(DecryptData, RefusesWhatIsNotAContainerOfThatLength) {
    const Bytes five = EncryptData(Bytes(5, 0x41), kPassword);
    Bytes lengthened = five;
    // Appending five's second block makes 24 bytes, too many for a stored length of 5.
    lengthened.insert(lengthened.end(), five.begin() + 8, five.end());
    const Bytes big = EncryptData(Bytes(100, 0x42), kPassword);
    // The 104-byte container cut to 96 bytes no longer fits its stored length of 100.
    const Bytes shortened(big.begin(), big.end() - 8);
    const struct {
        const char* what;
        Bytes input;
    } cases[] = {
        {"empty", {}},
        {"7 bytes", Bytes(five.begin(), five.begin() + 7)},
        {"9 bytes", Bytes(five.begin(), five.begin() + 9)},
        {"lengthened by a block", lengthened},
        {"shortened by a block", shortened},
        {"one block of a two-block container", Bytes(five.begin(), five.begin() + 8)},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(DecryptData(c.input, kPassword).empty()) << c.what;
    }
    EXPECT_TRUE(DecryptData(big, "wrong password").empty());
}

TEST(DecryptData, AcceptsExactlyTheLengthsOfItsContainerSize) {
    // A 24-byte container holds 13 to 20 data bytes; any other stored length is refused.
    const struct {
        std::int32_t storedLength;
        bool accepted;
    } cases[] = {
        {std::numeric_limits<std::int32_t>::min(), false},
        {-1, false},
        {0, false},
        {12, false},
        {13, true},
        {20, true},
        {21, false},
        {std::numeric_limits<std::int32_t>::max(), false},
    };
    for (const auto& c : cases) {
        Bytes plain = RandomBytes(24, 17u);
        for (int i = 0; i < 4; ++i) {
            // Writes the stored length into the first four bytes, lowest byte first.
            plain[i] =
                static_cast<std::uint8_t>(static_cast<std::uint32_t>(c.storedLength) >> (8 * i));
        }
        // Enciphering the hand-made plain form in place yields a container with that stored
        // length.
        DesTransformBuffer(plain, kPassword, Direction::Encipher);
        // An accepted length returns that many bytes, and a refusal returns none.
        EXPECT_EQ(DecryptData(plain, kPassword).size(),
                  c.accepted ? std::size_t(c.storedLength) : 0u)
            << "stored length " << c.storedLength;
    }
}

TEST(ContainerData, OverLongInputIsRefusedBeforeItIsRead) {
    // The views claim more bytes than exist; the refusal must come from the length alone.
    const std::uint8_t byte = 0;
    // 2,147,483,637 is the shortest data the encoder refuses and 2^31 the smallest size the
    // decoder refuses, so neither call may touch anything past the one real byte.
    EXPECT_TRUE(EncryptData(ByteView(&byte, 2'147'483'637), kPassword).empty());
    EXPECT_TRUE(DecryptData(ByteView(&byte, std::size_t{1} << 31), kPassword).empty());
}

TEST(DecryptData, IgnoresThePaddingBytes) {
    // A header of 5, 0, 0, 0 stores length 5, and the seven bytes after the data are padding.
    Bytes plain = {5, 0, 0, 0, 'h', 'e', 'l', 'l', 'o', 1, 2, 3, 4, 5, 6, 7};
    DesTransformBuffer(plain, kPassword, Direction::Encipher);
    const Bytes hello = {'h', 'e', 'l', 'l', 'o'};
    EXPECT_EQ(DecryptData(plain, kPassword), hello);
}

TEST(DecryptData, DamageAfterTheFirstBlockSpoilsOnlyItsOwnBlock) {
    const Bytes data = RandomBytes(60, 3);  // a 64-byte container
    Bytes container = EncryptData(data, kPassword);
    // Flips a bit in container byte 26, which lies inside block 3.
    container[8 * 3 + 2] ^= 0x10;
    const Bytes result = DecryptData(container, kPassword);
    ASSERT_EQ(result.size(), data.size());
    // Container block 3 holds data bytes 20 to 27.
    EXPECT_TRUE(std::equal(data.begin(), data.begin() + 20, result.begin()));
    EXPECT_FALSE(std::equal(data.begin() + 20, data.begin() + 28, result.begin() + 20));
    EXPECT_TRUE(std::equal(data.begin() + 28, data.end(), result.begin() + 28));
}

TEST(EncryptData, IsDeterministicAndBlockwise) {
    // Plain form: header, then data bytes 4 to 11 and 12 to 19 form blocks 1 and 2.
    Bytes data = RandomBytes(30, 5);
    // Copying data bytes 4 to 11 onto bytes 12 to 19 makes plain blocks 1 and 2 equal.
    std::copy_n(data.begin() + 4, 8, data.begin() + 12);
    const Bytes first = EncryptData(data, kPassword);
    EXPECT_EQ(EncryptData(data, kPassword), first);
    // The transform has no chaining between blocks, so equal plain blocks give equal container
    // bytes 8 to 15 and 16 to 23.
    EXPECT_TRUE(std::equal(first.begin() + 8, first.begin() + 16, first.begin() + 16));
}

TEST(EncryptData, BitOf128InAPasswordByteHasNoEffect) {
    const Bytes data = RandomBytes(40, 9);
    const struct {
        std::string_view password;
        std::string_view sameKey;
    } cases[] = {
        {"abc",
         "\xE1"
         "bc"},
        {"password", "p\xE1ss\xF7\xEF\xF2\xE4"},
        {"\xC3\xDC\xC2\xEB", "\x43\x5C\x42\x6B"},  // "密码" in GB18030 and its low halves
        {"123456789", "12345678\xB9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password);
        // Passwords that differ only in bit 128 of some bytes fold into keys that differ only in
        // the bits DesKeySchedule ignores.
        EXPECT_EQ(EncryptData(data, c.password), EncryptData(data, c.sameKey));
        EXPECT_NE(EncryptData(data, c.password), EncryptData(data, "other"));
    }
    // The bit of value 1 does count.
    EXPECT_NE(EncryptData(data, "abc"), EncryptData(data, "`bc"));
}

}  // namespace
}  // namespace ruvo::cipher
