// DecryptData on any bytes under any password: no crash, no read out of bounds, and what it
// accepts encrypts back to a container of the same size that deciphers to the same data.

#include <cstdint>
#include <cstdlib>

#include "fuzz_input.h"
#include "ruvo/bytes.h"
#include "ruvo/cipher/container.h"

namespace {

constexpr std::size_t kMaxPasswordLength = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ruvo::fuzz::FuzzInput input(data, size);
    const std::string_view password = input.Piece(kMaxPasswordLength);
    const ruvo::ByteView container = ruvo::AsBytes(input.Rest());

    const ruvo::Bytes plain = ruvo::cipher::DecryptData(container, password);
    if (plain.empty()) {
        return 0;
    }
    if (plain.size() >= container.size()) {
        std::abort();  // the container holds a header besides the data
    }
    const ruvo::Bytes again = ruvo::cipher::EncryptData(plain, password);
    if (again.size() != container.size() || ruvo::cipher::DecryptData(again, password) != plain) {
        std::abort();
    }
    return 0;
}
