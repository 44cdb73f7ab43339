// Throughput of EncryptData and DecryptData, and of the container codec as the document flows
// drive it, beside OpenSSL's DES-ECB (legacy provider) on the same sizes where the build has
// OpenSSL, so the ratio can be read off one run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "bench_run.h"
#include "des_engine.h"
#include "random_bytes.h"
#include "reference_des.h"
#include "ruvo/cipher/container.h"
#include "ruvo/cipher/container_codec.h"
#include "ruvo/cipher/des.h"
#include "ruvo/cipher/strong_codec.h"

namespace {

using ruvo::Bytes;
using ruvo::bench::kPassword;
using ruvo::bench::Register;
using ruvo::bench::RegisterReferenceDes;
using ruvo::cipher::ContainerDecoder;
using ruvo::cipher::ContainerEncoder;
using ruvo::cipher::Direction;
using ruvo::cipher::detail::DesEngine;
using ruvo::cipher::detail::DesPath;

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

// EncryptData's work (a new container, the data enciphered into it in one piece) with the
// transform pinned to one path and thread count.
void PinnedEncrypt(benchmark::State& state, std::int64_t size, DesEngine engine) {
    const Bytes data = ruvo::cipher::testing::RandomBytes(static_cast<std::size_t>(size), 1u);
    for (auto _ : state) {
        ContainerEncoder encoder(data.size(), kPassword);
        Bytes container(encoder.containerSize());
        if (!encoder.Encode(data, container, engine).ok()) {
            state.SkipWithError("the encoder refused its data");
            break;
        }
        benchmark::DoNotOptimize(container.data());
    }
    state.SetBytesProcessed(state.iterations() * size);
}

// DesTransformBuffer in place, key schedule included (as OpenSSL is measured).
void PinnedTransform(benchmark::State& state, std::int64_t size, DesEngine engine) {
    Bytes buffer = ruvo::cipher::testing::RandomBytes(static_cast<std::size_t>(size), 1u);
    for (auto _ : state) {
        ruvo::cipher::detail::DesTransformBuffer(buffer, kPassword, Direction::Encipher, engine);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * size);
}

// A document as the flows move it: read a piece at a time into an input buffer (a copy stands
// for the read), transformed into an output buffer of its own that would then be written.
constexpr std::size_t kPieceSize = 4 << 20;

template <typename Codec, typename Step>
bool ThroughPieces(Codec& codec, const Bytes& source, Bytes& in, Bytes& out, Step step) {
    for (std::size_t done = 0; done < source.size(); done += kPieceSize) {
        const std::size_t size = std::min(kPieceSize, source.size() - done);
        std::copy_n(source.begin() + static_cast<std::ptrdiff_t>(done), size, in.begin());
        if (!step(codec, ruvo::ByteView(in).first(size), std::span(out)).ok()) {
            return false;
        }
        benchmark::DoNotOptimize(out.data());
    }
    return true;
}

void CodecEncryptPieces(benchmark::State& state, std::int64_t size) {
    const Bytes data = ruvo::cipher::testing::RandomBytes(static_cast<std::size_t>(size), 1u);
    Bytes in(kPieceSize);
    Bytes out(kPieceSize + 16);
    for (auto _ : state) {
        ContainerEncoder encoder(data.size(), kPassword);
        if (!ThroughPieces(encoder, data, in, out,
                           [](auto& e, auto piece, auto to) { return e.Encode(piece, to); })) {
            state.SkipWithError("the encoder refused a piece");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * size);
}

void CodecDecryptPieces(benchmark::State& state, std::int64_t size) {
    const Bytes container = ruvo::cipher::EncryptData(
        ruvo::cipher::testing::RandomBytes(static_cast<std::size_t>(size), 1u), kPassword);
    Bytes in(kPieceSize);
    Bytes out(kPieceSize);
    for (auto _ : state) {
        ContainerDecoder decoder(container.size(), kPassword);
        if (!ThroughPieces(decoder, container, in, out,
                           [](auto& d, auto piece, auto to) { return d.Decode(piece, to); })) {
            state.SkipWithError("the decoder refused a piece");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * size);
}

// The same pieces enciphered in place in the one buffer they were read into, as the flows
// did before the codec.
void InPlacePieces(benchmark::State& state, std::int64_t size) {
    const Bytes data = ruvo::cipher::testing::RandomBytes(static_cast<std::size_t>(size), 1u);
    Bytes buffer(kPieceSize);
    for (auto _ : state) {
        for (std::size_t done = 0; done < data.size(); done += kPieceSize) {
            const std::size_t piece = std::min(kPieceSize, data.size() - done);
            std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(done), piece, buffer.begin());
            ruvo::cipher::DesTransformBuffer(std::span(buffer).first(piece), kPassword,
                                             Direction::Encipher);
            benchmark::DoNotOptimize(buffer.data());
        }
    }
    state.SetBytesProcessed(state.iterations() * size);
}

namespace strong = ruvo::cipher::strong;

// The strong format's chunks on one thread, 4 MiB at a time, as a flow seals and opens them.
void StrongSealChunks(benchmark::State& state, std::int64_t size) {
    const Bytes data = ruvo::cipher::testing::RandomBytes(static_cast<std::size_t>(size), 1u);
    const strong::Derivation key =
        strong::DeriveKey(kPassword, strong::Salt{}, {.memoryKiB = 8192, .passes = 1});
    const strong::Sealer sealer(key.key);
    Bytes out(strong::kStoredChunkSize);
    for (auto _ : state) {
        for (std::size_t at = 0; at < data.size(); at += strong::kChunkSize) {
            const std::size_t piece = std::min(strong::kChunkSize, data.size() - at);
            if (!sealer.SealChunk(at / strong::kChunkSize, at + piece == data.size(),
                                  std::span(data).subspan(at, piece), out)) {
                state.SkipWithError("a chunk was not sealed");
                return;
            }
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetBytesProcessed(state.iterations() * size);
}

void StrongOpenChunks(benchmark::State& state, std::int64_t size) {
    const strong::Derivation key =
        strong::DeriveKey(kPassword, strong::Salt{}, {.memoryKiB = 8192, .passes = 1});
    const std::optional<Bytes> file =
        strong::Encrypt(ruvo::cipher::testing::RandomBytes(static_cast<std::size_t>(size), 1u),
                        strong::Sealer(key.key));
    strong::Preamble preamble{};
    std::copy_n(file->begin(), preamble.size(), preamble.begin());
    const strong::Opener opener(preamble, *key.key);
    const std::optional<strong::ChunkLayout> layout = strong::ChunkLayout::Of(file->size());
    Bytes out(strong::kChunkSize);
    for (auto _ : state) {
        for (std::uint64_t index = 0; index < layout->chunks; ++index) {
            const auto stored =
                std::span(*file).subspan(layout->Offset(index), layout->StoredSize(index));
            if (opener.OpenStoredChunk(*layout, index, stored, out).fault != strong::Fault::None) {
                state.SkipWithError("a chunk did not open");
                return;
            }
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetBytesProcessed(state.iterations() * size);
}

// One key derivation with the parameters Ruvo writes; the size is the memory in bytes.
void StrongDeriveKey(benchmark::State& state, std::int64_t) {
    for (auto _ : state) {
        const strong::Derivation key = strong::DeriveFreshKey(kPassword);
        if (key.fault != strong::DerivationFault::None) {
            state.SkipWithError("the derivation failed");
            return;
        }
    }
}

// Every path of the transform at 64 MiB on one and on two threads, beside OpenSSL; then the
// shortest buffers, where the automatic choice must not lose to the table rounds.
void RegisterPaths() {
    constexpr std::int64_t kLarge = 64 << 20;
    RegisterReferenceDes(kLarge, Direction::Encipher);
    for (const DesPath path : ruvo::cipher::detail::PinnableDesPaths()) {
        if (!ruvo::cipher::detail::IsDesPathAvailable(path)) {
            continue;
        }
        for (const unsigned threads : {1u, 2u}) {
            const std::string label = "DesTransformBuffer_" + std::string(path.name()) + "_" +
                                      std::to_string(threads) + "thread";
            Register(label.c_str(), kLarge, PinnedTransform, DesEngine{path, threads});
        }
    }
    // The container adds its allocation and copies to the fastest path.
    Register("EncryptData_1thread", kLarge, PinnedEncrypt, DesEngine{DesPath::Automatic(), 1});
    Register("EncryptData_2thread", kLarge, PinnedEncrypt, DesEngine{DesPath::Automatic(), 2});
    for (const std::int64_t size : {8, 64, 256, 512, 4096}) {
        Register("DesTransformBuffer_table", size, PinnedTransform,
                 DesEngine{DesPath::TableRounds(), 1});
        Register("DesTransformBuffer_automatic", size, PinnedTransform, DesEngine{});
    }
}

// Each size's four runs stand next to each other, ours above the reference's.
void RegisterAll() {
    for (const std::int64_t size : kSizes) {
        Register("EncryptData", size, RuvoEncrypt);
        RegisterReferenceDes(size, Direction::Encipher);
        Register("DecryptData", size, RuvoDecrypt);
        RegisterReferenceDes(size, Direction::Decipher);
    }
    // What the window and ruvo-cli run: 4 MiB pieces through separate buffers.
    constexpr std::int64_t kLarge = 64 << 20;
    Register("Codec_encrypt_4MiB_pieces", kLarge, CodecEncryptPieces);
    Register("Codec_decrypt_4MiB_pieces", kLarge, CodecDecryptPieces);
    Register("InPlace_encipher_4MiB_pieces", kLarge, InPlacePieces);
    // The strong format: its chunks on one thread, and the key derivation of a run.
    Register("Strong_seal_4MiB_chunks", kLarge, StrongSealChunks);
    Register("Strong_open_4MiB_chunks", kLarge, StrongOpenChunks);
    benchmark::RegisterBenchmark("Strong_derive_key/256MiB_3passes", StrongDeriveKey, 0)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
    RegisterAll();
    RegisterPaths();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
