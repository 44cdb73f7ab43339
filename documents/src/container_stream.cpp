#include "container_stream.h"

#include <algorithm>
#include <array>
#include <new>
#include <span>

#include "overlapped_io.h"
#include "ruvo/cipher/container.h"
#include "ruvo/cipher/des.h"

namespace ruvo::documents {
namespace {

using platform::AtomicFileWriter;
using platform::DocumentReader;
using platform::FileError;

constexpr std::size_t kBlockSize = 8;
constexpr std::size_t kHeaderSize = 4;
// A container of N bytes holds more than N - 12 and at most N - 4 bytes of data.
constexpr std::int64_t kLeastSpareBytes = kHeaderSize;
constexpr std::int64_t kMostSpareBytes = kHeaderSize + kBlockSize - 1;

// The container's length header: a signed 32-bit little-endian integer.
void StoreLength(std::span<std::uint8_t> header, std::uint32_t length) {
    for (std::size_t i = 0; i < kHeaderSize; ++i) {
        header[i] = static_cast<std::uint8_t>(length >> (8 * i));
    }
}

std::int64_t LoadLength(std::span<const std::uint8_t> header) {
    std::uint32_t value = 0;
    for (std::size_t i = kHeaderSize; i-- > 0;) {
        value = (value << 8) | header[i];
    }
    return static_cast<std::int32_t>(value);
}

std::size_t RoundUpToBlock(std::size_t size) {
    return (size + kBlockSize - 1) / kBlockSize * kBlockSize;
}

StreamResult ReadStop(FileError error) {
    return {StreamStop::ReadFailed, error};
}

StreamResult WriteStop(FileError error) {
    return {StreamStop::WriteFailed, error};
}

void Report(const StreamProgress& progress, std::uint64_t done) {
    if (progress) {
        progress(done);
    }
}

// Confirms that nothing follows the bytes already read: a document that grew while it was
// read would otherwise lose its end without a word.
StreamResult ExpectEnd(DocumentReader& reader) {
    std::array<std::uint8_t, 1> probe{};
    const DocumentReader::Piece piece = reader.Read(probe);
    if (piece.error != FileError::None) {
        return ReadStop(piece.error);
    }
    return piece.count == 0 ? StreamResult{} : StreamResult{StreamStop::Changed};
}

StreamResult Commit(AtomicFileWriter& copy) {
    const FileError error = copy.Commit();
    return error == FileError::None ? StreamResult{} : WriteStop(error);
}

// The data of an encrypted container, deciphered a piece at a time.
class ContainerData {
public:
    ContainerData(DocumentReader& encrypted, std::string_view password, std::size_t pieceSize)
        : encrypted_(encrypted),
          password_(password),
          buffers_{Bytes(pieceSize), Bytes(pieceSize), Bytes(pieceSize)},
          reader_(encrypted) {}

    // Reads the first piece and checks the length in its first block against the file's size;
    // nothing else is deciphered before the length is accepted.
    StreamResult Start() {
        const std::uint64_t size = encrypted_.size();
        if (size == 0) {
            return ExpectEnd(encrypted_);
        }
        if (size > static_cast<std::uint64_t>(cipher::kMaxContainerSize)) {
            return {StreamStop::TooLarge};
        }
        // Every container is whole blocks, whatever its password: a cut or foreign file.
        if (size % kBlockSize != 0) {
            return {StreamStop::Incomplete};
        }
        StartReading();
        if (const StreamResult read = ReadPiece(); !read.ok()) {
            return read;
        }
        const std::span<std::uint8_t> first = pending_.first(kBlockSize);
        cipher::DesTransformBuffer(first, password_, cipher::Direction::Decipher);
        const std::int64_t length = LoadLength(first);
        const auto signedSize = static_cast<std::int64_t>(size);
        if (length < 1 || length < signedSize - kMostSpareBytes ||
            length > signedSize - kLeastSpareBytes) {
            return {StreamStop::NotAContainer};
        }
        cipher::DesTransformBuffer(pending_.subspan(kBlockSize), password_,
                                   cipher::Direction::Decipher);
        pending_ = pending_.subspan(kHeaderSize);
        remaining_ = static_cast<std::uint64_t>(length);
        dataLength_ = remaining_;
        return {};
    }

    [[nodiscard]] std::uint64_t dataLength() const { return dataLength_; }
    [[nodiscard]] std::uint64_t consumed() const { return consumed_; }

