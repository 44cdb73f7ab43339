/*
 * Runs the strong format's three flows: sealing a document into a strong copy, opening a strong
 * file into a plain copy, and verifying a strong file without writing. Work moves in pieces of up
 * to two chunks. The next piece is read while the current one is sealed or opened, with its two
 * chunks handled at once, and the result goes to an OverlappedWriter, which hands each written
 * piece of a checked copy to a SealedCopyCheck. SealedData is the reading side that Open and
 * Verify share, and each entry point runs under WithPieces, so a failed buffer allocation comes
 * back as an out-of-memory failure.
 */
#include "strong_stream.h"

#include <algorithm>
#include <optional>

#include "overlapped_io.h"
#include "ruvo/cipher/strong_codec.h"
#include "ruvo/table_row.h"
#include "sealed_copy_check.h"
#include "stream_steps.h"

namespace ruvo::documents {
namespace {

namespace strong = cipher::strong;
using platform::AtomicFileWriter;
using platform::DocumentReader;
using platform::FileError;
using namespace stream;  // NOLINT(google-build-using-namespace): the steps every stream shares

// Two chunks to a piece, one for each core.
constexpr std::uint64_t kChunksPerPiece = 2;
// Plain bytes in a full piece; only the last piece may be shorter.
constexpr std::uint64_t kPlainPiece = kChunksPerPiece * strong::kChunkSize;
constexpr std::uint64_t kStoredPiece = kChunksPerPiece * strong::kStoredChunkSize;

// What the codec refuses, as the flows report it. An output buffer too small would be a fault
// of ours (the buffers are sized by the format's own bounds); it must still never pass for a
// copy.
struct CodecFault {
    strong::Fault codec;
    Fault fault;
};

constexpr CodecFault kCodecFaults[] = {
    {strong::Fault::None, Fault::None},
    {strong::Fault::Incomplete, Fault::Incomplete},
    {strong::Fault::NewerVersion, Fault::NewerVersion},
    {strong::Fault::Damaged, Fault::Damaged},
    {strong::Fault::DamagedChunk, Fault::DamagedAt},
    {strong::Fault::WrongPassword, Fault::WrongPassword},
    {strong::Fault::NoMemory, Fault::KeyOutOfMemory},
    {strong::Fault::ShortOutput, Fault::ChangedWhileRead},
};
static_assert(HasRowPerValue(kCodecFaults, &CodecFault::codec));

// A damaged chunk is told by its offset in the file.
FlowFailure CodecFailure(strong::Fault fault, std::uint64_t chunkOffset = 0) {
    // The offset is kept only for a damaged chunk; every other fault reports 0.
    return {.fault = RowOf(kCodecFaults, fault).fault,
            .at = fault == strong::Fault::DamagedChunk ? chunkOffset : 0};
}

// Runs part of a piece's work on the transforms' thread while the caller does the other: the
// chunks of a piece are independent.
template <typename Work>
void TwoAtOnce(FlowWorkspace& workspace, std::uint64_t parts, Work work) {
    // With one chunk there is nothing to share, so the caller does work(0) alone; otherwise the
    // transforms' thread does work(1) meanwhile.
    if (parts > 1) {
        workspace.transforms().Run([&work] { work(1); });
    }
    work(0);
    // The wait is needed before returning, because the job holds work by reference and the caller
    // goes on to read what the job wrote.
    if (parts > 1) {
        workspace.transforms().Wait();
    }
}

// Where a document's chunks fall into pieces.
struct PlainLayout {
    std::uint64_t size;
    [[nodiscard]] std::uint64_t chunks() const { return strong::ChunkCount(size); }
    [[nodiscard]] std::uint64_t pieces() const {
        // Rounds up: a document of 5 chunks makes 3 pieces, the last holding one chunk.
        return (chunks() + kChunksPerPiece - 1) / kChunksPerPiece;
    }
    [[nodiscard]] std::size_t PieceSize(std::uint64_t piece) const {
        // Full pieces take kPlainPiece bytes and the last takes the rest; for example a document
        // of kPlainPiece + 10 bytes gives piece 1 ten bytes. The piece index must stay below
        // pieces().
        return static_cast<std::size_t>(std::min(kPlainPiece, size - piece * kPlainPiece));
    }
};

// Seals the chunks of one piece into out, the two at once; false when the codec refused.
bool SealPiece(const strong::Sealer& sealer, FlowWorkspace& workspace, std::uint64_t firstChunk,
               bool lastPiece, ByteView plain, std::span<std::uint8_t> out) {
    // One or two chunks, depending on the piece's own length.
    const std::uint64_t chunks = strong::ChunkCount(plain.size());
    std::array<bool, kChunksPerPiece> sealed{};
    TwoAtOnce(workspace, chunks, [&](std::uint64_t i) {
        const std::size_t at = static_cast<std::size_t>(i) * strong::kChunkSize;
        const std::size_t size = std::min(strong::kChunkSize, plain.size() - at);
        // Each stored chunk is kTagSize longer than its plain chunk, so chunk 1's output starts at
        // kChunkSize + kTagSize. Only the document's very last chunk is sealed as final.
        sealed[i] =
            sealer.SealChunk(firstChunk + i, lastPiece && i + 1 == chunks, plain.subspan(at, size),
                             out.subspan(at + i * strong::kTagSize, size + strong::kTagSize));
    });
    // sealed[1] is read only when the piece has two chunks; with one it stays false.
    return sealed[0] && (chunks == 1 || sealed[1]);
}

FlowFailure Seal(const Stream& stream, const CopyTarget& target) {
    const PasswordKeyResult key = stream.keys->ForWriting(stream.password);
    if (key.fault != Fault::None) {
        return {key.fault};
    }
    const strong::Sealer sealer(key.key);
    // A sealer that could not be set up is reported as a memory shortage.
    if (!sealer.ok()) {
        return {Fault::OutOfMemory};
    }
    DocumentReader& document = stream.source;
    FlowWorkspace& workspace = stream.workspace;
    const PlainLayout layout{document.size()};
    // max keeps the buffers non-empty when the first piece has no bytes.
    const std::size_t pieceSize = std::max<std::size_t>(1, layout.PieceSize(0));
    // With read-back the ring holds more inputs, since a written piece's plain bytes stay in use
    // until its check has run.
    BufferRing input = Inputs(workspace, pieceSize, target.readBack);
    // The first piece goes out behind the preamble, in one write.
    BufferRing output =
        Outputs(workspace, strong::kPreambleSize + pieceSize + kChunksPerPiece * strong::kTagSize);
    // The copy is created only after the key and sealer are ready, so a refused password stops the
    // flow before any copy exists.
    AtomicFileWriter copy = AtomicFileWriter::Create(target.folder, target.name, target.options);
    if (copy.error() != FileError::None) {
        return WriteFailure(copy.error());
    }
    std::optional<SealedCopyCheck> check;
    if (target.readBack) {
        check.emplace(copy, *key.key,
                      workspace.Buffer(BufferSlot::ReadBack, SealedCopyCheck::RoomSize()));
    }
    const bool severalPieces = layout.pieces() > 1;
    OverlappedWriter writer(copy, OverlapOn(workspace.writes(), severalPieces),
                            OverlapOn(workspace.checks(), severalPieces));
    OverlappedReader reader(document, OverlapOn(workspace.reads(), severalPieces));
    // The first read starts before the loop, so each pass can start the next read before it seals
    // the current piece.
    std::span<std::uint8_t> reading = input.Next().first(layout.PieceSize(0));
    reader.Start(reading);
    std::uint64_t read = 0;
    for (std::uint64_t piece = 0; piece < layout.pieces(); ++piece) {
        const DocumentReader::Piece got = reader.Wait();
        if (got.error != FileError::None) {
            return ReadFailure(got.error);
        }
        // Fewer bytes than the layout expects means the document shrank after its size was taken.
        if (got.count != reading.size()) {
            return kChanged;
        }
        read += got.count;
        const ByteView data = reading;
        const bool lastPiece = piece + 1 == layout.pieces();
        // The next read goes into a fresh input buffer so it can run while this piece is sealed;
        // none starts after the last piece.
        if (!lastPiece) {
            reading = input.Next().first(layout.PieceSize(piece + 1));
            reader.Start(reading);
        }
        // With two output buffers, this one was last handed over two pieces ago, and WritePiece
        // waited for that write before it handed over the piece in between.
        const std::span<std::uint8_t> out = output.Next();
        const bool first = piece == 0;
        // Only the first piece's buffer opens with the preamble; for later pieces copy_n copies
        // nothing.
        const std::size_t head = first ? strong::kPreambleSize : 0;
        std::copy_n(sealer.preamble().begin(), head, out.begin());
        const std::uint64_t firstChunk = piece * kChunksPerPiece;
        // Whatever the codec refused is reported as ShortOutput, which the table maps to
        // ChangedWhileRead.
        if (!SealPiece(sealer, workspace, firstChunk, lastPiece, data, out.subspan(head))) {
            return CodecFailure(strong::Fault::ShortOutput);
        }
        // One tag per chunk: a piece of two full chunks stores 2·kChunkSize + 2·kTagSize bytes.
        const std::size_t stored = data.size() + strong::kTagSize * strong::ChunkCount(data.size());
        // The plain bytes and flags are captured by value because the lambda runs later on the
        // check's thread; check is declared before writer, so it is destroyed after it.
        const auto checkPiece = [&check, data, firstChunk, lastPiece, first] {
            if (first) {
                // The preamble is taken before the first chunks, in the order the single first
                // write laid them out.
                check->TakePreamble();
            }
            check->TakeSealedPiece(data, firstChunk, lastPiece);
        };
        if (const FlowFailure handed =
                WritePiece(writer, check, out.first(head + stored), checkPiece);
            Stopped(handed)) {
            return handed;
        }
        // Progress counts plain bytes read.
        Report(stream.progress, read);
        if (Cancelled(stream.cancel)) {
            return kCancelled;
        }
    }
    if (const FlowFailure end = ExpectEnd(document); Stopped(end)) {
        return end;
    }
    // The check must have matched exactly the document's size for the copy to be named.
    return FinishCopy(writer, copy, target, check, document.size());
}

// A piece of a strong file, opened.
struct OpenedPiece {
    ByteView data;    // the document's bytes it holds
    ByteView stored;  // the file's bytes it came from; none after the last
    std::uint64_t firstChunk = 0;
};

// The document in a strong file, opened a piece at a time out of the pieces read, as
// ContainerData does for the exchange format.
class SealedData {
public:
    SealedData(const Stream& stream, bool readBack) : stream_(stream), readBack_(readBack) {}

