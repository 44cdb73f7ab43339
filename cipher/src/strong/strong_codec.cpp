/*
 * Writes and reads a chunked, password-encrypted file format on top of libsodium. A Sealer builds
 * the preamble: a header with format fields, Argon2id parameters, salt and wrap nonce; then a
 * random file key wrapped under the password key with the header as associated data; then a
 * commitment. Keyed BLAKE2b over the file key and header yields both the payload key and that
 * commitment. Encrypt seals the document in chunks whose nonces carry the index and a last flag.
 * Decrypt checks the preamble, gets the password key from a KeyCache, lets an Opener unwrap and
 * verify the file key, then opens chunks in order and stops at the first fault.
 */
#include "ruvo/cipher/strong_codec.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "sodium_ready.h"

namespace ruvo::cipher::strong {
namespace {

// Offsets in the preamble.
constexpr std::size_t kVersionAt = 8;
constexpr std::size_t kFlagsAt = 9;
constexpr std::size_t kChunkLog2At = 10;
constexpr std::size_t kDerivationAt = 11;
constexpr std::size_t kMemoryAt = 12;
constexpr std::size_t kPassesAt = 16;
constexpr std::size_t kSaltAt = 20;
// The wrap nonce closes the header, so it is authenticated by the wrap and hashed into the payload
// key like every other header byte.
constexpr std::size_t kWrapNonceAt = kSaltAt + kSaltSize;
// The sealed key and then the commitment follow the header; the assertions below make the first
// chunk start at kPreambleSize.
constexpr std::size_t kSealedKeyAt = kHeaderSize;
constexpr std::size_t kCommitmentAt = kSealedKeyAt + kSealedKeySize;
static_assert(kWrapNonceAt + kWrapNonceSize == kHeaderSize);
static_assert(kCommitmentAt + kCommitmentSize == kPreambleSize);

// Hashed before the header in SplitFileKey, so this derivation cannot coincide with a keyed hash
// of the same file key under another context.
constexpr std::string_view kPayloadContext = "ruvo-strong/v1/payload";

using ChunkNonce = std::array<std::uint8_t, crypto_aead_chacha20poly1305_ietf_NPUBBYTES>;
// The wrap uses XChaCha20-Poly1305, whose long nonce can safely be random; the chunks use IETF
// ChaCha20-Poly1305 with the same tag size.
static_assert(crypto_aead_xchacha20poly1305_ietf_NPUBBYTES == kWrapNonceSize);
static_assert(crypto_aead_chacha20poly1305_ietf_ABYTES == kTagSize);
static_assert(crypto_aead_xchacha20poly1305_ietf_KEYBYTES == kKeySize);

// The byte at at+3 is most significant: bytes 00 00 01 00 read as 0x00010000, which is 65536, the
// order WriteLittleEndian writes.
std::uint32_t ReadLittleEndian(const Preamble& preamble, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 4; i-- > 0;) {
        value = (value << 8) | preamble[at + i];
    }
    return value;
}

void WriteLittleEndian(std::uint32_t value, Preamble& preamble, std::size_t at) {
    for (std::size_t i = 0; i < 4; ++i) {
        preamble[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// The chunk's index as 11 bytes, most significant first, then whether it is the last.
ChunkNonce NonceOf(std::uint64_t index, bool last) {
    ChunkNonce nonce{};
    // Because i-- runs before the body, the first byte written is at size-2, leaving the last byte
    // for the flag. Index 258 gives 1 at size-3 and 2 at size-2. The loop stops once index reaches
    // zero.
    for (std::size_t i = nonce.size() - 1; i-- > 0 && index != 0;) {
        nonce[i] = static_cast<std::uint8_t>(index);
        index >>= 8;
    }
    // A chunk sealed as last fails to open as any other chunk, and the reverse; OpenStoredChunk
    // relies on this.
    nonce.back() = last ? 1 : 0;
    return nonce;
}

// The payload key into payloadKey, the commitment into commitment: BLAKE2b-512 keyed with the
// file key over the context and the header.
void SplitFileKey(const SecretKey& fileKey, const Preamble& preamble, const SecretKey& payloadKey,
                  std::span<std::uint8_t, kCommitmentSize> commitment) {
    // One hash output is split: the first kKeySize bytes become the payload key, the rest the
    // commitment. Both the output and the state are wiped because they hold key material.
    std::array<std::uint8_t, kKeySize + kCommitmentSize> out{};
    crypto_generichash_state state;
    crypto_generichash_init(&state, fileKey.bytes().data(), kKeySize, out.size());
    crypto_generichash_update(&state,
                              reinterpret_cast<const unsigned char*>(kPayloadContext.data()),
                              kPayloadContext.size());
    // Only the header is hashed, so the commitment can be computed before it is stored and later
    // recomputed from a read preamble.
    crypto_generichash_update(&state, preamble.data(), kHeaderSize);
    crypto_generichash_final(&state, out.data(), out.size());
    std::copy_n(out.begin(), kKeySize, payloadKey.bytes().begin());
    std::copy_n(out.begin() + kKeySize, kCommitmentSize, commitment.begin());
    sodium_memzero(out.data(), out.size());
    sodium_memzero(&state, sizeof state);
}

bool OpenWith(const SecretKey& key, std::uint64_t index, bool last, ByteView stored,
              std::span<std::uint8_t> out) {
    const ChunkNonce nonce = NonceOf(index, last);
    unsigned long long written = 0;
    return crypto_aead_chacha20poly1305_ietf_decrypt(out.data(), &written, nullptr, stored.data(),
                                                     stored.size(), nullptr, 0, nonce.data(),
                                                     key.bytes().data()) == 0;
}

// Every derivation fault except lack of memory, refused parameters included, is reported as a
// damaged file.
Fault FaultOf(DerivationFault fault) {
    return fault == DerivationFault::NoMemory ? Fault::NoMemory : Fault::Damaged;
}

}  // namespace

bool HasMagic(ByteView data) {
    return data.size() >= kMagic.size() && std::equal(kMagic.begin(), kMagic.end(), data.begin());
}

std::optional<ChunkLayout> ChunkLayout::Of(std::uint64_t fileSize) {
    if (fileSize < kPreambleSize) {
        return std::nullopt;
    }
    const std::uint64_t payload = fileSize - kPreambleSize;
    ChunkLayout layout;
    // With S as kStoredChunkSize, a payload of 2S + 10 gives 3 chunks with 10 bytes in the last;
    // exactly 2S gives 2 full chunks. An empty payload still counts as one chunk, which
    // OpenStoredChunk reports as incomplete.
    layout.chunks = payload == 0 ? 1 : (payload + kStoredChunkSize - 1) / kStoredChunkSize;
    layout.lastStoredSize = payload - (layout.chunks - 1) * kStoredChunkSize;
    return layout;
}

Sealer::Sealer(std::shared_ptr<const PasswordKey> passwordKey) {
    detail::EnsureSodium();
    const SecretKey fileKey;
    // An empty SecretKey means no locked memory was available; ok_ stays false and Encrypt refuses
    // this Sealer.
    if (!passwordKey || fileKey.empty() || payloadKey_.empty()) {
        return;
    }
    randombytes_buf(preamble_.data() + kWrapNonceAt, kWrapNonceSize);
    randombytes_buf(fileKey.bytes().data(), kKeySize);
    Seal(*passwordKey, fileKey);
}

// Works like the first constructor, but takes the wrap nonce and file key from secrets, so equal
// inputs give an identical preamble.
Sealer::Sealer(std::shared_ptr<const PasswordKey> passwordKey, const Secrets& secrets) {
    const SecretKey fileKey;
    if (!passwordKey || fileKey.empty() || payloadKey_.empty()) {
        return;
    }
    std::copy(secrets.wrapNonce.begin(), secrets.wrapNonce.end(), preamble_.begin() + kWrapNonceAt);
    std::copy(secrets.fileKey.begin(), secrets.fileKey.end(), fileKey.bytes().begin());
    Seal(*passwordKey, fileKey);
}

// Fills in the preamble around its wrap nonce, and the payload key.
void Sealer::Seal(const PasswordKey& passwordKey, const SecretKey& fileKey) {
    // The header must be complete before the wrap, because it is the associated data: a later
    // change to any header byte makes the Opener's unwrap fail.
    std::copy(kMagic.begin(), kMagic.end(), preamble_.begin());
    preamble_[kVersionAt] = kVersion;
    preamble_[kFlagsAt] = 0;
    preamble_[kChunkLog2At] = kChunkLog2;
    preamble_[kDerivationAt] = kArgon2id;
    WriteLittleEndian(passwordKey.parameters.memoryKiB, preamble_, kMemoryAt);
    WriteLittleEndian(passwordKey.parameters.passes, preamble_, kPassesAt);
    std::copy(passwordKey.salt.begin(), passwordKey.salt.end(), preamble_.begin() + kSaltAt);
    unsigned long long sealedSize = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        preamble_.data() + kSealedKeyAt, &sealedSize, fileKey.bytes().data(), kKeySize,
        preamble_.data(), kHeaderSize, nullptr, preamble_.data() + kWrapNonceAt,
        passwordKey.key.bytes().data());
    SplitFileKey(fileKey, preamble_, payloadKey_,
                 std::span<std::uint8_t, kCommitmentSize>(preamble_.data() + kCommitmentAt,
                                                          kCommitmentSize));
    // Set only here, so a constructor that returned early leaves SealChunk refusing every chunk.
    ok_ = true;
}

bool Sealer::SealChunk(std::uint64_t index, bool last, ByteView plain,
                       std::span<std::uint8_t> out) const {
    // Shorter chunks are allowed, as the last one needs; out must hold the ciphertext plus its
    // tag.
    if (!ok() || plain.size() > kChunkSize || out.size() < plain.size() + kTagSize) {
        return false;
    }
    const ChunkNonce nonce = NonceOf(index, last);
    unsigned long long written = 0;
    crypto_aead_chacha20poly1305_ietf_encrypt(out.data(), &written, plain.data(), plain.size(),
                                              nullptr, 0, nullptr, nonce.data(),
                                              payloadKey_.bytes().data());
    return true;
}

Fault Opener::CheckPreamble(ByteView preamble) {
    if (preamble.size() < kPreambleSize) {
        return Fault::Incomplete;
    }
    if (!HasMagic(preamble)) {
        return Fault::Damaged;
    }
    // Checked before the other fields so that a newer file gets its own fault rather than being
    // called damaged.
    if (preamble[kVersionAt] > kVersion) {
        return Fault::NewerVersion;
    }
    Preamble bytes{};
    std::copy_n(preamble.begin(), kPreambleSize, bytes.begin());
    // Parameters that AreAcceptable rejects count as damage here, before any costly derivation is
    // started.
    if (preamble[kVersionAt] != kVersion || preamble[kFlagsAt] != 0 ||
        preamble[kChunkLog2At] != kChunkLog2 || preamble[kDerivationAt] != kArgon2id ||
        !AreAcceptable(ParametersOf(bytes))) {
        return Fault::Damaged;
    }
    return Fault::None;
}

Salt Opener::SaltOf(const Preamble& preamble) {
    Salt salt{};
    std::copy_n(preamble.begin() + kSaltAt, kSaltSize, salt.begin());
    return salt;
}

KeyParameters Opener::ParametersOf(const Preamble& preamble) {
    return {.memoryKiB = ReadLittleEndian(preamble, kMemoryAt),
            .passes = ReadLittleEndian(preamble, kPassesAt)};
}

Opener::Opener(const Preamble& preamble, const PasswordKey& passwordKey) {
    SecretKey fileKey;
    if (fileKey.empty() || payloadKey_.empty()) {
        fault_ = Fault::NoMemory;
        return;
    }
    unsigned long long opened = 0;
    // The header is the associated data, so a wrong password and a changed header or sealed key
    // both end here as WrongPassword.
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            fileKey.bytes().data(), &opened, nullptr, preamble.data() + kSealedKeyAt,
            kSealedKeySize, preamble.data(), kHeaderSize, preamble.data() + kWrapNonceAt,
            passwordKey.key.bytes().data()) != 0) {
        fault_ = Fault::WrongPassword;
        return;
    }
    std::array<std::uint8_t, kCommitmentSize> commitment{};
    SplitFileKey(fileKey, preamble, payloadKey_, commitment);
    // Constant-time compare. On a mismatch payloadKey_ is already filled, but fault_ is set, and
    // OpenChunk checks fault_ first.
    if (sodium_memcmp(commitment.data(), preamble.data() + kCommitmentAt, kCommitmentSize) != 0) {
        fault_ = Fault::Damaged;
    }
}

