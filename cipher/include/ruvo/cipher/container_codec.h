#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "ruvo/bytes.h"
#include "ruvo/cipher/container_format.h"
#include "ruvo/cipher/des.h"

// The container written and read a piece at a time, so that a document of any size the format
// allows passes through a few pieces' worth of memory. Pieces may be cut anywhere; whole
// blocks go straight from the input to a separate output buffer. The bytes are exactly those
// of EncryptData and DecryptData on the whole document.
namespace ruvo::cipher {

namespace detail {
struct DesEngine;
}  // namespace detail

// Why a container was refused, or a piece not taken.
enum class ContainerFault {
    None,
    Incomplete,     // its size is not a whole number of blocks: no container of ours
    TooLarge,       // longer than the format's signed 32-bit sizes can describe
    WrongPassword,  // the length in the first block does not fit the size: a wrong password,
                    // or data that was never one of our containers
    Overrun,        // more bytes were given than the length or size announced
    ShortOutput,    // the output buffer is smaller than OutputBound asks; nothing was taken
};

struct CodecStep {
    ContainerFault fault = ContainerFault::None;
    std::size_t written = 0;  // bytes put at the start of the output buffer
    [[nodiscard]] bool ok() const { return fault == ContainerFault::None; }
};

// Enciphers data of a length known in advance into its container. The header goes out with
// the first block; the last block is padded once the last data byte has been given.
class ContainerEncoder {
public:
    // Empty data has an empty container. Over-long data gives fault() TooLarge.
    ContainerEncoder(std::uint64_t dataLength, std::string_view password);

    [[nodiscard]] ContainerFault fault() const { return fault_; }
    [[nodiscard]] std::uint64_t containerSize() const { return containerSize_; }
    // Every data byte has been given and every container byte written.
    [[nodiscard]] bool IsComplete() const { return remaining_ == 0 && held_ == 0; }

    // The bytes that Encode writes for the next `size` data bytes (a piece of whole blocks
    // gives at most size + 8).
    [[nodiscard]] std::size_t OutputBound(std::size_t size) const;

    // Takes the next piece of data and writes the container bytes it completes into `out`.
    [[nodiscard]] CodecStep Encode(ByteView data, std::span<std::uint8_t> out);
    // The same, kept on the calling thread: for pieces enciphered while another thread has
    // deciphering of its own to do (a copy's check), where sharing each piece out would have
    // the two wait for each other at the end of every piece.
    [[nodiscard]] CodecStep EncodeOnThisThread(ByteView data, std::span<std::uint8_t> out);
    // The same on a chosen DES engine (see des_engine.h inside the cipher).
    [[nodiscard]] CodecStep Encode(ByteView data, std::span<std::uint8_t> out,
                                   const detail::DesEngine& engine);

private:
    ContainerFault fault_ = ContainerFault::None;
    RoundKeys keys_;
    std::uint64_t containerSize_ = 0;
    std::uint64_t remaining_ = 0;                            // data bytes not yet given
    std::array<std::uint8_t, kContainerBlockSize> block_{};  // the block being put together
    std::size_t held_ = 0;                                   // its bytes so far
};

// Deciphers a container of a size known in advance. The first block is checked against the
// size before any data is handed out; the padding is cut off.
class ContainerDecoder {
public:
    // An empty container holds the empty document. A size that no container has gives
    // fault() Incomplete or TooLarge.
    ContainerDecoder(std::uint64_t containerSize, std::string_view password);

    [[nodiscard]] ContainerFault fault() const { return fault_; }
    // The length of the data, known once the first block has been given and accepted.
    [[nodiscard]] std::optional<std::uint64_t> dataLength() const { return dataLength_; }
    // Every container byte has been given.
    [[nodiscard]] bool IsComplete() const { return remaining_ == 0; }

    // The bytes of the output buffer that Decode may use for the next `size` container bytes,
    // padding included (a piece of whole blocks needs at most `size`). Decode reports how many
    // of them are data.
    [[nodiscard]] std::size_t OutputBound(std::size_t size) const;

    // Takes the next piece of the container and writes the data it completes into `out`. A
    // refused first block gives WrongPassword, and that stays the decoder's fault.
    [[nodiscard]] CodecStep Decode(ByteView encrypted, std::span<std::uint8_t> out);
    // The same, kept on the calling thread: for small pieces deciphered beside other work
    // (a copy's check), where handing each piece to the shared threads costs more than it saves,
    // and for pieces deciphered while such a check runs, as EncodeOnThisThread.
    [[nodiscard]] CodecStep DecodeOnThisThread(ByteView encrypted, std::span<std::uint8_t> out);
    // The same on a chosen DES engine (see des_engine.h inside the cipher).
    [[nodiscard]] CodecStep Decode(ByteView encrypted, std::span<std::uint8_t> out,
                                   const detail::DesEngine& engine);

private:
    // Deciphers the gathered block and hands out its data; false when it is a refused header.
    bool TakeHeldBlock(std::span<std::uint8_t> out, std::size_t& written,
                       const detail::DesEngine& engine);
    std::size_t HandOut(std::size_t available);

    ContainerFault fault_ = ContainerFault::None;
    RoundKeys keys_;
    std::uint64_t containerSize_ = 0;
    std::uint64_t remaining_ = 0;  // container bytes not yet given
    std::optional<std::uint64_t> dataLength_;
    std::uint64_t dataLeft_ = 0;  // data bytes not yet handed out
    std::array<std::uint8_t, kContainerBlockSize> block_{};
    std::size_t held_ = 0;
};

}  // namespace ruvo::cipher
