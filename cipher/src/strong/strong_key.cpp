#include "ruvo/cipher/strong_key.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <utility>

#include "sodium_ready.h"

namespace ruvo::cipher::strong {
namespace {

using KeyId = std::array<std::uint8_t, 32>;

void PutLittleEndian(std::uint64_t value, crypto_generichash_state& state) {
    std::array<std::uint8_t, 8> bytes{};
    for (std::uint8_t& byte : bytes) {
        byte = static_cast<std::uint8_t>(value);
        value >>= 8;
    }
    crypto_generichash_update(&state, bytes.data(), bytes.size());
}

// Locked memory is dear to get: each block takes several system calls and guard pages of its
// own, and a batch seals thousands of files with two keys each. The process keeps a few wiped
// blocks for the next keys it makes. The pool is never destroyed, so that no key let go late
// in the program's end (a static object's) finds it gone; what it holds then is wiped, and the
// system takes it back with the process.
class KeyPool {
public:
    std::uint8_t* Take() {
        {
            const std::lock_guard lock(mutex_);
            if (count_ > 0) {
                return kept_[--count_];
            }
        }
        return static_cast<std::uint8_t*>(sodium_malloc(kKeySize));
    }
    // Takes a block already wiped.
    void Give(std::uint8_t* block) {
        {
            const std::lock_guard lock(mutex_);
            if (count_ < kept_.size()) {
                kept_[count_++] = block;
                return;
            }
        }
        sodium_free(block);
    }

private:
    std::mutex mutex_;
    std::array<std::uint8_t*, 8> kept_{};
    std::size_t count_ = 0;
};

KeyPool& Pool() {
    static KeyPool* const pool = new KeyPool;  // NOLINT(cppcoreguidelines-owning-memory)
    return *pool;
}

std::uint8_t* TakeBlock() {
    return Pool().Take();
}

void GiveBlock(std::uint8_t* block) {
    if (block == nullptr) {
        return;
    }
    sodium_memzero(block, kKeySize);
    Pool().Give(block);
}

}  // namespace

SecretKey::SecretKey() {
    detail::EnsureSodium();
    bytes_ = TakeBlock();
    if (bytes_ != nullptr) {
        sodium_memzero(bytes_, kKeySize);
    }
}

SecretKey::SecretKey(SecretKey&& other) noexcept : bytes_(std::exchange(other.bytes_, nullptr)) {}

SecretKey& SecretKey::operator=(SecretKey&& other) noexcept {
    if (this != &other) {
        GiveBlock(std::exchange(bytes_, std::exchange(other.bytes_, nullptr)));
    }
    return *this;
}

SecretKey::~SecretKey() {
    GiveBlock(bytes_);
}

std::span<std::uint8_t, kKeySize> SecretKey::bytes() const {
    return std::span<std::uint8_t, kKeySize>(bytes_, kKeySize);
}

Derivation DeriveKey(std::string_view password, const Salt& salt, KeyParameters parameters) {
    if (!AreAcceptable(parameters)) {
        return {.fault = DerivationFault::Refused};
    }
    auto key = std::make_shared<PasswordKey>();
    key->salt = salt;
    key->parameters = parameters;
    if (key->key.empty()) {
        return {.fault = DerivationFault::NoMemory};
    }
    static std::mutex oneAtATime;
    const std::lock_guard lock(oneAtATime);
    // The parameters are within libsodium's own limits, so a failure is the memory.
    if (crypto_pwhash(key->key.bytes().data(), kKeySize, password.data(), password.size(),
                      salt.data(), parameters.passes,
                      static_cast<std::size_t>(parameters.memoryKiB) * 1024,
                      crypto_pwhash_ALG_ARGON2ID13) != 0) {
        return {.fault = DerivationFault::NoMemory};
    }
    return {.key = std::move(key)};
}

Salt FreshSalt() {
    detail::EnsureSodium();
    Salt salt{};
    randombytes_buf(salt.data(), salt.size());
    return salt;
}

Derivation DeriveFreshKey(std::string_view password) {
    return DeriveKey(password, FreshSalt(), kWrittenParameters);
}

struct KeyCache::Entry {
    KeyId id{};
    std::shared_ptr<const PasswordKey> key;
};

KeyCache::KeyCache() {
    if (!hashKey_.empty()) {
        randombytes_buf(hashKey_.bytes().data(), kKeySize);
    }
}

KeyCache::~KeyCache() = default;

Derivation KeyCache::Find(std::string_view password, const Salt& salt, KeyParameters parameters) {
    if (hashKey_.empty()) {
        return {.fault = DerivationFault::NoMemory};
    }
    // The password's length first, so that no two inputs run together into one.
    crypto_generichash_state state;
    crypto_generichash_init(&state, hashKey_.bytes().data(), kKeySize, sizeof(KeyId));
    PutLittleEndian(password.size(), state);
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(password.data()),
                              password.size());
    crypto_generichash_update(&state, salt.data(), salt.size());
    PutLittleEndian(parameters.memoryKiB, state);
    PutLittleEndian(parameters.passes, state);
    KeyId id{};
    crypto_generichash_final(&state, id.data(), id.size());
    sodium_memzero(&state, sizeof state);

    const std::lock_guard lock(mutex_);
    const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
        return sodium_memcmp(entry.id.data(), id.data(), id.size()) == 0;
    });
    if (found != entries_.end()) {
        return {.key = found->key};
    }
    Derivation derived = DeriveKey(password, salt, parameters);
    ++derivations_;
    if (derived.fault == DerivationFault::None) {
        entries_.push_back({id, derived.key});
    }
    return derived;
}

std::size_t KeyCache::derivations() const {
    const std::lock_guard lock(mutex_);
    return derivations_;
}

}  // namespace ruvo::cipher::strong
