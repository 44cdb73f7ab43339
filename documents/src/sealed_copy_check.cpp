/*
 * Checks a copy as it is written by reading it back through the writer from where the last read
 * ended, so calls must follow the order the copy was written in. An encrypting check reads the
 * preamble first, builds its own opener from it and the password key, then reads each piece's
 * chunks back sealed, opens them in place and compares them with the plain text. A decrypting
 * check opens each stored piece with the given opener and compares the result with the copy, slice
 * by slice. Any failure clears passing_ for good, and Passed also demands the last chunk and
 * nothing beyond.
 */
#include "sealed_copy_check.h"

#include <algorithm>
#include <array>

namespace ruvo::documents {

namespace strong = cipher::strong;

// room must hold at least kStoredChunkSize bytes: that much for one stored chunk, the rest for
// read-back slices.
SealedCopyCheck::SealedCopyCheck(const platform::AtomicFileWriter& copy,
                                 const strong::PasswordKey& passwordKey,
                                 std::span<std::uint8_t> room)
    : copy_(copy),
      passwordKey_(&passwordKey),
      chunkRoom_(room.first(strong::kStoredChunkSize)),
      sliceRoom_(room.subspan(strong::kStoredChunkSize)) {}

SealedCopyCheck::SealedCopyCheck(const platform::AtomicFileWriter& copy,
                                 const strong::Opener& opener, const strong::ChunkLayout& layout,
                                 std::span<std::uint8_t> room)
    : copy_(copy),
      opener_(&opener),
      layout_(layout),
      chunkRoom_(room.first(strong::kStoredChunkSize)),
      sliceRoom_(room.subspan(strong::kStoredChunkSize)) {}

// Must run before any piece, as the preamble opens the copy; a check built with an opener has no
// key and fails here.
void SealedCopyCheck::TakePreamble() {
    strong::Preamble preamble{};
    if (passwordKey_ == nullptr || ReadBack(preamble).empty()) {
        passing_ = false;
        return;
    }
    ownOpener_.emplace(preamble, *passwordKey_);
    opener_ = &*ownOpener_;
    // Keeps any failure seen before.
    passing_ = passing_ && ownOpener_->fault() == strong::Fault::None;
}

void SealedCopyCheck::TakeSealedPiece(ByteView plain, std::uint64_t firstChunk, bool lastPiece) {
    const std::uint64_t chunks = strong::ChunkCount(plain.size());
    for (std::uint64_t i = 0; passing_ && i < chunks; ++i) {
        const std::size_t at = static_cast<std::size_t>(i) * strong::kChunkSize;
        const std::size_t size = std::min(strong::kChunkSize, plain.size() - at);
        // Only the final chunk of the final piece is opened as last.
        const bool last = lastPiece && i + 1 == chunks;
        const std::span<std::uint8_t> stored = ReadBack(chunkRoom_.first(size + strong::kTagSize));
        // Opened where it was read: libsodium opens in place.
        const strong::Opener::ChunkResult opened =
            stored.empty() || opener_ == nullptr
                ? strong::Opener::ChunkResult{.fault = strong::Fault::DamagedChunk}
                : opener_->OpenChunk(firstChunk + i, last, stored, stored.first(size));
        // The opened plain text now starts the stored buffer.
        const ByteView expected = plain.subspan(at, size);
        passing_ = passing_ && opened.fault == strong::Fault::None && opened.written == size &&
                   std::equal(expected.begin(), expected.end(), stored.begin());
        // Counts only chunks that passed, so Passed can compare the total with the data length.
        matched_ += passing_ ? size : 0;
        sawLast_ = sawLast_ || last;
    }
}

void SealedCopyCheck::TakeOpenedPiece(ByteView stored, std::uint64_t firstChunk,
                                      std::size_t written) {
    std::size_t compared = 0;
    std::size_t at = 0;
    for (std::uint64_t index = firstChunk; passing_ && at < stored.size(); ++index) {
        // Each index gives its own stored size, so at walks the piece chunk by chunk.
        const std::size_t storedSize = static_cast<std::size_t>(layout_->StoredSize(index));
        const strong::Opener::ChunkResult opened =
            opener_->OpenStoredChunk(*layout_, index, stored.subspan(at, storedSize), chunkRoom_);
        passing_ = passing_ && opened.fault == strong::Fault::None;
        // With a kSliceSize of 4 and 10 bytes opened, slices of 4, 4 and 2 are read back.
        for (std::size_t slice = 0; passing_ && slice < opened.written; slice += kSliceSize) {
            const std::size_t size = std::min(kSliceSize, opened.written - slice);
            const std::span<std::uint8_t> back = ReadBack(sliceRoom_.first(size));
            passing_ = !back.empty() &&
                       std::equal(back.begin(), back.end(),
                                  chunkRoom_.begin() + static_cast<std::ptrdiff_t>(slice));
        }
        compared += opened.written;
        sawLast_ = sawLast_ || index + 1 == layout_->chunks;
        at += storedSize;
    }
    // Opened bytes must add up to what the caller wrote for this piece.
    passing_ = passing_ && compared == written;
    matched_ += passing_ ? compared : 0;
}

bool SealedCopyCheck::Passed(std::uint64_t dataLength) const {
    if (!passing_ || !sawLast_ || matched_ != dataLength) {
        return false;
    }
    // One byte more must read as zero bytes, so a copy longer than what was checked fails.
    std::array<std::uint8_t, 1> probe{};
    const platform::DocumentReader::Piece beyond = copy_.ReadBack(readBackBytes_, probe);
    return beyond.error == platform::FileError::None && beyond.count == 0;
}

std::span<std::uint8_t> SealedCopyCheck::ReadBack(std::span<std::uint8_t> into) {
    const platform::DocumentReader::Piece piece = copy_.ReadBack(readBackBytes_, into);
    // A copy that cannot be read back, or gives fewer bytes than went to it, is not known to
    // be right.
    if (piece.error != platform::FileError::None || piece.count != into.size()) {
        passing_ = false;
        return {};
    }
    // Advances only on a full read.
    readBackBytes_ += into.size();
    return into;
}

}  // namespace ruvo::documents
