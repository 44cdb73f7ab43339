#include "container_stream.h"

#include <algorithm>
#include <array>
#include <new>
#include <optional>
#include <span>

#include "copy_check.h"
#include "overlapped_io.h"
#include "ruvo/cipher/container_codec.h"
#include "ruvo/table_row.h"
#include "stream_steps.h"

namespace ruvo::documents {
namespace {

using cipher::ContainerDecoder;
using cipher::ContainerEncoder;
using cipher::ContainerFault;
using platform::AtomicFileWriter;
using platform::DocumentReader;
using platform::FileError;
using namespace stream;  // NOLINT(google-build-using-namespace): the steps every stream shares

// What the codec refuses, as the flows report it. More bytes than the size announced, or
// fewer by the end, mean the document changed while it was read. An output buffer too small
// would be a fault of ours (the buffers below are sized by the codec's own bounds); it must
// still never pass for a copy.
struct CodecFault {
    ContainerFault codec;
    Fault fault;
};

constexpr CodecFault kCodecFaults[] = {
    {ContainerFault::None, Fault::None},
    {ContainerFault::Incomplete, Fault::Incomplete},
    {ContainerFault::TooLarge, Fault::TooLarge},
    {ContainerFault::WrongPassword, Fault::WrongPassword},
    {ContainerFault::Overrun, Fault::ChangedWhileRead},
    {ContainerFault::ShortOutput, Fault::ChangedWhileRead},
};
static_assert(HasRowPerValue(kCodecFaults, &CodecFault::codec));

FlowFailure CodecFailure(ContainerFault fault) {
    return {RowOf(kCodecFaults, fault).fault};
}

// The check of a copy to be read back, with its room for what it reads back.
std::optional<CopyCheck> CheckFor(const CopyTarget& target, const AtomicFileWriter& copy,
                                  std::uint64_t containerSize, std::string_view password,
                                  FlowWorkspace& workspace) {
    if (!target.readBack) {
        return std::nullopt;
    }
    return std::optional<CopyCheck>(std::in_place, copy, containerSize, password,
                                    workspace.Buffer(BufferSlot::ReadBack, CopyCheck::RoomSize()));
}

// Pieces of a document to encipher: the smallest whole number of blocks that holds all of a
// smaller document and one byte more, so that a single read both takes it and finds its end.
std::size_t PlainPieceSize(std::size_t pieceSize, std::uint64_t documentSize) {
    constexpr std::uint64_t kBlock = cipher::kContainerBlockSize;
    const std::uint64_t holdsAll = (documentSize / kBlock + 1) * kBlock;
    return static_cast<std::size_t>(std::min<std::uint64_t>(pieceSize, holdsAll));
}

// Pieces of a container: all of a smaller one (whole blocks, or it is refused before any read).
std::size_t ContainerPieceSize(std::size_t pieceSize, std::uint64_t containerSize) {
    constexpr std::uint64_t kBlock = cipher::kContainerBlockSize;
    return static_cast<std::size_t>(
        std::min<std::uint64_t>(pieceSize, std::max(kBlock, containerSize)));
}

// A piece of a container's data, and what it came from.
struct DataPiece {
    ByteView data;    // header and padding removed; may be empty
    ByteView source;  // the container's bytes it came from; none after the last
};

// The data of an encrypted container, deciphered a piece at a time out of the pieces read.
class ContainerData {
public:
    ContainerData(DocumentReader& encrypted, std::string_view password, std::size_t pieceSize,
                  FlowWorkspace& workspace, bool readBack)
        : encrypted_(encrypted),
          decoder_(encrypted.size(), password),
          pieceSize_(ContainerPieceSize(pieceSize, encrypted.size())),
          input_(Inputs(workspace, pieceSize_, readBack)),
          output_(Outputs(workspace, pieceSize_)),
          onThisThread_(readBack),
          reader_(encrypted, OverlapOn(workspace.reads(), severalPieces())) {}

    // Whether the container is read in more than one piece.
    [[nodiscard]] bool severalPieces() const { return encrypted_.size() > pieceSize_; }
    [[nodiscard]] std::size_t pieceSize() const { return pieceSize_; }

    // Reads and deciphers the first piece; the codec checks the length in its first block
    // against the file's size before anything is handed out.
    FlowFailure Start() {
        if (encrypted_.size() == 0) {
            return ExpectEnd(encrypted_);
        }
        if (decoder_.fault() != ContainerFault::None) {
            return CodecFailure(decoder_.fault());
        }
        StartReading();
        return DecodePiece();
    }

    [[nodiscard]] std::uint64_t dataLength() const { return decoder_.dataLength().value_or(0); }
    [[nodiscard]] std::uint64_t consumed() const { return consumed_; }

