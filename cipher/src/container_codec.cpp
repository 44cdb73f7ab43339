#include "ruvo/cipher/container_codec.h"

#include <algorithm>

#include "des_engine.h"

namespace ruvo::cipher {
namespace {

constexpr std::size_t kBlock = kContainerBlockSize;
constexpr std::size_t kHeader = kContainerHeaderSize;
// A container of N bytes holds more than N - 12 and at most N - 4 bytes of data: the header,
// then at most seven bytes of padding.
constexpr std::int64_t kLeastSpareBytes = kHeader;
constexpr std::int64_t kMostSpareBytes = kHeader + kBlock - 1;

// The length header: a signed 32-bit little-endian integer.
void StoreLength(std::uint8_t* header, std::uint32_t length) {
    for (std::size_t i = 0; i < kHeader; ++i) {
        header[i] = static_cast<std::uint8_t>(length >> (8 * i));
    }
}

std::int64_t LoadLength(const std::uint8_t* header) {
    std::uint32_t value = 0;
    for (std::size_t i = kHeader; i-- > 0;) {
        value = (value << 8) | header[i];
    }
    return static_cast<std::int32_t>(value);
}

// Whether a container of `size` bytes can hold `length` bytes of data: the one test of a
// password, as the container carries no mark of its own.
bool LengthFitsSize(std::int64_t length, std::int64_t size) {
    return length >= 1 && length >= size - kMostSpareBytes && length <= size - kLeastSpareBytes;
}

// Moves bytes from the front of `data` onto the block being gathered, until it is whole.
void Gather(std::array<std::uint8_t, kBlock>& block, std::size_t& held, ByteView& data) {
    const std::size_t taken = std::min(kBlock - held, data.size());
    std::copy_n(data.begin(), taken, block.begin() + static_cast<std::ptrdiff_t>(held));
    held += taken;
    data = data.subspan(taken);
}

// What every piece passes before it is taken: an earlier fault stays, more bytes than were
// announced become the codec's fault, and a short output refuses this piece alone.
ContainerFault AdmitPiece(ContainerFault& fault, std::uint64_t remaining, std::size_t size,
                          std::size_t outSize, std::size_t bound) {
    if (fault == ContainerFault::None && size > remaining) {
        fault = ContainerFault::Overrun;
    }
    if (fault != ContainerFault::None) {
        return fault;
    }
    return outSize < bound ? ContainerFault::ShortOutput : ContainerFault::None;
}

}  // namespace

std::optional<std::int64_t> ContainerSize(std::int64_t dataLength) {
    if (dataLength <= 0 || dataLength > kMaxContainerSize) {
        return std::nullopt;
    }
    const auto block = static_cast<std::int64_t>(kBlock);
    const std::int64_t size =
        (static_cast<std::int64_t>(kHeader) + dataLength + block - 1) / block * block;
    if (size > kMaxContainerSize) {
        return std::nullopt;
    }
    return size;
}

ContainerEncoder::ContainerEncoder(std::uint64_t dataLength, std::string_view password)
    : keys_(DesKeySchedule(DesKeyFromPassword(password), Direction::Encipher)) {
    if (dataLength == 0) {
        return;
    }
    const auto size = dataLength > static_cast<std::uint64_t>(kMaxContainerSize)
                          ? std::nullopt
                          : ContainerSize(static_cast<std::int64_t>(dataLength));
    if (!size) {
        fault_ = ContainerFault::TooLarge;
        return;
    }
    containerSize_ = static_cast<std::uint64_t>(*size);
    remaining_ = dataLength;
    StoreLength(block_.data(), static_cast<std::uint32_t>(dataLength));
    held_ = kHeader;
}

std::size_t ContainerEncoder::OutputBound(std::size_t size) const {
    const std::size_t gathered = held_ + size;
    const bool padsLast = size >= remaining_ && gathered % kBlock != 0;
    return (gathered / kBlock + (padsLast ? 1 : 0)) * kBlock;
}

CodecStep ContainerEncoder::Encode(ByteView data, std::span<std::uint8_t> out) {
    return Encode(data, out, detail::DesEngine{});
}

CodecStep ContainerEncoder::EncodeOnThisThread(ByteView data, std::span<std::uint8_t> out) {
    return Encode(data, out, detail::DesEngine{.threads = 1});
}

CodecStep ContainerEncoder::Encode(ByteView data, std::span<std::uint8_t> out,
                                   const detail::DesEngine& engine) {
    if (const ContainerFault refused =
            AdmitPiece(fault_, remaining_, data.size(), out.size(), OutputBound(data.size()));
        refused != ContainerFault::None) {
        return {refused};
    }
    remaining_ -= data.size();
    std::size_t written = 0;
    const auto putHeldBlock = [&] {
        detail::DesTransformBlocks(block_.data(), out.data() + written, 1, keys_, engine);
        written += kBlock;
        held_ = 0;
    };
    if (held_ > 0) {
        Gather(block_, held_, data);
        if (held_ == kBlock) {
            putHeldBlock();
        }
    }
    // Whole blocks go from the data straight to the output, so a large piece is read once and
    // written once.
    if (held_ == 0 && data.size() >= kBlock) {
        const std::size_t blocks = data.size() / kBlock;
        detail::DesTransformBlocks(data.data(), out.data() + written, blocks, keys_, engine);
        written += blocks * kBlock;
        data = data.subspan(blocks * kBlock);
    }
    Gather(block_, held_, data);
    if (remaining_ == 0 && held_ > 0) {
        std::fill(block_.begin() + static_cast<std::ptrdiff_t>(held_), block_.end(), 0);
        putHeldBlock();
    }
    return {ContainerFault::None, written};
}

ContainerDecoder::ContainerDecoder(std::uint64_t containerSize, std::string_view password)
    : keys_(DesKeySchedule(DesKeyFromPassword(password), Direction::Decipher)) {
    if (containerSize == 0) {
        dataLength_ = 0;
        return;
    }
    if (containerSize > static_cast<std::uint64_t>(kMaxContainerSize)) {
        fault_ = ContainerFault::TooLarge;
        return;
    }
    if (containerSize % kBlock != 0) {
        fault_ = ContainerFault::Incomplete;
        return;
    }
    containerSize_ = containerSize;
    remaining_ = containerSize;
}

std::size_t ContainerDecoder::OutputBound(std::size_t size) const {
    const std::size_t bytes = (held_ + size) / kBlock * kBlock;
    return dataLength_ || bytes == 0 ? bytes : bytes - kHeader;
}

std::size_t ContainerDecoder::HandOut(std::size_t available) {
    const auto data = static_cast<std::size_t>(std::min<std::uint64_t>(available, dataLeft_));
    dataLeft_ -= data;
    return data;
}

bool ContainerDecoder::TakeHeldBlock(std::span<std::uint8_t> out, std::size_t& written,
                                     const detail::DesEngine& engine) {
    held_ = 0;
    detail::DesTransformBlocks(block_.data(), 1, keys_, engine);
    std::size_t skip = 0;
    if (!dataLength_) {
        const std::int64_t length = LoadLength(block_.data());
        if (!LengthFitsSize(length, static_cast<std::int64_t>(containerSize_))) {
            fault_ = ContainerFault::WrongPassword;
            return false;
        }
        dataLength_ = static_cast<std::uint64_t>(length);
        dataLeft_ = *dataLength_;
        skip = kHeader;
    }
    const std::size_t data = HandOut(kBlock - skip);
    std::copy_n(block_.begin() + static_cast<std::ptrdiff_t>(skip), data, out.begin() + written);
    written += data;
    return true;
}

CodecStep ContainerDecoder::Decode(ByteView encrypted, std::span<std::uint8_t> out) {
    return Decode(encrypted, out, detail::DesEngine{});
}

CodecStep ContainerDecoder::DecodeOnThisThread(ByteView encrypted, std::span<std::uint8_t> out) {
    return Decode(encrypted, out, detail::DesEngine{.threads = 1});
}

CodecStep ContainerDecoder::Decode(ByteView encrypted, std::span<std::uint8_t> out,
                                   const detail::DesEngine& engine) {
    if (const ContainerFault refused = AdmitPiece(fault_, remaining_, encrypted.size(), out.size(),
                                                  OutputBound(encrypted.size()));
        refused != ContainerFault::None) {
        return {refused};
    }
    remaining_ -= encrypted.size();
    std::size_t written = 0;
    // The first block always passes through here, so the header is checked before any data
    // goes out.
    if (held_ > 0 || !dataLength_) {
        Gather(block_, held_, encrypted);
        if (held_ == kBlock && !TakeHeldBlock(out, written, engine)) {
            return {fault_};
        }
    }
    if (held_ == 0 && encrypted.size() >= kBlock) {
        // Deciphered straight into place; the padding of the last block lands in the output
        // buffer too, but is not counted as data.
        const std::size_t blocks = encrypted.size() / kBlock;
        detail::DesTransformBlocks(encrypted.data(), out.data() + written, blocks, keys_, engine);
        written += HandOut(blocks * kBlock);
        encrypted = encrypted.subspan(blocks * kBlock);
    }
    Gather(block_, held_, encrypted);
    return {ContainerFault::None, written};
}

}  // namespace ruvo::cipher