    // Reads and checks the preamble, finds the password key and opens the file key; then starts
    // reading the first piece.
    FlowFailure Start() {
        DocumentReader& file = stream_.source;
        strong::Preamble preamble{};
        // A file shorter than the preamble is read only as far as it goes, so CheckPreamble judges
        // the bytes that are there instead of the read failing as kChanged.
        const std::size_t head =
            static_cast<std::size_t>(std::min<std::uint64_t>(file.size(), preamble.size()));
        if (const FlowFailure read = ReadExactly(file, std::span(preamble).first(head));
            Stopped(read)) {
            return read;
        }
        if (const strong::Fault fault =
                strong::Opener::CheckPreamble(ByteView(preamble).first(head));
            fault != strong::Fault::None) {
            return CodecFailure(fault);
        }
        // Salt and parameters come from the file, so the password derives the key the file was
        // sealed under.
        const PasswordKeyResult key =
            stream_.keys->ForReading(stream_.password, strong::Opener::SaltOf(preamble),
                                     strong::Opener::ParametersOf(preamble));
        if (key.fault != Fault::None) {
            return {key.fault};
        }
        opener_.emplace(preamble, *key.key);
        if (opener_->fault() != strong::Fault::None) {
            return CodecFailure(opener_->fault());
        }
        layout_ = *strong::ChunkLayout::Of(file.size());
        // Rounds up, as PlainLayout::pieces does.
        pieces_ = (layout_.chunks + kChunksPerPiece - 1) / kChunksPerPiece;
        // max keeps the buffers non-empty when the file holds no chunks.
        const std::size_t pieceSize = std::max<std::size_t>(1, StoredSize(0));
        input_.emplace(Inputs(stream_.workspace, pieceSize, readBack_));
        output_.emplace(Outputs(stream_.workspace, pieceSize));
        reader_.emplace(file, OverlapOn(stream_.workspace.reads(), severalPieces()));
        // The preamble's bytes count as consumed, so progress is reported in file bytes.
        consumed_ = head;
        StartReading();
        return {};
    }

