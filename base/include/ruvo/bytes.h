#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace ruvo {

namespace detail {

// Storage for byte buffers. Large buffers (a whole document, an encrypted container) are
// placed where the system can back them with large pages: faulting in tens of MiB page by
// page costs as much as enciphering them. Throws std::bad_alloc.
[[nodiscard]] void* AllocateByteStorage(std::size_t size);
// `size` is the one given to AllocateByteStorage.
void FreeByteStorage(void* storage, std::size_t size) noexcept;

}  // namespace detail

template <typename T>
struct ByteAllocator {
    using value_type = T;

    ByteAllocator() = default;
    template <typename U>
    ByteAllocator(const ByteAllocator<U>&) noexcept {}

    [[nodiscard]] T* allocate(std::size_t n) {
        return static_cast<T*>(detail::AllocateByteStorage(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { detail::FreeByteStorage(p, n * sizeof(T)); }

    friend bool operator==(ByteAllocator, ByteAllocator) { return true; }
};

// A counted sequence of bytes; may be empty.
using Bytes = std::vector<std::uint8_t, ByteAllocator<std::uint8_t>>;
using ByteView = std::span<const std::uint8_t>;

// Passwords (GB18030) and paths (the platform's encoding) are byte strings: std::string.
inline ByteView AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline std::string_view AsText(ByteView bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace ruvo
