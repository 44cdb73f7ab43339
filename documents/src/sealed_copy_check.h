#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "ruvo/bytes.h"
#include "ruvo/cipher/strong_codec.h"
#include "ruvo/platform/file_stream.h"

// The check that lets a document go after a strong flow, as copy_check.h does for the exchange
// format: each piece of the copy is read back from the copy's file right after it was written
// and shown to hold the document. For a strong copy, the preamble read back must open under the
// run's password key, and every chunk read back must open and give the document's bytes; for a
// copy decrypted from a strong file, each chunk of the file is opened a second time and must give
// the copy's bytes read back.
namespace ruvo::documents {

class SealedCopyCheck {
public:
    // Chunks read back are opened where they were read; the copy decrypted is read back a slice
    // at a time.
    static constexpr std::size_t kSliceSize = std::size_t{256} << 10;
    [[nodiscard]] static constexpr std::size_t RoomSize() {
        return cipher::strong::kStoredChunkSize + kSliceSize;
    }

    // A strong copy sealed under passwordKey; its preamble is read back by TakePreamble.
    SealedCopyCheck(const platform::AtomicFileWriter& copy,
                    const cipher::strong::PasswordKey& passwordKey, std::span<std::uint8_t> room);
    // A copy decrypted from a strong file of the given layout, opened by opener.
    SealedCopyCheck(const platform::AtomicFileWriter& copy, const cipher::strong::Opener& opener,
                    const cipher::strong::ChunkLayout& layout, std::span<std::uint8_t> room);

    // After the preamble of a strong copy went to it.
    void TakePreamble();
    // After the chunks from firstChunk on, sealed from plain, went to a strong copy; lastPiece
    // when they end the document.
    void TakeSealedPiece(ByteView plain, std::uint64_t firstChunk, bool lastPiece);
    // After `written` bytes opened from the stored chunks from firstChunk on went to a copy.
    void TakeOpenedPiece(ByteView stored, std::uint64_t firstChunk, std::size_t written);

    [[nodiscard]] bool passing() const { return passing_; }
    // Once the last piece was taken: whether the copy holds the whole document of dataLength
    // bytes, and its file nothing more.
    [[nodiscard]] bool Passed(std::uint64_t dataLength) const;

private:
    // The next `size` bytes of the copy's file, read back into the room's front; empty when it
    // gives fewer.
    std::span<std::uint8_t> ReadBack(std::span<std::uint8_t> into);

    const platform::AtomicFileWriter& copy_;
    const cipher::strong::PasswordKey* passwordKey_ = nullptr;  // of a strong copy
    std::optional<cipher::strong::Opener> ownOpener_;           // of a strong copy, once read
    const cipher::strong::Opener* opener_ = nullptr;
    std::optional<cipher::strong::ChunkLayout> layout_;  // of the strong file decrypted
    std::span<std::uint8_t> chunkRoom_;
    std::span<std::uint8_t> sliceRoom_;
    std::uint64_t readBackBytes_ = 0;
    std::uint64_t matched_ = 0;  // document bytes found equal so far
    bool sawLast_ = false;
    // Only ever falls, so that a flow can stop early on another thread's word.
    std::atomic<bool> passing_ = true;
};

}  // namespace ruvo::documents
