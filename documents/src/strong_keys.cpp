/*
 * Turns a password into a strong key for writing or for reading. The password is first put into
 * its stable UTF-8 bytes by StrongPasswordBytes and held in a KeyBytes that wipes them when it
 * goes. Only a fit password reaches keys_.Find, and ResultOf maps the derivation's outcome to a
 * key or a fault.
 */
#include "ruvo/documents/strong_keys.h"

#include <sodium.h>

#include <string>

#include "ruvo/documents/strong_password.h"

namespace ruvo::documents {
namespace {

using cipher::strong::Derivation;
using cipher::strong::DerivationFault;

// The password's key bytes, wiped when they go.
class KeyBytes {
public:
    explicit KeyBytes(std::string_view password) : password_(StrongPasswordBytes(password)) {}
    // Zeroes the stable bytes in place, so they do not outlive the call that derived the key.
    ~KeyBytes() { sodium_memzero(password_.bytes.data(), password_.bytes.size()); }
    KeyBytes(const KeyBytes&) = delete;
    KeyBytes& operator=(const KeyBytes&) = delete;

    [[nodiscard]] bool fit() const { return password_.refusal == StrongPasswordRefusal::None; }
    [[nodiscard]] std::string_view bytes() const { return password_.bytes; }

private:
    StrongPassword password_;
};

PasswordKeyResult ResultOf(Derivation derived) {
    switch (derived.fault) {
        case DerivationFault::None:
            return {.key = std::move(derived.key)};
        case DerivationFault::NoMemory:
            return {.fault = Fault::KeyOutOfMemory};
        case DerivationFault::Refused:
            break;
    }
    // Parameters are checked before a key is asked for; a file whose were not is damaged.
    return {.fault = Fault::Damaged};
}

}  // namespace

PasswordKeyResult StrongKeys::ForWriting(std::string_view password) {
    const KeyBytes bytes(password);
    if (!bytes.fit()) {
        return {.fault = Fault::UnfitPassword};
    }
    // Writing uses the object's own salt and the fixed written parameters; reading takes both from
    // the file.
    return ResultOf(keys_.Find(bytes.bytes(), salt_, cipher::strong::kWrittenParameters));
}

PasswordKeyResult StrongKeys::ForReading(std::string_view password,
                                         const cipher::strong::Salt& salt,
                                         cipher::strong::KeyParameters parameters) {
    const KeyBytes bytes(password);
    // Reported as a wrong password rather than unfit: ForWriting never derives a key from an unfit
    // password, so no file can have been sealed under one.
    if (!bytes.fit()) {
        return {.fault = Fault::WrongPassword};
    }
    return ResultOf(keys_.Find(bytes.bytes(), salt, parameters));
}

}  // namespace ruvo::documents