Opener::ChunkResult Opener::OpenChunk(std::uint64_t index, bool last, ByteView stored,
                                      std::span<std::uint8_t> out) const {
    if (fault_ != Fault::None) {
        return {.fault = fault_};
    }
    if (stored.size() < kTagSize || stored.size() > kStoredChunkSize) {
        return {.fault = Fault::DamagedChunk};
    }
    if (out.size() < stored.size() - kTagSize) {
        return {.fault = Fault::ShortOutput};
    }
    if (!OpenWith(payloadKey_, index, last, stored, out)) {
        return {.fault = Fault::DamagedChunk};
    }
    return {.written = stored.size() - kTagSize};
}

Opener::ChunkResult Opener::OpenStoredChunk(const ChunkLayout& layout, std::uint64_t index,
                                            ByteView stored, std::span<std::uint8_t> out) const {
    // Only the layout's last chunk should carry the last flag.
    const bool final = index + 1 == layout.chunks;
    // A final chunk shorter than a tag means the file was cut inside it or has no payload at all.
    if (final && stored.size() < kTagSize) {
        return {.fault = Fault::Incomplete};
    }
    const ChunkResult expected = OpenChunk(index, final, stored, out);
    if (expected.fault != Fault::DamagedChunk) {
        return expected;
    }
    // The other flag holding tells a cut file, or one with bytes after its end, from damage.
    if (OpenChunk(index, !final, stored, out).fault == Fault::None) {
        // The retry wrote real plaintext from a misplaced chunk, so it is wiped. A chunk sealed as
        // non-final where the layout ends means the file was cut; one sealed as final with chunks
        // after it means extra bytes.
        sodium_memzero(out.data(), std::min(out.size(), stored.size() - kTagSize));
        return {.fault = final ? Fault::Incomplete : Fault::Damaged};
    }
    return expected;
}