    [[nodiscard]] bool severalPieces() const { return pieces_ > 1; }
    [[nodiscard]] const strong::Opener& opener() const { return *opener_; }
    [[nodiscard]] const strong::ChunkLayout& layout() const { return layout_; }
    [[nodiscard]] std::uint64_t dataLength() const { return opened_; }
    [[nodiscard]] std::uint64_t consumed() const { return consumed_; }

    // The next piece, opened; one without stored bytes after the last, once the end of the file
    // has been confirmed. Buffers stay untouched as ContainerData's do.
    FlowFailure Next(OpenedPiece& piece) {
        // After the last piece, one more read must find the file's end; only then does the empty
        // piece tell the caller it is done.
        if (next_ == pieces_) {
            piece = {};
            return ExpectEnd(stream_.source);
        }
        const DocumentReader::Piece got = reader_->Wait();
        if (got.error != FileError::None) {
            return ReadFailure(got.error);
        }
        // A short read means the file shrank after its size was taken.
        if (got.count != reading_.size()) {
            return kChanged;
        }
        consumed_ += got.count;
        const ByteView stored = reading_;
        // next_ moves on first, so StartReading sizes the read for the following piece.
        const std::uint64_t index = next_++;
        if (next_ < pieces_) {
            StartReading();
        }
        // As in Seal, two output buffers alternate, and the writer's wait on the previous write
        // keeps this one free.
        const std::span<std::uint8_t> out = output_->Next();
        const std::uint64_t firstChunk = index * kChunksPerPiece;
        // The last piece may hold a single chunk: 3 chunks give pieces of 2 and 1.
        const std::uint64_t chunks = std::min(kChunksPerPiece, layout_.chunks - firstChunk);
        std::array<strong::Opener::ChunkResult, kChunksPerPiece> results{};
        TwoAtOnce(stream_.workspace, chunks, [&](std::uint64_t i) {
            // Stored chunks sit kStoredChunkSize apart; the size comes from the layout because the
            // file's last chunk may be shorter.
            const std::size_t at = static_cast<std::size_t>(i) * strong::kStoredChunkSize;
            const std::size_t size = static_cast<std::size_t>(layout_.StoredSize(firstChunk + i));
            results[i] = opener_->OpenStoredChunk(layout_, firstChunk + i, stored.subspan(at, size),
                                                  out.subspan(i * strong::kChunkSize));
        });
        // Results are looked at in chunk order, so the earliest damaged chunk's offset is the one
        // reported.
        std::size_t written = 0;
        for (std::uint64_t i = 0; i < chunks; ++i) {
            if (results[i].fault != strong::Fault::None) {
                return CodecFailure(results[i].fault, layout_.Offset(firstChunk + i));
            }
            written += results[i].written;
        }
        // opened_ becomes the document length that is handed to the check and to FinishCopy.
        opened_ += written;
        // data is the output buffer cut to what was opened; stored keeps the read buffer so the
        // check can open it again.
        piece = {out.first(written), stored, firstChunk};
        return {};
    }

private:
    // Sums the chunks' own stored sizes because the file's last chunk may be short; with 3 chunks,
    // piece 1 counts only chunk 2.
    [[nodiscard]] std::size_t StoredSize(std::uint64_t piece) const {
        const std::uint64_t first = piece * kChunksPerPiece;
        const std::uint64_t last = std::min(first + kChunksPerPiece, layout_.chunks);
        std::uint64_t size = 0;
        for (std::uint64_t i = first; i < last; ++i) {
            size += layout_.StoredSize(i);
        }
        return static_cast<std::size_t>(size);
    }

