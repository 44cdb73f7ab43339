/*
 * Checks a copy while it is written: its bytes are read back from readBackBytes_ on, in slices of
 * kSliceSize, and compared through the decoder with what they must hold. Plain bytes the decoder
 * has not yet matched wait in held_ for later output. Any mismatch, short read or decoder fault
 * clears passing_ for good, and Passed judges the whole after the last piece.
 */
#include "copy_check.h"

#include <algorithm>

namespace ruvo::documents {

using platform::FileError;

CopyCheck::CopyCheck(const platform::AtomicFileWriter& copy, std::uint64_t containerSize,
                     std::string_view password, std::span<std::uint8_t> room)
    : copy_(copy),
      decoder_(containerSize, password),
      readBack_(room.first(kSliceSize)),
      deciphered_(room.subspan(kSliceSize)) {}

// Reads back the written bytes slice by slice, deciphers them and matches them against plain;
// plain left unmatched is held for later pieces.
void CopyCheck::TakeEncipheredPiece(ByteView plain, std::size_t written) {
    for (std::size_t at = 0; passing_ && at < written; at += kSliceSize) {
        const ByteView deciphered = Decipher(ReadBack(std::min(kSliceSize, written - at)));
        passing_ = passing_ && Match(deciphered, plain);
    }
    passing_ = passing_ && Hold(plain);
}

// Deciphers the source again and reads back as many copy bytes as each slice gives; all slices
// together must account for exactly the written bytes.
void CopyCheck::TakeDecipheredPiece(ByteView container, std::size_t written) {
    std::size_t compared = 0;
    for (std::size_t at = 0; passing_ && at < container.size(); at += kSliceSize) {
        const ByteView deciphered =
            Decipher(container.subspan(at).first(std::min(kSliceSize, container.size() - at)));
        ByteView plain = ReadBack(deciphered.size());
        passing_ = passing_ && Match(deciphered, plain);
        compared += deciphered.size();
    }
    passing_ = passing_ && compared == written;
}

// The copy passes only when the decoder finished at dataLength, nothing is held, every data byte
// matched, and the copy has no byte past those read back.
bool CopyCheck::Passed(std::uint64_t dataLength) {
    if (!passing_ || !decoder_.IsComplete() || decoder_.dataLength() != dataLength ||
        heldCount_ != 0 || matched_ != dataLength) {
        return false;
    }
    std::array<std::uint8_t, 1> probe{};
    const platform::DocumentReader::Piece beyond = copy_.ReadBack(readBackBytes_, probe);
    return beyond.error == FileError::None && beyond.count == 0;
}

ByteView CopyCheck::ReadBack(std::size_t size) {
    if (!passing_ || size > readBack_.size()) {
        passing_ = false;
        return {};
    }
    const std::span<std::uint8_t> into = readBack_.first(size);
    const platform::DocumentReader::Piece piece = copy_.ReadBack(readBackBytes_, into);
    // A copy that cannot be read back, or gives fewer bytes than went to it, is not known to
    // be right.
    if (piece.error != FileError::None || piece.count != size) {
        passing_ = false;
        return {};
    }
    readBackBytes_ += size;
    return into;
}

ByteView CopyCheck::Decipher(ByteView container) {
    if (!passing_) {
        return {};
    }
    const cipher::CodecStep step = decoder_.DecodeOnThisThread(container, deciphered_);
    passing_ = step.ok();
    return passing_ ? deciphered_.first(step.written) : ByteView{};
}

// Held bytes are compared first: with 3 held and 8 deciphered, 3 must match held_ and the other 5
// the start of plain; plain then moves on 5 and matched_ grows by 8.
bool CopyCheck::Match(ByteView deciphered, ByteView& plain) {
    const std::size_t fromHeld = std::min(heldCount_, deciphered.size());
    if (!std::equal(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(fromHeld),
                    deciphered.begin())) {
        return false;
    }
    std::copy(held_.begin() + static_cast<std::ptrdiff_t>(fromHeld),
              held_.begin() + static_cast<std::ptrdiff_t>(heldCount_), held_.begin());
    heldCount_ -= fromHeld;
    matched_ += fromHeld;
    deciphered = deciphered.subspan(fromHeld);
    // Deciphered bytes beyond the plain ones given are no copy of ours.
    if (deciphered.size() > plain.size() ||
        !std::equal(deciphered.begin(), deciphered.end(), plain.begin())) {
        return false;
    }
    matched_ += deciphered.size();
    plain = plain.subspan(deciphered.size());
    return true;
}

bool CopyCheck::Hold(ByteView plain) {
    // Pieces of whole blocks never leave a block or more behind.
    if (heldCount_ + plain.size() > held_.size()) {
        return false;
    }
    std::copy(plain.begin(), plain.end(), held_.begin() + static_cast<std::ptrdiff_t>(heldCount_));
    heldCount_ += plain.size();
    return true;
}

}  // namespace ruvo::documents
