// Ruvo's side of the interchange test with the independent model (strong_model.py interop):
//   ruvo_strong_tool encrypt|decrypt PASSWORD-HEX IN OUT
// Encryption derives a run's key as Ruvo does (a fresh salt, the written parameters). A refused
// file prints the fault's number and exits 3, writing nothing.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "ruvo/cipher/strong_codec.h"

namespace {

namespace strong = ruvo::cipher::strong;

std::string FromHex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

ruvo::Bytes ReadAll(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return ruvo::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteAll(const char* path, ruvo::ByteView data) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: ruvo_strong_tool encrypt|decrypt PASSWORD-HEX IN OUT\n";
        return 2;
    }
    const std::string command = argv[1];
    const std::string password = FromHex(argv[2]);
    const ruvo::Bytes input = ReadAll(argv[3]);
    if (command == "encrypt") {
        const strong::Derivation key = strong::DeriveFreshKey(password);
        if (key.fault != strong::DerivationFault::None) {
            return 3;
        }
        const std::optional<ruvo::Bytes> file = strong::Encrypt(input, strong::Sealer(key.key));
        return file && WriteAll(argv[4], *file) ? 0 : 3;
    }
    strong::KeyCache keys;
    const strong::Decryption read = strong::Decrypt(input, password, keys);
    if (read.fault != strong::Fault::None) {
        std::cout << static_cast<int>(read.fault) << '\n';
        return 3;
    }
    return WriteAll(argv[4], read.document) ? 0 : 3;
}