    void StartReading() {
        reading_ = input_->Next().first(StoredSize(next_));
        reader_->Start(reading_);
    }

    const Stream& stream_;
    bool readBack_;
    std::optional<strong::Opener> opener_;
    strong::ChunkLayout layout_;
    std::uint64_t pieces_ = 0;
    std::uint64_t next_ = 0;  // the piece being read
    std::optional<BufferRing> input_;
    std::optional<BufferRing> output_;
    std::optional<OverlappedReader> reader_;  // waits for its read when it goes
    std::span<std::uint8_t> reading_;
    std::uint64_t consumed_ = 0;
    std::uint64_t opened_ = 0;
};

// The preamble and key are checked before AtomicFileWriter::Create, so a wrong password stops the
// flow before any copy is made.
FlowFailure Open(const Stream& stream, const CopyTarget& target) {
    SealedData data(stream, target.readBack);
    if (const FlowFailure start = data.Start(); Stopped(start)) {
        return start;
    }
    AtomicFileWriter copy = AtomicFileWriter::Create(target.folder, target.name, target.options);
    if (copy.error() != FileError::None) {
        return WriteFailure(copy.error());
    }
    std::optional<SealedCopyCheck> check;
    if (target.readBack) {
        // The check opens each stored chunk again with the same opener and layout the data was
        // opened with.
        check.emplace(copy, data.opener(), data.layout(),
                      stream.workspace.Buffer(BufferSlot::ReadBack, SealedCopyCheck::RoomSize()));
    }
    OverlappedWriter writer(copy, OverlapOn(stream.workspace.writes(), data.severalPieces()),
                            OverlapOn(stream.workspace.checks(), data.severalPieces()));
    while (true) {
        // Cancellation is looked at before each piece, the end check included.
        if (Cancelled(stream.cancel)) {
            return kCancelled;
        }
        OpenedPiece piece;
        if (const FlowFailure next = data.Next(piece); Stopped(next)) {
            return next;
        }
        // Empty stored bytes mark the end, which Next reports only after confirming that nothing
        // follows.
        if (piece.stored.empty()) {
            return FinishCopy(writer, copy, target, check, data.dataLength());
        }
        // piece is captured by value because the lambda runs on the check's thread after this loop
        // has moved on.
        const auto checkPiece = [&check, piece] {
            check->TakeOpenedPiece(piece.stored, piece.firstChunk, piece.data.size());
        };
        if (const FlowFailure handed = WritePiece(writer, check, piece.data, checkPiece);
            Stopped(handed)) {
            return handed;
        }
        // Progress is in file bytes consumed, with the preamble included.
        Report(stream.progress, data.consumed());
    }
}

// Opens every chunk and drops the plain bytes. It passes only when each chunk opened and the file
// ended where its layout says.
FlowFailure Verify(const Stream& stream) {
    SealedData data(stream, false);
    if (const FlowFailure start = data.Start(); Stopped(start)) {
        return start;
    }
    while (true) {
        if (Cancelled(stream.cancel)) {
            return kCancelled;
        }
        OpenedPiece piece;
        // At the end piece, next holds the end check's result, which becomes Verify's own.
        if (const FlowFailure next = data.Next(piece); Stopped(next) || piece.stored.empty()) {
            return next;
        }
        Report(stream.progress, data.consumed());
    }
}

}  // namespace

FlowFailure SealToCopy(const Stream& stream, const CopyTarget& copy) {
    return WithPieces(stream.workspace, [&] { return Seal(stream, copy); });
}

FlowFailure OpenToCopy(const Stream& stream, const CopyTarget& copy) {
    return WithPieces(stream.workspace, [&] { return Open(stream, copy); });
}

FlowFailure VerifySealed(const Stream& stream) {
    return WithPieces(stream.workspace, [&] { return Verify(stream); });
}

}  // namespace ruvo::documents