    // The next piece, deciphered; one without a source after the last, once the end of the file
    // has been confirmed. A piece's data stays untouched until the next but one is asked for,
    // so that it can be written while the next is deciphered; its source, with the input
    // buffers of a checked copy, until the (2 + kChecksInFlight)-th after it is asked for, so
    // that it can be checked meanwhile.
    FlowFailure Next(DataPiece& piece) {
        if (!pending_) {
            if (decoder_.IsComplete()) {
                piece = {};
                return ExpectEnd(encrypted_);
            }
            if (const FlowFailure decoded = DecodePiece(); Stopped(decoded)) {
                return decoded;
            }
        }
        piece = *pending_;
        pending_.reset();
        return {};
    }

private:
    // Starts reading the next piece into the input buffer not being deciphered.
    void StartReading() {
        wanted_ = static_cast<std::size_t>(
            std::min<std::uint64_t>(pieceSize_, encrypted_.size() - requested_));
        requested_ += wanted_;
        reading_ = input_.Next().first(wanted_);
        reader_.Start(reading_);
    }

    // Takes the piece being read, starts reading the one after, and deciphers this one.
    FlowFailure DecodePiece() {
        const DocumentReader::Piece piece = reader_.Wait();
        if (piece.error != FileError::None) {
            return ReadFailure(piece.error);
        }
        if (piece.count != wanted_) {
            return kChanged;
        }
        consumed_ += piece.count;
        const ByteView read = reading_;
        if (requested_ < encrypted_.size()) {
            StartReading();
        }
        // The buffer handed out last may still be being written.
        const std::span<std::uint8_t> room = output_.Next();
        const cipher::CodecStep step =
            onThisThread_ ? decoder_.DecodeOnThisThread(read, room) : decoder_.Decode(read, room);
        if (!step.ok()) {
            return CodecFailure(step.fault);
        }
        pending_ = DataPiece{room.first(step.written), read};
        return {};
    }

