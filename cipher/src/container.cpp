/*
 * Encrypts or decrypts a whole buffer in one call through the streaming container codec, returning
 * an empty result on any fault, refused password or failed allocation. Decryption first deciphers
 * one block into a stack array, so a wrong password is caught before the plaintext buffer is
 * allocated.
 */
#include "ruvo/cipher/container.h"

#include <algorithm>
#include <array>
#include <new>

#include "ruvo/cipher/container_codec.h"

namespace ruvo::cipher {

Bytes EncryptData(ByteView data, std::string_view password) {
    ContainerEncoder encoder(data.size(), password);
    // A fault or a zero container size returns an empty buffer, so an empty result also stands for
    // failure.
    if (encoder.fault() != ContainerFault::None || encoder.containerSize() == 0) {
        return {};
    }
    try {
        Bytes container(static_cast<std::size_t>(encoder.containerSize()));
        if (!encoder.Encode(data, container).ok()) {
            return {};
        }
        return container;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

Bytes DecryptData(ByteView data, std::string_view password) {
    ContainerDecoder decoder(data.size(), password);
    if (decoder.fault() != ContainerFault::None || data.empty()) {
        return {};
    }
    // The first block alone, so that a refused container costs no allocation.
    std::array<std::uint8_t, kContainerBlockSize - kContainerHeaderSize> first;
    const CodecStep header = decoder.Decode(data.first(kContainerBlockSize), first);
    if (!header.ok()) {
        return {};
    }
    try {
        // Room for the padding too; it is cut off by the final resize.
        Bytes plain(data.size() - kContainerHeaderSize);
        std::copy_n(first.begin(), header.written, plain.begin());
        // The rest of the container, after the first block, is written after the bytes the first
        // block gave.
        const CodecStep rest = decoder.Decode(data.subspan(kContainerBlockSize),
                                              std::span(plain).subspan(header.written));
        if (!rest.ok()) {
            return {};
        }
        plain.resize(header.written + rest.written);
        return plain;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

}  // namespace ruvo::cipher
