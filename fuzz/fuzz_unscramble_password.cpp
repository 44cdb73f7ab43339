// UnscramblePassword and the stored forms of a password on any bytes: no crash, and every
// password comes back byte for byte from its stored form.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "ruvo/password/scramble.h"
#include "ruvo/password/stored_password.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    (void)ruvo::password::UnscramblePassword(bytes);
    (void)ruvo::password::DecodeStoredPassword(bytes);
    if (ruvo::password::UnscrambleBytes(ruvo::password::ScrambleBytes(bytes)) != bytes) {
        std::abort();
    }
    if (ruvo::password::DecodeStoredPassword(ruvo::password::EncodeStoredPassword(bytes)) !=
        bytes) {
        std::abort();
    }
    return 0;
}