std::optional<Bytes> Encrypt(ByteView document, const Sealer& sealer) {
    if (!sealer.ok()) {
        return std::nullopt;
    }
    // FileSize must equal the preamble plus each chunk's size plus its tag, matching the loop
    // below.
    Bytes file(FileSize(document.size()));
    std::copy(sealer.preamble().begin(), sealer.preamble().end(), file.begin());
    std::size_t at = kPreambleSize;
    std::uint64_t index = 0;
    std::size_t done = 0;
    // A do-while, so an empty document still gets one last chunk holding only a tag.
    do {
        const std::size_t size = std::min(kChunkSize, document.size() - done);
        const bool last = done + size == document.size();
        if (!sealer.SealChunk(index, last, document.subspan(done, size),
                              std::span(file).subspan(at, size + kTagSize))) {
            return std::nullopt;
        }
        done += size;
        at += size + kTagSize;
        ++index;
    } while (done < document.size());
    return file;
}

Decryption Decrypt(ByteView file, std::string_view password, KeyCache& keys) {
    if (const Fault fault = Opener::CheckPreamble(file); fault != Fault::None) {
        return {.fault = fault};
    }
    Preamble preamble{};
    std::copy_n(file.begin(), kPreambleSize, preamble.begin());
    // The cache returns an earlier key for the same password, salt and parameters instead of
    // running Argon2id again.
    const Derivation derived =
        keys.Find(password, Opener::SaltOf(preamble), Opener::ParametersOf(preamble));
    if (derived.fault != DerivationFault::None) {
        return {.fault = FaultOf(derived.fault)};
    }
    const Opener opener(preamble, *derived.key);
    if (opener.fault() != Fault::None) {
        return {.fault = opener.fault()};
    }
    // CheckPreamble already ensured a full preamble, so layout always holds a value here.
    const std::optional<ChunkLayout> layout = ChunkLayout::Of(file.size());
    Decryption result;
    // The whole payload, tags included, is an upper bound on the plaintext; the vector shrinks to
    // the bytes written at the end.
    result.document.resize(file.size() - kPreambleSize);
    std::size_t written = 0;
    for (std::uint64_t index = 0; index < layout->chunks; ++index) {
        const std::uint64_t offset = layout->Offset(index);
        const Opener::ChunkResult chunk =
            opener.OpenStoredChunk(*layout, index, file.subspan(offset, layout->StoredSize(index)),
                                   std::span(result.document).subspan(written));
        if (chunk.fault != Fault::None) {
            // Any fault discards the plaintext opened so far; damagedAt gives the chunk's file
            // offset only for a damaged chunk.
            return {.fault = chunk.fault,
                    .damagedAt = chunk.fault == Fault::DamagedChunk ? offset : 0};
        }
        written += chunk.written;
    }
    result.document.resize(written);
    return result;
}

}  // namespace ruvo::cipher::strong
