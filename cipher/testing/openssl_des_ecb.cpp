/*
 * Gives tests OpenSSL's DES-ECB as a second reference. DesEcbCipher fetches the cipher once, and
 * OpenSslDesEcb keys a fresh context on each call and transforms the buffer in place.
 * ReverseKeyBits turns a key from Ruvo's bit order into the one OpenSSL reads.
 */
#include "openssl_des_ecb.h"

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <climits>
#include <memory>

namespace ruvo::cipher::testing {
namespace {

// DES lives in OpenSSL 3's legacy provider; the default one stays loaded beside it.
const EVP_CIPHER* DesEcbCipher() {
    // Initialised once, on first use; a failed fetch leaves it null for every later call, and that
    // null is checked below.
    static const EVP_CIPHER* const cipher = [] {
        OSSL_PROVIDER_load(nullptr, "legacy");
        OSSL_PROVIDER_load(nullptr, "default");
        return EVP_CIPHER_fetch(nullptr, "DES-ECB", nullptr);
    }();
    return cipher;
}

struct ContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

}  // namespace

DesKey ReverseKeyBits(const DesKey& key) {
    DesKey reversed{};
    for (std::size_t i = 0; i < key.size(); ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            if ((key[i] >> bit) & 1) {
                // Bit b moves to bit 7 - b, so 0x13 becomes 0xC8.
                reversed[i] |= static_cast<std::uint8_t>(0x80 >> bit);
            }
        }
    }
    return reversed;
}

bool OpenSslDesEcb(std::span<std::uint8_t> buffer, const DesKey& key, Direction direction) {
    const EVP_CIPHER* cipher = DesEcbCipher();
    const std::unique_ptr<EVP_CIPHER_CTX, ContextFree> context(EVP_CIPHER_CTX_new());
    if (cipher == nullptr || !context) {
        return false;
    }
    const int encipher = direction == Direction::Encipher ? 1 : 0;
    // ECB takes no IV, and with padding off each update writes exactly its input, so no final call
    // is needed.
    if (EVP_CipherInit_ex2(context.get(), cipher, key.data(), nullptr, encipher, nullptr) != 1 ||
        EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1) {
        return false;
    }
    std::size_t done = 0;
    // Trailing bytes short of a block stay as they are: 45 bytes give 40 to transform.
    const std::size_t whole = buffer.size() / 8 * 8;
    while (done < whole) {
        // EVP counts in int; large buffers go through in pieces of whole blocks.
        const std::size_t piece = std::min<std::size_t>(whole - done, INT_MAX / 8 * 8);
        int written = 0;
        if (EVP_CipherUpdate(context.get(), buffer.data() + done, &written, buffer.data() + done,
                             static_cast<int>(piece)) != 1 ||
            static_cast<std::size_t>(written) != piece) {
            return false;
        }
        done += piece;
    }
    return true;
}

}  // namespace ruvo::cipher::testing
