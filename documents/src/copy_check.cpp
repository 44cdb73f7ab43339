#include "copy_check.h"

#include <algorithm>

namespace ruvo::documents {

using platform::FileError;

CopyCheck::CopyCheck(const platform::AtomicFileWriter& copy, std::uint64_t containerSize,
                     std::string_view password, std::span<std::uint8_t> readBack)
    : copy_(copy), decoder_(containerSize, password), readBack_(readBack) {}

void CopyCheck::TakeEncipheredPiece(ByteView plain, ByteView written,
                                    std::span<std::uint8_t> scratch) {
    const ByteView container = ReadBack(written.size());
    if (passing_) {
        Compare(container, plain, scratch);
    }
}

void CopyCheck::TakeDecipheredPiece(ByteView container, ByteView written,
                                    std::span<std::uint8_t> scratch) {
    const ByteView plain = ReadBack(written.size());
    if (passing_) {
        Compare(container, plain, scratch);
    }
}

bool CopyCheck::Passed(std::uint64_t dataLength) {
    if (!passing_ || !decoder_.complete() || decoder_.dataLength() != dataLength ||
        heldCount_ != 0 || matched_ != dataLength) {
        return false;
    }
    std::array<std::uint8_t, 1> probe{};
    const platform::DocumentReader::Piece beyond = copy_.ReadBack(written_, probe);
    return beyond.error == FileError::None && beyond.count == 0;
}

ByteView CopyCheck::ReadBack(std::size_t size) {
    if (!passing_ || size > readBack_.size()) {
        passing_ = false;
        return {};
    }
    const std::span<std::uint8_t> into = readBack_.first(size);
    const platform::DocumentReader::Piece piece = copy_.ReadBack(written_, into);
    // A copy that cannot be read back, or gives fewer bytes than went to it, is not known to
    // be right.
    if (piece.error != FileError::None || piece.count != size) {
        passing_ = false;
        return {};
    }
    written_ += size;
    return into;
}

void CopyCheck::Compare(ByteView container, ByteView plain, std::span<std::uint8_t> scratch) {
    const cipher::CodecStep step = decoder_.Decode(container, scratch);
    passing_ = step.ok() && Match(scratch.first(step.written), plain);
}

bool CopyCheck::Match(ByteView deciphered, ByteView plain) {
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
    // Deciphered bytes beyond the plain ones given, or plain ones held over beyond a block, are
    // no copy of ours: pieces of whole blocks never leave either.
    if (deciphered.size() > plain.size() ||
        heldCount_ + plain.size() - deciphered.size() > held_.size()) {
        return false;
    }
    if (!std::equal(deciphered.begin(), deciphered.end(), plain.begin())) {
        return false;
    }
    matched_ += deciphered.size();
    const ByteView rest = plain.subspan(deciphered.size());
    std::copy(rest.begin(), rest.end(), held_.begin() + static_cast<std::ptrdiff_t>(heldCount_));
    heldCount_ += rest.size();
    return true;
}

}  // namespace ruvo::documents
