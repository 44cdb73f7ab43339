// The strong format's reader on any bytes under one password. The seeds are files written with
// that password and the cheapest parameters a reader accepts; a header asking for more is still
// checked but never derived, so that each input costs milliseconds. No crash, no access out of
// bounds, nothing handed out from a refused file, and what is accepted has exactly the length
// its file's size allows.

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "ruvo/bytes.h"
#include "ruvo/cipher/strong_codec.h"

namespace {

namespace strong = ruvo::cipher::strong;

constexpr strong::KeyParameters kSeedParameters{.memoryKiB = 8192, .passes = 1};
constexpr std::string_view kPassword = "模糊测试";

void Require(bool holds) {
    if (!holds) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static strong::KeyCache keys;
    const ruvo::ByteView file(data, size);
    const strong::Fault checked = strong::Opener::CheckPreamble(file);
    if (checked != strong::Fault::None) {
        return 0;
    }
    strong::Preamble preamble{};
    std::copy_n(file.begin(), preamble.size(), preamble.begin());
    if (strong::Opener::ParametersOf(preamble) != kSeedParameters) {
        return 0;
    }
    const strong::Decryption read = strong::Decrypt(file, kPassword, keys);
    if (read.fault != strong::Fault::None) {
        Require(read.document.empty());
        return 0;
    }
    Require(strong::FileSize(read.document.size()) == size);
    return 0;
}
