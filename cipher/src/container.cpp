#include "ruvo/cipher/container.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

#include "des_engine.h"
#include "ruvo/cipher/des.h"

namespace ruvo::cipher {
namespace {

constexpr std::size_t kBlockSize = 8;
constexpr std::size_t kHeaderSize = 4;
// The same in the format's signed lengths.
constexpr std::int64_t kBlockLength = kBlockSize;
constexpr std::int64_t kHeaderLength = kHeaderSize;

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
    const std::int64_t size =
        (kHeaderLength + dataLength + kBlockLength - 1) / kBlockLength * kBlockLength;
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
    const RoundKeys keys = DesKeySchedule(DesKeyFromPassword(password), Direction::Encipher);
    const std::size_t length = data.size();
    try {
        Bytes container(static_cast<std::size_t>(*size));
        // Block i > 0 is data bytes 8i - 4 to 8i + 3: the whole ones are enciphered straight
        // from the document, so a large one is read once and written once. The first block
        // (header and first bytes) and a padded last one are put together here.
        StoreLength(container.data(), static_cast<std::uint32_t>(length));
        std::copy_n(data.begin(), std::min<std::size_t>(length, kHeaderSize),
                    container.begin() + kHeaderSize);
        const std::size_t whole = length > kHeaderSize ? (length - kHeaderSize) / kBlockSize : 0;
        const std::size_t tailStart = kHeaderSize + kBlockSize * whole;
        const std::size_t tailBlock = kBlockSize * (whole + 1);
        const bool hasTail = tailStart < length;
        if (hasTail) {
            std::copy(data.begin() + tailStart, data.end(), container.begin() + tailBlock);
        }
        if (whole > 0) {  // a shorter document has no byte 4 to point at
            detail::DesTransformBlocks(data.data() + kHeaderSize, container.data() + kBlockSize,
                                       whole, keys, detail::ForcedDesEngine());
        }
        DesTransformBlock(std::span(container).first<kBlockSize>(), keys);
        if (hasTail) {
            DesTransformBlock(std::span(container).subspan(tailBlock).first<kBlockSize>(), keys);
        }
        return container;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

Bytes DecryptData(ByteView data, std::string_view password) {
    const auto size = static_cast<std::int64_t>(
        std::min<std::uint64_t>(data.size(), static_cast<std::uint64_t>(kMaxContainerSize) + 1));
    if (size == 0 || size % kBlockLength != 0 || size > kMaxContainerSize) {
        return {};
    }
    const RoundKeys keys = DesKeySchedule(DesKeyFromPassword(password), Direction::Decipher);
    // The header sits in the first block; the rest is deciphered only once it is accepted.
    std::array<std::uint8_t, kBlockSize> first;
    std::copy_n(data.begin(), kBlockSize, first.begin());
    DesTransformBlock(first, keys);
    const std::int64_t length = LoadLength(first.data());
    if (length < 1 || length <= size - 12 || length > size - kHeaderLength) {
        return {};
    }
    try {
        // The rest of the first block, then every further block deciphered straight into
        // place behind it; the padding is cut off by the final resize.
        Bytes plain(static_cast<std::size_t>(size - kHeaderLength));
        std::copy(first.begin() + kHeaderSize, first.end(), plain.begin());
        detail::DesTransformBlocks(data.data() + kBlockSize, plain.data() + kHeaderSize,
                                   static_cast<std::size_t>(size / kBlockLength - 1), keys,
                                   detail::ForcedDesEngine());
        plain.resize(static_cast<std::size_t>(length));
        return plain;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

}  // namespace ruvo::cipher
