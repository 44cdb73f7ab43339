// Throughput of EncryptData and DecryptData beside OpenSSL's DES-ECB (legacy provider) on
// the same sizes, so the ratio can be read off one run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "openssl_des_ecb.h"
#include "random_bytes.h"
#include "ruvo/cipher/container.h"
#include "ruvo/cipher/des.h"

namespace {

using ruvo::Bytes;
using ruvo::cipher::Direction;

constexpr std::string_view kPassword = "QWERTYUIOPASDFGHJKLZXCVBNM5927384610#";
constexpr std::int64_t kSizes[] = {4 << 10, 1 << 20, 64 << 20};

void RuvoEncrypt(benchmark::State& state, std::int64_t size) {
    const Bytes data = ruvo::cipher::testing::RandomBytes(static_cast<std::size_t>(size), 1u);
    for (auto _ : state) {
        Bytes container = ruvo::cipher::EncryptData(data, kPassword);
        benchmark::DoNotOptimize(container.data());
    }
    state.SetBytesProcessed(state.iterations() * size);
}

void RuvoDecrypt(benchmark::State& state, std::int64_t size) {
    const Bytes container = ruvo::cipher::EncryptData(
        ruvo::cipher::testing::RandomBytes(static_cast<std::size_t>(size), 1u), kPassword);
    for (auto _ : state) {
        Bytes data = ruvo::cipher::DecryptData(container, kPassword);
        if (data.size() != static_cast<std::size_t>(size)) {
            state.SkipWithError("DecryptData refused its own container");
            break;
        }
        benchmark::DoNotOptimize(data.data());
    }
    state.SetBytesProcessed(state.iterations() * size);
}

// OpenSSL works in place on a buffer of the container's size, with the same key.
void OpenSsl(benchmark::State& state, std::int64_t size, Direction direction) {
    Bytes buffer = ruvo::cipher::testing::RandomBytes(
        static_cast<std::size_t>(*ruvo::cipher::ContainerSize(size)), 1u);
    const auto key =
        ruvo::cipher::testing::ReverseKeyBits(ruvo::cipher::DesKeyFromPassword(kPassword));
    for (auto _ : state) {
        if (!ruvo::cipher::testing::OpenSslDesEcb(buffer, key, direction)) {
            state.SkipWithError("OpenSSL DES-ECB is not available (legacy provider)");
            break;
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * size);
}

void Register(const char* name, std::int64_t size, auto function, auto... arguments) {
    std::string fullName = name;
    fullName += '/';
    fullName += std::to_string(size);
    benchmark::RegisterBenchmark(fullName.c_str(), function, size, arguments...);
}

// Each size's four runs stand next to each other, ours above OpenSSL's.
void RegisterAll() {
    for (const std::int64_t size : kSizes) {
        Register("EncryptData", size, RuvoEncrypt);
        Register("OpenSSL_DES_ECB_encipher", size, OpenSsl, Direction::Encipher);
        Register("DecryptData", size, RuvoDecrypt);
        Register("OpenSSL_DES_ECB_decipher", size, OpenSsl, Direction::Decipher);
    }
}

}  // namespace

int main(int argc, char** argv) {
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
