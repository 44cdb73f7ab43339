#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "ruvo/bytes.h"
#include "ruvo/cipher/container_codec.h"
#include "ruvo/platform/file_stream.h"

// The check that lets a document go: its copy, read back from the copy's file a piece at a
// time as it is written, shown to hold the document. Each piece is read back right after it
// was written, while it is still in the system's cache, on the thread that wrote it, so that
// the check costs a decipher of the container and a comparison but no second pass over either
// file.
//
// The container's side of each piece is deciphered by a decoder of the check's own and must
// give the plain side byte for byte, in order, and the whole. For an encrypted copy, the
// container is the copy read back and the plain side the document's pieces as they were read;
// for a decrypted copy, the container is the encrypted document's pieces as they were read,
// deciphered a second time, and the plain side the copy read back.
namespace ruvo::documents {

class CopyCheck {
public:
    // For a container of the given size, under the password; `readBack` receives the pieces
    // read back from the copy, and must hold the largest of them.
    CopyCheck(const platform::AtomicFileWriter& copy, std::uint64_t containerSize,
              std::string_view password, std::span<std::uint8_t> readBack);

    // After the enciphered piece `written` went to the copy: it is read back and deciphered
    // into `scratch` (free now, and as large as written), and must give the next of the
    // document's bytes, `plain` the piece just enciphered.
    void TakeEncipheredPiece(ByteView plain, ByteView written, std::span<std::uint8_t> scratch);
    // After the deciphered piece `written` went to the copy: `container`, the piece of the
    // encrypted document it came from, is deciphered again into `scratch` (free now, and as
    // large as container) and must give the copy's bytes read back.
    void TakeDecipheredPiece(ByteView container, ByteView written, std::span<std::uint8_t> scratch);

    // Whether every piece so far passed.
    [[nodiscard]] bool passing() const { return passing_; }
    // Once the last piece was taken: whether the copy holds the whole document of dataLength
    // bytes, and its file nothing more.
    [[nodiscard]] bool Passed(std::uint64_t dataLength);

private:
    // Reads back the bytes just written at the copy's end; empty when the copy gives fewer.
    ByteView ReadBack(std::size_t size);
    // Deciphers the next container bytes and compares them with the next plain bytes.
    void Compare(ByteView container, ByteView plain, std::span<std::uint8_t> scratch);
    // Matches deciphered bytes against the plain bytes held over, then against `plain`;
    // false at the first difference.
    bool Match(ByteView deciphered, ByteView plain);

    const platform::AtomicFileWriter& copy_;
    cipher::ContainerDecoder decoder_;
    std::span<std::uint8_t> readBack_;
    std::uint64_t written_ = 0;  // bytes of the copy read back so far
    std::uint64_t matched_ = 0;  // plain bytes found equal so far
    // Plain bytes given but not yet deciphered from the container: the encoder holds less than
    // a block of the document until the next piece completes it.
    std::array<std::uint8_t, cipher::kContainerBlockSize> held_{};
    std::size_t heldCount_ = 0;
    bool passing_ = true;
};

}  // namespace ruvo::documents
