// Byte storage for the Windows build. Its large pages need a privilege that users are not
// given, so a large buffer is faulted in page by page; and the Windows heap gives a large block
// back to the system when it is freed, so every new one is faulted in afresh, where the C
// library of the Linux build keeps freed blocks for the next. Large buffers here come straight
// from VirtualAlloc, and the few freed last are kept for the next buffer of their size (a
// batch's pieces, a container of the same document again).
#include <windows.h>

#include <array>
#include <new>

#include "ruvo/bytes.h"
#include "ruvo/thread_sync.h"

namespace ruvo::detail {
namespace {

// Smaller buffers come from the heap, which keeps them itself.
constexpr std::size_t kMinLargeBuffer = std::size_t{1} << 20;
constexpr std::size_t kPage = 4096;
// What the kept blocks may hold together: the most the program means to use while it handles a
// document, so that keeping never more than doubles it.
constexpr std::size_t kMostKeptBytes = std::size_t{64} << 20;
constexpr std::size_t kMostKeptBlocks = 4;

struct Block {
    void* storage = nullptr;
    std::size_t size = 0;  // a whole number of pages
};

std::size_t RoundedToPages(std::size_t size) {
    return (size + kPage - 1) / kPage * kPage;
}

void Release(const Block& block) noexcept {
    (void)VirtualFree(block.storage, 0, MEM_RELEASE);
}

// The blocks freed last, oldest first.
class KeptBlocks {
public:
    // A kept block of exactly this size, taken out; none when no block has it.
    Block Take(std::size_t size) {
        const std::lock_guard lock(mutex_);
        for (std::size_t i = count_; i-- > 0;) {
            if (blocks_[i].size == size) {
                const Block found = blocks_[i];
                Remove(i);
                return found;
            }
        }
        return {};
    }

    // Keeps the block, giving back the oldest ones to make room; gives it back itself when it
    // could never fit. The system gets blocks back after the lock is let go, so that no other
    // thread waits for their unmapping.
    void Keep(const Block& block) noexcept {
        if (block.size > kMostKeptBytes) {
            Release(block);
            return;
        }
        std::array<Block, kMostKeptBlocks> evicted;
        std::size_t evictedCount = 0;
        {
            const std::lock_guard lock(mutex_);
            while (count_ == kMostKeptBlocks || bytes_ + block.size > kMostKeptBytes) {
                evicted[evictedCount++] = blocks_[0];
                Remove(0);
            }
            blocks_[count_++] = block;
            bytes_ += block.size;
        }
        for (std::size_t i = 0; i < evictedCount; ++i) {
            Release(evicted[i]);
        }
    }

private:
    void Remove(std::size_t index) noexcept {
        bytes_ -= blocks_[index].size;
        for (std::size_t i = index + 1; i < count_; ++i) {
            blocks_[i - 1] = blocks_[i];
        }
        --count_;
    }

    Mutex mutex_;
    std::array<Block, kMostKeptBlocks> blocks_;
    std::size_t count_ = 0;
    std::size_t bytes_ = 0;
};

// Never destroyed: a buffer may be freed by a destructor that runs after this one would.
KeptBlocks& Kept() {
    static KeptBlocks* const kept = new KeptBlocks;
    return *kept;
}

}  // namespace

void* AllocateByteStorage(std::size_t size) {
    if (size < kMinLargeBuffer) {
        return ::operator new(size);
    }
    const std::size_t rounded = RoundedToPages(size);
    if (const Block kept = Kept().Take(rounded); kept.storage != nullptr) {
        return kept.storage;
    }
    void* storage = VirtualAlloc(nullptr, rounded, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (storage == nullptr) {
        throw std::bad_alloc();
    }
    return storage;
}

void FreeByteStorage(void* storage, std::size_t size) noexcept {
    if (size < kMinLargeBuffer) {
        ::operator delete(storage);
        return;
    }
    Kept().Keep({storage, RoundedToPages(size)});
}

}  // namespace ruvo::detail
