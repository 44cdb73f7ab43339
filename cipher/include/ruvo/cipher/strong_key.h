#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>
#include <vector>

#include "ruvo/cipher/strong_format.h"

namespace ruvo::cipher::strong {

// A 32-byte key in memory of its own: locked out of swap, behind guard pages, and wiped when the
// key goes.
class SecretKey {
public:
    // A key of zero bytes, to be filled. Empty (no bytes) when no such memory can be had.
    SecretKey();
    SecretKey(SecretKey&& other) noexcept;
    SecretKey& operator=(SecretKey&& other) noexcept;
    SecretKey(const SecretKey&) = delete;
    SecretKey& operator=(const SecretKey&) = delete;
    ~SecretKey();

    [[nodiscard]] bool empty() const { return bytes_ == nullptr; }
    [[nodiscard]] std::span<std::uint8_t, kKeySize> bytes() const;

private:
    std::uint8_t* bytes_ = nullptr;
};

// The password key for one salt and set of parameters.
struct PasswordKey {
    Salt salt{};
    KeyParameters parameters;
    SecretKey key;
};

enum class DerivationFault {
    None,
    Refused,   // parameters outside AreAcceptable
    NoMemory,  // the derivation's memory could not be had
};

struct Derivation {
    DerivationFault fault = DerivationFault::None;
    std::shared_ptr<const PasswordKey> key = {};  // set exactly when fault is None
};

// Argon2id v1.3 of the password's bytes. One derivation runs at a time in the process: each
// takes its parameters' memory, and two at once would double it.
[[nodiscard]] Derivation DeriveKey(std::string_view password, const Salt& salt,
                                   KeyParameters parameters);

// A salt from the system's random source.
[[nodiscard]] Salt FreshSalt();

// The key of a writer's run: a fresh salt from the system's random source and the written
// parameters, derived once for every file the run writes with that password.
[[nodiscard]] Derivation DeriveFreshKey(std::string_view password);

// The keys a reader has derived, so that a batch of copies one run wrote (one salt) costs one
// derivation. They are found by a hash of the password, the salt and the parameters keyed with a
// secret of this cache's own, so neither a password nor a hash an attacker could test guesses
// against is kept; a wrong password never finds a key made for the right one. The keys are
// wiped when the cache goes. Safe to use from several threads.
class KeyCache {
public:
    KeyCache();
    KeyCache(const KeyCache&) = delete;
    KeyCache& operator=(const KeyCache&) = delete;
    ~KeyCache();

    // The key for this password, salt and parameters, derived only when not yet held.
    [[nodiscard]] Derivation Find(std::string_view password, const Salt& salt,
                                  KeyParameters parameters);
    // How many derivations the cache made; for tests and benchmarks.
    [[nodiscard]] std::size_t derivations() const;

private:
    struct Entry;
    mutable std::mutex mutex_;
    SecretKey hashKey_;
    std::vector<Entry> entries_;
    std::size_t derivations_ = 0;
};

}  // namespace ruvo::cipher::strong
