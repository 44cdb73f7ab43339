/*
 * Checks the streaming ContainerEncoder and ContainerDecoder against the whole-buffer EncryptData.
 * Every way of cutting the input must give the same bytes. Sizes, passwords and output buffers
 * that the format rejects must be refused with the matching ContainerFault, often before any byte
 * is read or written.
 */
#include "ruvo/cipher/container_codec.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "codec_pieces.h"
#include "random_bytes.h"
#include "ruvo/cipher/container.h"

namespace ruvo::cipher {
namespace {

using testing::DecodeInPieces;
using testing::EncodeInPieces;
using testing::RandomBytes;

constexpr std::string_view kPassword = "QWERTYUIOPASDFGHJKLZXCVBNM5927384610#";

// Cuts `size` bytes into pieces: one byte at a time, whole blocks, and at random points (which
// cut the header and the blocks around it).
std::vector<std::vector<std::size_t>> Cuttings(std::size_t size, std::mt19937& random) {
    // The cuttings are: the whole buffer, one byte at a time, 24-byte pieces with a short last one
    // (50 bytes give {24, 24, 2}), and three random cuttings of 1 to 21 bytes each.
    std::vector<std::vector<std::size_t>> cuttings = {{size}, std::vector<std::size_t>(size, 1)};
    cuttings.push_back({});
    for (std::size_t done = 0; done < size; done += 24) {
        cuttings.back().push_back(std::min<std::size_t>(24, size - done));
    }
    for (int i = 0; i < 3; ++i) {
        std::vector<std::size_t> pieces;
        for (std::size_t done = 0; done < size;) {
            const std::size_t piece = std::min<std::size_t>(1 + random() % 21, size - done);
            pieces.push_back(piece);
            done += piece;
        }
        cuttings.push_back(pieces);
    }
    return cuttings;
}

TEST(ContainerCodec, PiecesCutAnywhereGiveTheWholeBufferBytes) {
    std::mt19937 random(11);
    // Lengths 4 and 5, 12 and 13, and 20 and 21 sit either side of a step in container size (8 to
    // 16, 16 to 24, 24 to 32).
    for (const std::size_t length : {1, 3, 4, 5, 11, 12, 13, 20, 21, 100, 4099}) {
        SCOPED_TRACE("data length " + std::to_string(length));
        const Bytes data = RandomBytes(length, random);
        const Bytes container = EncryptData(data, kPassword);
        for (const auto& pieces : Cuttings(length, random)) {
            EXPECT_EQ(EncodeInPieces(data, kPassword, pieces), container);
        }
        for (const auto& pieces : Cuttings(container.size(), random)) {
            const auto decoded = DecodeInPieces(container, kPassword, pieces);
            EXPECT_EQ(decoded.fault, ContainerFault::None);
            EXPECT_EQ(decoded.data, data);
        }
    }
}

TEST(ContainerDecoder, SizesThatNoContainerHasAreRefusedBeforeAnyByte) {
    const struct {
        std::uint64_t size;
        ContainerFault fault;
    } cases[] = {
        {1, ContainerFault::Incomplete},
        {4, ContainerFault::Incomplete},
        {7, ContainerFault::Incomplete},
        {9, ContainerFault::Incomplete},
        {2'147'483'647, ContainerFault::Incomplete},
        {2'147'483'648, ContainerFault::TooLarge},
        {std::uint64_t{1} << 40, ContainerFault::TooLarge},
    };
    // Sizes that are not whole blocks are Incomplete, even 2,147,483,647, while 2^31 and above are
    // TooLarge.
    for (const auto& c : cases) {
        EXPECT_EQ(ContainerDecoder(c.size, kPassword).fault(), c.fault) << "size " << c.size;
    }
    // An empty container holds the empty document.
    const ContainerDecoder empty(0, kPassword);
    EXPECT_EQ(empty.fault(), ContainerFault::None);
    EXPECT_EQ(empty.dataLength(), 0u);
    EXPECT_TRUE(empty.IsComplete());
}

TEST(ContainerDecoder, WrongPasswordIsFoundInTheFirstBlockAndWritesNothing) {
    const Bytes data = RandomBytes(100, 4);
    const Bytes container = EncryptData(data, kPassword);
    ContainerDecoder decoder(container.size(), "wrong password");
    // The output is prefilled so that any write into it would show.
    Bytes out(container.size(), 0xEE);
    // Half the first block tells nothing yet.
    EXPECT_TRUE(decoder.Decode(ByteView(container).first(5), out).ok());
    // The rest completes the first block, and only then can the password be judged.
    const CodecStep step = decoder.Decode(ByteView(container).subspan(5), out);
    EXPECT_EQ(step.fault, ContainerFault::WrongPassword);
    EXPECT_EQ(step.written, 0u);
    EXPECT_EQ(out, Bytes(container.size(), 0xEE));
    EXPECT_EQ(decoder.fault(), ContainerFault::WrongPassword);
    EXPECT_FALSE(decoder.dataLength());
}

TEST(ContainerCodec, MoreBytesThanAnnouncedAndShortOutputsAreRefused) {
    const Bytes data = RandomBytes(20, 5);
    Bytes out(64);

    ContainerEncoder encoder(data.size(), kPassword);
    // Twenty data bytes make a 24-byte container, so a 16-byte output is too short.
    EXPECT_EQ(encoder.Encode(data, std::span(out).first(16)).fault, ContainerFault::ShortOutput);
    EXPECT_EQ(encoder.Encode(data, out).written, 24u);  // nothing was taken before
    EXPECT_TRUE(encoder.IsComplete());
    // Once the announced length has all been taken, even one more byte is an Overrun.
    EXPECT_EQ(encoder.Encode(ByteView(data).first(1), out).fault, ContainerFault::Overrun);

    const Bytes container = EncryptData(data, kPassword);
    ContainerDecoder decoder(container.size(), kPassword);
    // The decoder needs room for all 20 data bytes, so 19 is too short.
    EXPECT_EQ(decoder.Decode(container, std::span(out).first(19)).fault,
              ContainerFault::ShortOutput);
    const CodecStep step = decoder.Decode(container, out);
    EXPECT_EQ(step.written, data.size());
    EXPECT_TRUE(decoder.IsComplete());
    EXPECT_EQ(decoder.Decode(ByteView(container).first(8), out).fault, ContainerFault::Overrun);
    // The Overrun stays recorded in the decoder after the step returns.
    EXPECT_EQ(decoder.fault(), ContainerFault::Overrun);
}

TEST(ContainerEncoder, LengthsTheFormatCannotHoldAreRefused) {
    // Data of 2,147,483,636 bytes plus the 4-byte header rounds to 2,147,483,640. One byte more
    // would round to 2^31, the first size the decoder refuses.
    EXPECT_EQ(ContainerEncoder(2'147'483'636, kPassword).containerSize(), 2'147'483'640u);
    EXPECT_EQ(ContainerEncoder(2'147'483'637, kPassword).fault(), ContainerFault::TooLarge);
    EXPECT_EQ(ContainerEncoder(std::uint64_t{1} << 63, kPassword).fault(),
              ContainerFault::TooLarge);
    const ContainerEncoder empty(0, kPassword);
    EXPECT_EQ(empty.fault(), ContainerFault::None);
    EXPECT_EQ(empty.containerSize(), 0u);
    EXPECT_TRUE(empty.IsComplete());
}

}  // namespace
}  // namespace ruvo::cipher
