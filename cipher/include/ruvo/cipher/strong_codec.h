#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "ruvo/bytes.h"
#include "ruvo/cipher/strong_format.h"
#include "ruvo/cipher/strong_key.h"

// Sealing and opening the strong format a chunk at a time. Chunks are independent once the
// preamble is done, so a caller may seal or open several at once on different threads.
namespace ruvo::cipher::strong {

// Why a strong file is refused. Each has its own words at the edges.
enum class Fault {
    None,
    Incomplete,     // the file ends before its last chunk (or inside the preamble)
    NewerVersion,   // made by a newer Ruvo
    Damaged,        // a bad header field, a wrong commitment, bytes after the last chunk
    DamagedChunk,   // a chunk's tag failed; the chunk's offset says where
    WrongPassword,  // the file key's seal failed
    NoMemory,       // the key derivation's memory could not be had
    ShortOutput,    // the output buffer is too small; nothing was done
};

using Preamble = std::array<std::uint8_t, kPreambleSize>;

// Where each chunk of a file of a known size lies, and whether its size can hold one at all.
struct ChunkLayout {
    std::uint64_t chunks = 0;          // stored chunks, the last one included
    std::uint64_t lastStoredSize = 0;  // ciphertext and tag of the last one
    [[nodiscard]] static std::optional<ChunkLayout> Of(std::uint64_t fileSize);
    [[nodiscard]] std::uint64_t Offset(std::uint64_t index) const {
        return kPreambleSize + index * kStoredChunkSize;
    }
    [[nodiscard]] std::uint64_t StoredSize(std::uint64_t index) const {
        return index + 1 == chunks ? lastStoredSize : kStoredChunkSize;
    }
};

// Writes one file: a fresh file key and wrap nonce from the system's random source under a
// run's password key.
class Sealer {
public:
    // Not ok() when no locked memory could be had for the file's keys.
    explicit Sealer(std::shared_ptr<const PasswordKey> passwordKey);

    // The file key and wrap nonce given, not drawn: for known answers only. Every file Ruvo
    // writes has its own, from the constructor above.
    struct Secrets {
        std::array<std::uint8_t, kKeySize> fileKey{};
        std::array<std::uint8_t, kWrapNonceSize> wrapNonce{};
    };
    Sealer(std::shared_ptr<const PasswordKey> passwordKey, const Secrets& secrets);

    [[nodiscard]] bool ok() const { return ok_; }
    [[nodiscard]] const Preamble& preamble() const { return preamble_; }

    // Seals chunk `index` (ciphertext then tag) into out, which must hold plain.size() + 16
    // bytes; false (nothing written) when it does not, or when plain is over a chunk.
    [[nodiscard]] bool SealChunk(std::uint64_t index, bool last, ByteView plain,
                                 std::span<std::uint8_t> out) const;

private:
    void Seal(const PasswordKey& passwordKey, const SecretKey& fileKey);

    Preamble preamble_{};
    SecretKey payloadKey_;
    bool ok_ = false;
};

// Reads one file: the preamble is checked, then the password key opens its file key.
class Opener {
public:
    // Steps that need no key: the magic, version, flags, chunk size, key derivation and its
    // limits. Fault None when the preamble may be opened with a key for its salt and parameters.
    [[nodiscard]] static Fault CheckPreamble(ByteView preamble);
    [[nodiscard]] static Salt SaltOf(const Preamble& preamble);
    [[nodiscard]] static KeyParameters ParametersOf(const Preamble& preamble);

    // Opens the file key with the password key (of this preamble's salt and parameters) and
    // checks the commitment: fault() WrongPassword or Damaged when either fails.
    Opener(const Preamble& preamble, const PasswordKey& passwordKey);

    [[nodiscard]] Fault fault() const { return fault_; }

    struct ChunkResult {
        Fault fault = Fault::None;
        std::size_t written = 0;
    };
    // Opens chunk `index` into out (stored.size() - 16 bytes) only when its tag holds as
    // `last`; fault DamagedChunk otherwise, with nothing of it handed out.
    [[nodiscard]] ChunkResult OpenChunk(std::uint64_t index, bool last, ByteView stored,
                                        std::span<std::uint8_t> out) const;
    // Opens the chunk a file's layout puts at `index`, telling a file cut after a chunk
    // (Incomplete) and bytes after a last chunk (Damaged) from a chunk that is damaged.
    [[nodiscard]] ChunkResult OpenStoredChunk(const ChunkLayout& layout, std::uint64_t index,
                                              ByteView stored, std::span<std::uint8_t> out) const;

private:
    Fault fault_ = Fault::None;
    SecretKey payloadKey_;
};

// A whole document in memory, for small documents, tests and the fuzzers.
// Nothing when the sealer is not ok().
[[nodiscard]] std::optional<Bytes> Encrypt(ByteView document, const Sealer& sealer);
struct Decryption {
    Fault fault = Fault::None;
    std::uint64_t damagedAt = 0;  // the damaged chunk's offset in the file
    Bytes document = {};
};
[[nodiscard]] Decryption Decrypt(ByteView file, std::string_view password, KeyCache& keys);

}  // namespace ruvo::cipher::strong
