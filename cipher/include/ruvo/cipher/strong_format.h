#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "ruvo/bytes.h"

// Ruvo's strong format (docs/format.md is its definition): a preamble that carries the key
// derivation's parameters and salt, the file key sealed under the password key and a commitment
// to it, then the document in chunks sealed one by one.
namespace ruvo::cipher::strong {

inline constexpr std::array<std::uint8_t, 8> kMagic = {0x89, 0x52, 0x55, 0x56,
                                                       0x4F, 0x0D, 0x0A, 0x1A};
inline constexpr std::uint8_t kVersion = 1;
inline constexpr std::uint8_t kChunkLog2 = 22;
inline constexpr std::uint8_t kArgon2id = 1;
inline constexpr std::size_t kChunkSize = std::size_t{1} << kChunkLog2;

inline constexpr std::size_t kSaltSize = 16;
inline constexpr std::size_t kKeySize = 32;
inline constexpr std::size_t kTagSize = 16;
inline constexpr std::size_t kWrapNonceSize = 24;
inline constexpr std::size_t kHeaderSize = 60;  // what the seal and the commitment bind
inline constexpr std::size_t kSealedKeySize = kKeySize + kTagSize;
inline constexpr std::size_t kCommitmentSize = 32;
inline constexpr std::size_t kPreambleSize = kHeaderSize + kSealedKeySize + kCommitmentSize;
inline constexpr std::size_t kStoredChunkSize = kChunkSize + kTagSize;

using Salt = std::array<std::uint8_t, kSaltSize>;

// How hard the password key is to derive.
struct KeyParameters {
    std::uint32_t memoryKiB = 0;
    std::uint32_t passes = 0;
    bool operator==(const KeyParameters&) const = default;
};

// What Ruvo writes: libsodium's moderate limits, 256 MiB and three passes.
inline constexpr KeyParameters kWrittenParameters{.memoryKiB = 262144, .passes = 3};

// Whether a reader accepts the parameters: 8 MiB to 1 GiB, one to ten passes, and no more than
// 2 GiB of memory passes in all, so that no header can make a reader spend minutes or all its
// memory before the password is even tried.
[[nodiscard]] constexpr bool AreAcceptable(KeyParameters parameters) {
    constexpr std::uint64_t kMostWork = std::uint64_t{2} << 20;  // KiB × passes
    return parameters.memoryKiB >= 8192 && parameters.memoryKiB <= 1048576 &&
           parameters.passes >= 1 && parameters.passes <= 10 &&
           std::uint64_t{parameters.memoryKiB} * parameters.passes <= kMostWork;
}
static_assert(AreAcceptable(kWrittenParameters));

// Whether data starts with the format's magic; files without it are in the exchange format.
[[nodiscard]] bool HasMagic(ByteView data);

// The chunks a document of the given length is cut into: an empty one still has its one empty
// chunk.
[[nodiscard]] constexpr std::uint64_t ChunkCount(std::uint64_t documentLength) {
    return documentLength == 0 ? 1 : (documentLength + kChunkSize - 1) / kChunkSize;
}

// The size of the file that holds a document of the given length.
[[nodiscard]] constexpr std::uint64_t FileSize(std::uint64_t documentLength) {
    return kPreambleSize + documentLength + ChunkCount(documentLength) * kTagSize;
}

}  // namespace ruvo::cipher::strong