    DocumentReader& encrypted_;
    ContainerDecoder decoder_;
    std::size_t pieceSize_;
    BufferRing input_;                  // pieces read from the file
    BufferRing output_;                 // their data, deciphered
    bool onThisThread_;                 // a check deciphers beside it (see Encrypt)
    OverlappedReader reader_;           // waits for its read when it goes
    std::size_t wanted_ = 0;            // bytes of the read in flight
    std::span<std::uint8_t> reading_;   // where the read in flight goes
    std::optional<DataPiece> pending_;  // deciphered, not yet handed out
    std::uint64_t requested_ = 0;       // bytes asked of the file
    std::uint64_t consumed_ = 0;        // bytes read from the file
};

FlowFailure Encrypt(const Stream& stream, const CopyTarget& target) {
    DocumentReader& document = stream.source;
    const std::string_view password = stream.password;
    FlowWorkspace& workspace = stream.workspace;
    // The length goes ahead of the data, so it is the size at opening; the end of the read
    // confirms it.
    ContainerEncoder encoder(document.size(), password);
    if (encoder.fault() != ContainerFault::None) {
        return CodecFailure(encoder.fault());
    }
    // One piece is read while the one before is enciphered into an output buffer, the output
    // before that is written and, for a checked copy, the one before that read back and
    // checked. A piece of whole blocks gains at most one block.
    const std::size_t pieceSize = PlainPieceSize(PieceSize(stream.pieceSize), document.size());
    BufferRing input = Inputs(workspace, pieceSize, target.readBack);
    BufferRing output = Outputs(workspace, pieceSize + cipher::kContainerBlockSize);
    AtomicFileWriter copy = AtomicFileWriter::Create(target.folder, target.name, target.options);
    if (copy.error() != FileError::None) {
        return WriteFailure(copy.error());
    }
    std::optional<CopyCheck> check =
        CheckFor(target, copy, encoder.containerSize(), password, workspace);
    // An empty document gives an empty copy, as the container cannot describe it.
    if (encoder.IsComplete()) {
        const FlowFailure end = ExpectEnd(document);
        return Stopped(end) ? end : Name(copy, target, check, 0);
    }
    const bool severalPieces = document.size() >= pieceSize;
    OverlappedWriter writer(copy, OverlapOn(workspace.writes(), severalPieces),
                            OverlapOn(workspace.checks(), severalPieces));
    OverlappedReader reader(document, OverlapOn(workspace.reads(), severalPieces));
    std::span<std::uint8_t> reading = input.Next();
    reader.Start(reading);
    std::uint64_t read = 0;
    while (true) {
        const DocumentReader::Piece piece = reader.Wait();
        if (piece.error != FileError::None) {
            return ReadFailure(piece.error);
        }
        read += piece.count;
        const bool atEnd = piece.count < reading.size();
        const ByteView data = reading.first(piece.count);
        if (!atEnd) {
            reading = input.Next();
            reader.Start(reading);
        }
        const std::span<std::uint8_t> out = output.Next();
        // A checked copy's pieces are deciphered again on the check's thread meanwhile: each
        // transform keeps to one thread, so that neither waits at the end of a piece for the
        // share of it that the other's work held up.
        const cipher::CodecStep step =
            target.readBack ? encoder.EncodeOnThisThread(data, out) : encoder.Encode(data, out);
        if (!step.ok()) {
            return CodecFailure(step.fault);
        }
        if (atEnd && !encoder.IsComplete()) {
            return kChanged;
        }
        const ByteView written = out.first(step.written);
        const auto checkPiece = [&check, data, size = written.size()] {
            check->TakeEncipheredPiece(data, size);
        };
        if (const FlowFailure handed = WritePiece(writer, check, written, checkPiece);
            Stopped(handed)) {
            return handed;
        }
        Report(stream.progress, read);
        // Before the next piece and before the copy is named; what was written so far goes
        // with the unnamed copy.
        if (Cancelled(stream.cancel)) {
            return kCancelled;
        }
        if (atEnd) {
            return FinishCopy(writer, copy, target, check, document.size());
        }
    }
}

FlowFailure Decrypt(const Stream& stream, const CopyTarget& target) {
    DocumentReader& encrypted = stream.source;
    FlowWorkspace& workspace = stream.workspace;
    ContainerData data(encrypted, stream.password, PieceSize(stream.pieceSize), workspace,
                       target.readBack);
    if (const FlowFailure start = data.Start(); Stopped(start)) {
        return start;
    }
    AtomicFileWriter copy = AtomicFileWriter::Create(target.folder, target.name, target.options);
    if (copy.error() != FileError::None) {
        return WriteFailure(copy.error());
    }
    std::optional<CopyCheck> check =
        CheckFor(target, copy, encrypted.size(), stream.password, workspace);
    OverlappedWriter writer(copy, OverlapOn(workspace.writes(), data.severalPieces()),
                            OverlapOn(workspace.checks(), data.severalPieces()));
    while (true) {
        // Before the next piece and before the copy is named, as in Encrypt.
        if (Cancelled(stream.cancel)) {
            return kCancelled;
        }
        DataPiece piece;
        if (const FlowFailure next = data.Next(piece); Stopped(next)) {
            return next;
        }
        if (piece.source.empty()) {
            return FinishCopy(writer, copy, target, check, data.dataLength());
        }
        const auto checkPiece = [&check, source = piece.source, size = piece.data.size()] {
            check->TakeDecipheredPiece(source, size);
        };
        if (const FlowFailure handed = WritePiece(writer, check, piece.data, checkPiece);
            Stopped(handed)) {
            return handed;
        }
        Report(stream.progress, data.consumed());
    }
}

// Deciphers the whole container and keeps nothing: the codec refuses a wrong length, a size
// that is no container and padding that is not the format's.
FlowFailure Verify(const Stream& stream) {
    ContainerData data(stream.source, stream.password, PieceSize(stream.pieceSize),
                       stream.workspace, false);
    if (const FlowFailure start = data.Start(); Stopped(start)) {
        return start;
    }
    while (true) {
        if (Cancelled(stream.cancel)) {
            return kCancelled;
        }
        DataPiece piece;
        if (const FlowFailure next = data.Next(piece); Stopped(next) || piece.source.empty()) {
            return next;
        }
        Report(stream.progress, data.consumed());
    }
}

}  // namespace

FlowFailure ReadFailure(FileError error) {
    return FileFailure(error == FileError::TooLarge ? Fault::TooLarge : Fault::ReadFailed, error);
}

std::size_t PieceSize(std::size_t requested) {
    constexpr std::size_t kBlock = cipher::kContainerBlockSize;
    return std::max(kBlock, requested / kBlock * kBlock);
}

FlowFailure EncipherToCopy(const Stream& stream, const CopyTarget& copy) {
    return WithPieces(stream.workspace, [&] { return Encrypt(stream, copy); });
}

FlowFailure DecipherToCopy(const Stream& stream, const CopyTarget& copy) {
    return WithPieces(stream.workspace, [&] { return Decrypt(stream, copy); });
}

FlowFailure VerifyContainer(const Stream& stream) {
    return WithPieces(stream.workspace, [&] { return Verify(stream); });
}

}  // namespace ruvo::documents
