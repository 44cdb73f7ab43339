#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <optional>
#include <span>

#include "container_stream.h"
#include "overlapped_io.h"

// The steps every codec's stream takes alike: reading the end, handing pieces to the writer,
// naming a checked copy, and the buffers pieces pass through. A check is any type with
// passing() and Passed(dataLength) (see copy_check.h).
namespace ruvo::documents::stream {

inline constexpr FlowFailure kChanged{Fault::ChangedWhileRead};
inline constexpr FlowFailure kCheckFailed{Fault::CheckFailed};
inline constexpr FlowFailure kCancelled{Fault::Cancelled};
inline constexpr FlowFailure kCopyMoved{Fault::CopyMoved};

// Memory that could not be had is the process's shortage, whichever file was being worked on.
[[nodiscard]] inline FlowFailure FileFailure(Fault fault, platform::FileError error) {
    return {error == platform::FileError::OutOfMemory ? Fault::OutOfMemory : fault, error};
}

[[nodiscard]] inline FlowFailure WriteFailure(platform::FileError error) {
    return FileFailure(Fault::WriteFailed, error);
}

[[nodiscard]] inline bool Cancelled(const CancelToken* cancel) {
    return cancel != nullptr && cancel->cancelled();
}

inline void Report(const StreamProgress& progress, std::uint64_t done) {
    if (progress) {
        progress(done);
    }
}

// Confirms that nothing follows the bytes already read: a document that grew while it was
// read would otherwise lose its end without a word.
[[nodiscard]] FlowFailure ExpectEnd(platform::DocumentReader& reader);

// Reads exactly the buffer's size; fewer bytes mean the document changed while it was read.
[[nodiscard]] FlowFailure ReadExactly(platform::DocumentReader& reader,
                                      std::span<std::uint8_t> buffer);

// Gives the copy its name. A checked copy is named only once the whole of it passed, and then
// its name must lead to the file that was checked, or its document stays; one that did not
// pass is dropped unnamed.
template <typename Check>
[[nodiscard]] FlowFailure Name(platform::AtomicFileWriter& copy, const CopyTarget& target,
                               std::optional<Check>& check, std::uint64_t dataLength) {
    if (check && !check->Passed(dataLength)) {
        return kCheckFailed;
    }
    if (const platform::FileError error = copy.Commit(); error != platform::FileError::None) {
        return WriteFailure(error);
    }
    return !check || copy.NamedIn(target.folder, target.name) ? FlowFailure{} : kCopyMoved;
}

template <typename Check>
[[nodiscard]] FlowFailure FinishCopy(OverlappedWriter& writer, platform::AtomicFileWriter& copy,
                                     const CopyTarget& target, std::optional<Check>& check,
                                     std::uint64_t dataLength) {
    const platform::FileError error = writer.Finish();
    return error == platform::FileError::None ? Name(copy, target, check, dataLength)
                                              : WriteFailure(error);
}

// Hands a piece to the writer once the one before is written and, for a checked copy, while
// every piece checked so far passed; afterWrite checks this one on the check's thread once it
// is written.
template <typename Check>
[[nodiscard]] FlowFailure WritePiece(OverlappedWriter& writer, const std::optional<Check>& check,
                                     ByteView piece, std::function<void()> afterWrite) {
    if (const platform::FileError error = writer.Written(); error != platform::FileError::None) {
        return WriteFailure(error);
    }
    if (check && !check->passing()) {
        return kCheckFailed;
    }
    const platform::FileError error = writer.Submit(piece, check ? std::move(afterWrite) : nullptr);
    return error == platform::FileError::None ? FlowFailure{} : WriteFailure(error);
}

// Buffers used in turn: one is filled while the others are read from, by the codec, by a write
// in flight, or by the check of a piece written.
class BufferRing {
public:
    static constexpr std::size_t kMostBuffers = 3 + kChecksInFlight;
    // The input ring takes the slots from FirstInput on, which must not reach the outputs'.
    static_assert(static_cast<std::size_t>(BufferSlot::FirstOutput) -
                      static_cast<std::size_t>(BufferSlot::FirstInput) >=
                  kMostBuffers);

    BufferRing(FlowWorkspace& workspace, BufferSlot first, std::size_t count, std::size_t size)
        : count_(std::min(count, kMostBuffers)), next_(count_ - 1) {
        for (std::size_t i = 0; i < count_; ++i) {
            buffers_[i] = workspace.Buffer(
                static_cast<BufferSlot>(static_cast<std::size_t>(first) + i), size);
        }
    }

    [[nodiscard]] std::span<std::uint8_t> Next() {
        next_ = (next_ + 1) % count_;
        return buffers_[next_];
    }

private:
    std::array<std::span<std::uint8_t>, kMostBuffers> buffers_;
    std::size_t count_;
    std::size_t next_;
};

// A checked copy keeps a piece read for each check in flight: pieces are checked against their
// document pieces while the next is written, the one after is transformed and the one after
// that is read.
[[nodiscard]] inline BufferRing Inputs(FlowWorkspace& workspace, std::size_t size, bool readBack) {
    return {workspace, BufferSlot::FirstInput, readBack ? 3 + kChecksInFlight : 2, size};
}

[[nodiscard]] inline BufferRing Outputs(FlowWorkspace& workspace, std::size_t size) {
    return {workspace, BufferSlot::FirstOutput, 2, size};
}

// The thread for the work of a document that spans several pieces; one piece has nothing to
// overlap, and its work is done on the caller's thread.
[[nodiscard]] inline JobThread* OverlapOn(JobThread& thread, bool severalPieces) {
    return severalPieces ? &thread : nullptr;
}

// The pieces are the only memory that grows with the work; failing to get them is a failure
// of the flow, never an exception, and says memory was short: the document's size is one the
// format holds, and the same document goes through where more memory is free.
template <typename Work>
[[nodiscard]] FlowFailure WithPieces(FlowWorkspace& workspace, Work work) {
    try {
        return work();
    } catch (const std::bad_alloc&) {
        // The jobs that used the pieces ended as the work unwound.
        workspace.ReleaseBuffers();
        return {Fault::OutOfMemory};
    }
}

}  // namespace ruvo::documents::stream
