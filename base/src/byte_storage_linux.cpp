#include <sys/mman.h>

#include <cstdlib>
#include <new>

#include "ruvo/bytes.h"

namespace ruvo::detail {
namespace {

// Transparent huge pages on x86-64 and most other Linux ports are 2 MiB; a buffer of a few of
// them gains from being faulted in a huge page at a time, a smaller one would mostly waste the
// rounding.
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kMinHugeBuffer = 4 * kHugePage;

bool IsLarge(std::size_t size) {
    return size >= kMinHugeBuffer;
}

std::size_t RoundedToHugePages(std::size_t size) {
    return (size + kHugePage - 1) / kHugePage * kHugePage;
}

}  // namespace

void* AllocateByteStorage(std::size_t size) {
    if (!IsLarge(size)) {
        return ::operator new(size);
    }
    const std::size_t rounded = RoundedToHugePages(size);
    void* storage = std::aligned_alloc(kHugePage, rounded);
    if (storage == nullptr) {
        throw std::bad_alloc();
    }
    // Only advice: where huge pages are off, the buffer is faulted in as usual.
    (void)madvise(storage, rounded, MADV_HUGEPAGE);
    return storage;
}

void FreeByteStorage(void* storage, std::size_t size) noexcept {
    if (!IsLarge(size)) {
        ::operator delete(storage);
        return;
    }
    std::free(storage);
}

}  // namespace ruvo::detail