    // The next piece of data, header and padding removed; empty after the last one, once the
    // end of the file has been confirmed. A piece stays valid until the next but one is asked
    // for, so that it can be written while the next is deciphered.
    StreamResult Next(ByteView& data) {
        data = {};
        if (remaining_ == 0) {
            return consumed_ == encrypted_.size() ? ExpectEnd(encrypted_)
                                                  : StreamResult{StreamStop::Changed};
        }
        if (pending_.empty()) {
            if (const StreamResult read = ReadPiece(); !read.ok()) {
                return read;
            }
            cipher::DesTransformBuffer(pending_, password_, cipher::Direction::Decipher);
        }
        data = pending_.first(
            static_cast<std::size_t>(std::min<std::uint64_t>(pending_.size(), remaining_)));
        remaining_ -= data.size();
        pending_ = {};
        return {};
    }

private:
    // Starts reading the next piece into the buffer after the one last handed out.
    void StartReading() {
        wanted_ = static_cast<std::size_t>(
            std::min<std::uint64_t>(buffers_[0].size(), encrypted_.size() - requested_));
        requested_ += wanted_;
        reading_ = std::span(buffers_[next_]).first(wanted_);
        next_ = (next_ + 1) % kPieceBuffers;
        reader_.Start(reading_);
    }

    // Takes the piece being read, and starts reading the one after while this one is
    // deciphered.
    StreamResult ReadPiece() {
        const DocumentReader::Piece piece = reader_.Wait();
        if (piece.error != FileError::None) {
            return ReadStop(piece.error);
        }
        if (piece.count != wanted_) {
            return {StreamStop::Changed};
        }
        consumed_ += piece.count;
        pending_ = reading_;
        if (requested_ < encrypted_.size()) {
            StartReading();
        }
        return {};
    }

    static constexpr std::size_t kPieceBuffers = 3;  // one read, one deciphered, one written

