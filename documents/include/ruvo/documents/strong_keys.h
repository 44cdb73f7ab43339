#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "ruvo/cipher/strong_key.h"
#include "ruvo/documents/document_outcome.h"

// The strong format's password keys for one run: a command-line batch or a window session. The
// key derivation is slow and takes 256 MiB on purpose, so a run draws one fresh salt and derives
// the key it writes with once per password; the keys its decryptions derive are kept too, so a
// batch of copies one run wrote costs one derivation. Every file still gets its own file key.
// The keys are found by a keyed hash (see KeyCache), live in locked memory and are wiped when the
// run's StrongKeys goes. Safe to use from several threads; one derivation runs at a time.
namespace ruvo::documents {

struct PasswordKeyResult {
    Fault fault = Fault::None;  // when there is no key: see ForWriting and ForReading
    std::shared_ptr<const cipher::strong::PasswordKey> key = {};
};

class StrongKeys {
public:
    StrongKeys() : salt_(cipher::strong::FreshSalt()) {}

    // The key new copies are sealed under for this password (the GB18030 bytes the flows are
    // given), with the written parameters. UnfitPassword when the password has no stable form
    // (see strong_password.h), KeyOutOfMemory when the derivation's memory could not be had.
    [[nodiscard]] PasswordKeyResult ForWriting(std::string_view password);
    // The key for a file's salt and parameters, which must be acceptable. WrongPassword for a
    // password no Ruvo could have written a file with, KeyOutOfMemory as above.
    [[nodiscard]] PasswordKeyResult ForReading(std::string_view password,
                                               const cipher::strong::Salt& salt,
                                               cipher::strong::KeyParameters parameters);

    // Derivations made so far; for tests and benchmarks.
    [[nodiscard]] std::size_t derivations() const { return keys_.derivations(); }

private:
    cipher::strong::Salt salt_;
    cipher::strong::KeyCache keys_;
};

}  // namespace ruvo::documents
