// OpenSSL's DES-ECB (legacy provider) as the reference the cipher's throughput is read against.
#include <benchmark/benchmark.h>

#include "bench_run.h"
#include "openssl_des_ecb.h"
#include "random_bytes.h"
#include "reference_des.h"
#include "ruvo/cipher/container.h"

namespace ruvo::bench {

namespace {

// OpenSSL works in place on a buffer of the container's size, with the same key.
void OpenSsl(benchmark::State& state, std::int64_t size, cipher::Direction direction) {
    Bytes buffer =
        cipher::testing::RandomBytes(static_cast<std::size_t>(*cipher::ContainerSize(size)), 1u);
    const auto key = cipher::testing::ReverseKeyBits(cipher::DesKeyFromPassword(kPassword));
    for (auto _ : state) {
        if (!cipher::testing::OpenSslDesEcb(buffer, key, direction)) {
            state.SkipWithError("OpenSSL DES-ECB is not available (legacy provider)");
            break;
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * size);
}

}  // namespace

void RegisterReferenceDes(std::int64_t size, cipher::Direction direction) {
    Register(direction == cipher::Direction::Encipher ? "OpenSSL_DES_ECB_encipher"
                                                      : "OpenSSL_DES_ECB_decipher",
             size, OpenSsl, direction);
}

}  // namespace ruvo::bench