    DocumentReader& encrypted_;
    std::string_view password_;
    std::array<Bytes, kPieceBuffers> buffers_;  // used in turn
    OverlappedReader reader_;                   // before the buffers in destruction
    std::size_t next_ = 0;                      // the buffer the next read goes to
    std::size_t wanted_ = 0;                    // bytes of the read in flight
    std::span<std::uint8_t> reading_;           // where the read in flight goes
    std::span<std::uint8_t> pending_;           // deciphered bytes not yet handed out
    std::uint64_t requested_ = 0;               // bytes asked of the file
    std::uint64_t consumed_ = 0;                // bytes read from the file
    std::uint64_t remaining_ = 0;               // data bytes not yet handed out
    std::uint64_t dataLength_ = 0;
};

StreamResult Encrypt(DocumentReader& document, const CopyTarget& target, std::string_view password,
                     std::size_t pieceSize, const StreamProgress& progress) {
    // The length goes ahead of the data, so it is the size at opening; the end of the read
    // confirms it.
    const std::uint64_t length = document.size();
    if (length != 0 && !cipher::ContainerSize(static_cast<std::int64_t>(length))) {
        return {StreamStop::TooLarge};
    }
    // One buffer is read while another is enciphered and a third written.
    std::array<Bytes, 3> buffers{Bytes(pieceSize), Bytes(pieceSize), Bytes(pieceSize)};
    AtomicFileWriter copy = AtomicFileWriter::Create(target.path, target.options);
    if (copy.error() != FileError::None) {
        return WriteStop(copy.error());
    }
    // An empty document gives an empty copy, as the container cannot describe it.
    if (length == 0) {
        const StreamResult end = ExpectEnd(document);
        return end.ok() ? Commit(copy) : end;
    }
    OverlappedWriter writer(copy);
    OverlappedReader reader(document);
    StoreLength(buffers[0], static_cast<std::uint32_t>(length));
    std::size_t filled = kHeaderSize;
    reader.Start(std::span(buffers[0]).subspan(filled));
    std::uint64_t read = 0;
    for (std::size_t turn = 0;; turn = (turn + 1) % buffers.size(), filled = 0) {
        Bytes& buffer = buffers[turn];
        const DocumentReader::Piece piece = reader.Wait();
        if (piece.error != FileError::None) {
            return ReadStop(piece.error);
        }
        filled += piece.count;
        read += piece.count;
        const bool atEnd = filled < buffer.size();
        if (read > length || (atEnd && read != length)) {
            return {StreamStop::Changed};
        }
        if (atEnd) {
            const std::size_t padded = RoundUpToBlock(filled);
            std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(filled),
                      buffer.begin() + static_cast<std::ptrdiff_t>(padded), 0);
            filled = padded;
        } else {
            // The buffer after this one was last written two pieces ago; that write is done.
            reader.Start(buffers[(turn + 1) % buffers.size()]);
        }
        const std::span<std::uint8_t> blocks = std::span(buffer).first(filled);
        cipher::DesTransformBuffer(blocks, password, cipher::Direction::Encipher);
        if (const FileError error = writer.Submit(blocks); error != FileError::None) {
            return WriteStop(error);
        }
        Report(progress, read);
        if (atEnd) {
            const FileError error = writer.Finish();
            return error == FileError::None ? Commit(copy) : WriteStop(error);
        }
    }
}

StreamResult Decrypt(DocumentReader& encrypted, const CopyTarget& target, std::string_view password,
                     std::size_t pieceSize, const StreamProgress& progress) {
    ContainerData data(encrypted, password, pieceSize);
    if (const StreamResult start = data.Start(); !start.ok()) {
        return start;
    }
    AtomicFileWriter copy = AtomicFileWriter::Create(target.path, target.options);
    if (copy.error() != FileError::None) {
        return WriteStop(copy.error());
    }
    OverlappedWriter writer(copy);
    while (true) {
        ByteView piece;
        if (const StreamResult next = data.Next(piece); !next.ok()) {
            return next;
        }
        if (piece.empty()) {
            const FileError error = writer.Finish();
            return error == FileError::None ? Commit(copy) : WriteStop(error);
        }
        if (const FileError error = writer.Submit(piece); error != FileError::None) {
            return WriteStop(error);
        }
        Report(progress, data.consumed());
    }
}

StreamResult Holds(const std::string& encryptedPath, const std::string& plainPath,
                   std::string_view password, std::size_t pieceSize,
                   const StreamProgress& progress) {
    DocumentReader encrypted = DocumentReader::Open(encryptedPath);
    if (encrypted.error() != FileError::None) {
        return ReadStop(encrypted.error());
    }
    DocumentReader plain = DocumentReader::Open(plainPath);
    if (plain.error() != FileError::None) {
        return ReadStop(plain.error());
    }
    ContainerData data(encrypted, password, pieceSize);
    if (!data.Start().ok() || data.dataLength() != plain.size()) {
        return {StreamStop::Mismatch};
    }
    Bytes expected(pieceSize);
    std::uint64_t compared = 0;
    while (true) {
        ByteView piece;
        if (const StreamResult next = data.Next(piece); !next.ok()) {
            return next;
        }
        if (piece.empty()) {
            return ExpectEnd(plain).ok() ? StreamResult{} : StreamResult{StreamStop::Mismatch};
        }
        const std::span<std::uint8_t> own = std::span(expected).first(piece.size());
        const DocumentReader::Piece read = plain.Read(own);
        if (read.error != FileError::None) {
            return ReadStop(read.error);
        }
        if (read.count != piece.size() || !std::ranges::equal(own, piece)) {
            return {StreamStop::Mismatch};
        }
        compared += piece.size();
        Report(progress, compared);
    }
}

// The pieces are the only memory that grows with the work; failing to get them is a refusal,
// never an exception.
template <typename Work>
StreamResult WithPieces(Work work) {
    try {
        return work();
    } catch (const std::bad_alloc&) {
        return {StreamStop::TooLarge};
    }
}

}  // namespace

std::size_t PieceSize(std::size_t requested) {
    return std::max(kBlockSize, requested / kBlockSize * kBlockSize);
}

StreamResult EncryptDocument(DocumentReader& document, const CopyTarget& copy,
                             std::string_view password, std::size_t pieceSize,
                             const StreamProgress& progress) {
    return WithPieces(
        [&] { return Encrypt(document, copy, password, PieceSize(pieceSize), progress); });
}

StreamResult DecryptDocument(DocumentReader& encrypted, const CopyTarget& copy,
                             std::string_view password, std::size_t pieceSize,
                             const StreamProgress& progress) {
    return WithPieces(
        [&] { return Decrypt(encrypted, copy, password, PieceSize(pieceSize), progress); });
}

StreamResult ContainerHolds(const std::string& encryptedPath, const std::string& plainPath,
                            std::string_view password, std::size_t pieceSize,
                            const StreamProgress& progress) {
    return WithPieces(
        [&] { return Holds(encryptedPath, plainPath, password, PieceSize(pieceSize), progress); });
}

}  // namespace ruvo::documents
