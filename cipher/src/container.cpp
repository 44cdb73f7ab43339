#include "ruvo/cipher/container.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

#include "ruvo/cipher/des.h"

namespace ruvo::cipher {
namespace {

constexpr std::int64_t kBlockSize = 8;
constexpr std::int64_t kHeaderSize = 4;

void StoreLength(std::uint8_t* p, std::uint32_t length) {
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<std::uint8_t>(length >> (8 * i));
    }
}

std::int32_t LoadLength(const std::uint8_t* p) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | p[i];
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace

std::optional<std::int64_t> ContainerSize(std::int64_t dataLength) {
    if (dataLength <= 0 || dataLength > kMaxContainerSize) {
        return std::nullopt;
    }
    const std::int64_t size = (kHeaderSize + dataLength + kBlockSize - 1) / kBlockSize * kBlockSize;
    if (size > kMaxContainerSize) {
        return std::nullopt;
    }
    return size;
}

Bytes EncryptData(ByteView data, std::string_view password) {
    if (data.size() > static_cast<std::uint64_t>(kMaxContainerSize)) {
        return {};
    }
    const auto size = ContainerSize(static_cast<std::int64_t>(data.size()));
    if (!size) {
        return {};
    }
    try {
        // Every byte is written once: filling with zeros first would cost a whole extra pass
        // over a large document.
        std::array<std::uint8_t, kHeaderSize> header;
        StoreLength(header.data(), static_cast<std::uint32_t>(data.size()));
        Bytes container;
        container.reserve(static_cast<std::size_t>(*size));
        container.insert(container.end(), header.begin(), header.end());
        container.insert(container.end(), data.begin(), data.end());
        container.resize(static_cast<std::size_t>(*size), 0);
        DesTransformBuffer(container, password, Direction::Encipher);
        return container;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

Bytes DecryptData(ByteView data, std::string_view password) {
    const auto size = static_cast<std::int64_t>(
        std::min<std::uint64_t>(data.size(), static_cast<std::uint64_t>(kMaxContainerSize) + 1));
    if (size == 0 || size % kBlockSize != 0 || size > kMaxContainerSize) {
        return {};
    }
    // The header sits in the first block; the rest is deciphered only once it is accepted.
    std::array<std::uint8_t, kBlockSize> first;
    std::copy_n(data.begin(), kBlockSize, first.begin());
    DesTransformBuffer(first, password, Direction::Decipher);
    const std::int64_t length = LoadLength(first.data());
    if (length < 1 || length <= size - 12 || length > size - kHeaderSize) {
        return {};
    }
    try {
        // Holds the rest of the first block, then every further block at offset 4, so the
        // data ends up at offset 0 and the padding is cut off by the final resize.
        Bytes plain;
        plain.reserve(static_cast<std::size_t>(size - kHeaderSize));
        plain.insert(plain.end(), first.begin() + kHeaderSize, first.end());
        plain.insert(plain.end(), data.begin() + kBlockSize, data.begin() + size);
        DesTransformBuffer(std::span(plain).subspan(kHeaderSize), password, Direction::Decipher);
        plain.resize(static_cast<std::size_t>(length));
        return plain;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

}  // namespace ruvo::cipher
