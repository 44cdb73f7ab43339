#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "ruvo/bytes.h"
#include "ruvo/cipher/container_codec.h"
#include "ruvo/platform/file_stream.h"

// The check that lets a document go: its copy, read back from the copy's file as it is
// written, shown to hold the document. Each piece is read back right after it was written,
// while it is still in the system's cache, on a thread of the check's own while the next is
// written, so that the check costs a decipher of the container and a comparison but no second
// pass over either file, and does not hold up the writes.
//
// The container's side of each piece is deciphered by a decoder of the check's own and must
// give the plain side byte for byte, in order, and the whole. For an encrypted copy, the
// container is the copy read back and the plain side the document's pieces as they were read;
// for a decrypted copy, the container is the encrypted document's pieces as they were read,
// deciphered a second time, and the plain side the copy read back.
namespace ruvo::documents {

class CopyCheck {
public:
    // A piece is read back, deciphered and compared a slice at a time, so that each slice is
    // still in the processor's cache when it is compared.
    static constexpr std::size_t kSliceSize = std::size_t{256} << 10;

    // For a container of the given size, under the password; `room` holds the slices read
    // back and deciphered, and must be of RoomSize().
    CopyCheck(const platform::AtomicFileWriter& copy, std::uint64_t containerSize,
              std::string_view password, std::span<std::uint8_t> room);
    // A slice read back, and its data deciphered, which may hold a block that an earlier slice
    // began.
    [[nodiscard]] static constexpr std::size_t RoomSize() {
        return 2 * kSliceSize + cipher::kContainerBlockSize;
    }

    // After an enciphered piece of `written` bytes went to the copy: they are read back and
    // must decipher to the next of the document's bytes, `plain` being the piece enciphered.
    // Only the copy's file is read, never the bytes handed to it.
    void TakeEncipheredPiece(ByteView plain, std::size_t written);
    // After a deciphered piece of `written` bytes went to the copy: `container`, the piece of
    // the encrypted document it came from, deciphered again, must give the copy's bytes read
    // back.
    void TakeDecipheredPiece(ByteView container, std::size_t written);

    // Whether every piece so far passed; may be asked while a piece is being taken on another
    // thread.
    [[nodiscard]] bool passing() const { return passing_; }
    // Once the last piece was taken: whether the copy holds the whole document of dataLength
    // bytes, and its file nothing more.
    [[nodiscard]] bool Passed(std::uint64_t dataLength);

private:
    // The next `size` bytes of the copy's file, read back; empty when it gives fewer.
    ByteView ReadBack(std::size_t size);
    // The next container bytes, deciphered; empty with passing() false when refused.
    ByteView Decipher(ByteView container);
    // Matches deciphered bytes against the plain bytes held over, then against the front of
    // `plain`, which loses what was matched; false at the first difference.
    bool Match(ByteView deciphered, ByteView& plain);
    // Keeps plain bytes not deciphered yet for the next piece; false beyond a block.
    bool Hold(ByteView plain);

    const platform::AtomicFileWriter& copy_;
    cipher::ContainerDecoder decoder_;
    std::span<std::uint8_t> readBack_;
    std::span<std::uint8_t> deciphered_;
    std::uint64_t readBackBytes_ = 0;  // bytes of the copy read back so far
    std::uint64_t matched_ = 0;        // plain bytes found equal so far
    // Plain bytes given but not yet deciphered from the container: the encoder holds less than
    // a block of the document until the next piece completes it.
    std::array<std::uint8_t, cipher::kContainerBlockSize> held_{};
    std::size_t heldCount_ = 0;
    // Only ever falls, so that a flow can stop early on another thread's word.
    std::atomic<bool> passing_ = true;
};

}  // namespace ruvo::documents
