#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "overlapped_io.h"

// What a flow needs beside its document and its copy: the buffers its pieces pass through and
// the threads that read, write and check them. A batch keeps one from document to document, so that
// a folder of small documents neither faults in fresh buffers nor starts threads for each.
namespace ruvo::documents {

// A buffer that grows to the largest size asked of it and is never filled on the way: every
// byte handed out is written before it is read.
class ReusableBuffer {
public:
    ReusableBuffer() = default;
    ~ReusableBuffer();
    ReusableBuffer(const ReusableBuffer&) = delete;
    ReusableBuffer& operator=(const ReusableBuffer&) = delete;

    // The first `size` bytes, holding whatever they held; throws std::bad_alloc.
    [[nodiscard]] std::span<std::uint8_t> Take(std::size_t size);
    // Gives the memory back; the next Take asks for it afresh.
    void Release() noexcept;

private:
    std::uint8_t* storage_ = nullptr;
    std::size_t capacity_ = 0;
};

// The places a flow keeps its pieces: two for pieces read and two for pieces transformed (one
// is filled while the other is used); when the copy is checked as it is written, one more for
// pieces read for each check in flight (see overlapped_io.h), as pieces are checked against
// their document pieces while the next is written, the one after transformed and the one after
// that read; and one for the check's slices of the copy read back and deciphered. The check reads
// the copy's file, not the pieces transformed, so these need no more places.
enum class BufferSlot : std::size_t {
    FirstInput,
    SecondInput,
    ThirdInput,
    FourthInput,
    FifthInput,
    FirstOutput,
    SecondOutput,
    ReadBack,
};

class FlowWorkspace {
public:
    [[nodiscard]] std::span<std::uint8_t> Buffer(BufferSlot slot, std::size_t size) {
        return buffers_[static_cast<std::size_t>(slot)].Take(size);
    }
    // Gives every buffer's memory back, once no job uses them: after memory ran short, so that
    // the documents after the one it stopped start with nothing held.
    void ReleaseBuffers() noexcept {
        for (ReusableBuffer& buffer : buffers_) {
            buffer.Release();
        }
    }
    [[nodiscard]] JobThread& reads() { return reads_; }
    [[nodiscard]] JobThread& writes() { return writes_; }
    [[nodiscard]] JobThread& checks() { return checks_; }
    // Where a codec whose pieces hold independent parts works on one while the caller's thread
    // works on another.
    [[nodiscard]] JobThread& transforms() { return transforms_; }

private:
    static constexpr std::size_t kSlots = static_cast<std::size_t>(BufferSlot::ReadBack) + 1;

    std::array<ReusableBuffer, kSlots> buffers_;
    // Last in, first out: no job outlives the buffers it uses, and the writes, which hand the
    // checks over, go before the checks.
    JobThread reads_;
    JobThread transforms_;
    JobThread checks_{kChecksInFlight};
    JobThread writes_;
};

}  // namespace ruvo::documents
