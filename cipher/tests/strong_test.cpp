/*
 * Tests the strong container format through its public calls. Known-answer records from strong.vec
 * are sealed with their own salt, file key and wrap nonce, then compared byte for byte or by size
 * and SHA-256. Other tests encrypt with random salts at the cheapest accepted parameters and then
 * decrypt through a KeyCache. They check the parameter bounds, the cache's derivation count, round
 * trips at chunk boundaries, a named fault and offset for each kind of damage, and refusal of
 * every changed preamble byte. They also check that hostile parameters are refused before any
 * derivation and that the magic alone identifies the format.
 */
#include <gtest/gtest.h>
#include <sodium.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ruvo/cipher/strong_codec.h"
#include "vec_file.h"

namespace ruvo::cipher::strong {
namespace {

using testing::ReadVecFile;
using testing::VecRecord;

// The cheapest parameters a reader accepts, so that the tests derive in milliseconds.
constexpr KeyParameters kQuick{.memoryKiB = 8192, .passes = 1};

// The long documents of strong.vec: byte i is (i * 131 + i / 65536) mod 256.
Bytes Pattern(std::size_t length) {
    // The cast reduces each value mod 256. For example, i = 2 gives 262, which becomes 6, and i =
    // 65536 gives 1, since 65536 × 131 is a multiple of 256.
    Bytes bytes(length);
    for (std::size_t i = 0; i < length; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 131 + (i >> 16));
    }
    return bytes;
}

std::uint32_t NumberOf(const Bytes& bigEndian) {
    // Folds the bytes big-endian, so 00 00 20 00 gives 8192. Past four bytes, the earliest bytes
    // shift out.
    std::uint32_t value = 0;
    for (const std::uint8_t byte : bigEndian) {
        value = (value << 8) | byte;
    }
    return value;
}

std::string Sha256Hex(ByteView data) {
    std::array<std::uint8_t, crypto_hash_sha256_BYTES> digest{};
    crypto_hash_sha256(digest.data(), data.data(), data.size());
    // Upper-case digits, so the result compares equal to the digests written in strong.vec.
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (const std::uint8_t byte : digest) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return hex;
}

Bytes HexBytes(const std::string& hex) {
    Bytes bytes;
    // Reads two digits at a time, so an odd final digit is ignored. std::stoi throws on text that
    // is not hex.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

template <std::size_t N>
std::array<std::uint8_t, N> ArrayOf(const Bytes& bytes) {
    std::array<std::uint8_t, N> array{};
    // A wrong size is reported but not fatal: the copy stops at the shorter of the two, and the
    // rest stays zero, so one bad record still lets the others run.
    EXPECT_EQ(bytes.size(), N);
    std::copy_n(bytes.begin(), std::min(N, bytes.size()), array.begin());
    return array;
}

std::shared_ptr<const PasswordKey> KeyFor(std::string_view password, const Salt& salt,
                                          KeyParameters parameters) {
    // The fault is checked with EXPECT, so the key is returned to the caller either way.
    Derivation derived = DeriveKey(password, salt, parameters);
    EXPECT_EQ(derived.fault, DerivationFault::None);
    return derived.key;
}

Bytes EncryptQuick(ByteView document, std::string_view password) {
    Salt salt{};
    // Each call draws its own salt, so each call derives a new key.
    randombytes_buf(salt.data(), salt.size());
    const Sealer sealer(KeyFor(password, salt, kQuick));
    // A failed Encrypt yields an empty buffer, which later size or fault checks catch.
    return Encrypt(document, sealer).value_or(Bytes{});
}

// Every vector, written by an independent model of the format, is what Ruvo writes from the
// same keys, and what Ruvo reads back.
TEST(StrongKnownAnswers, EveryVectorEncryptsAndDecrypts) {
    // RUVO_CIPHER_TEST_DATA comes from the build as a string literal, and the path is joined to it
    // at compile time.
    const std::vector<VecRecord> records = ReadVecFile(RUVO_CIPHER_TEST_DATA "/strong.vec");
    ASSERT_GE(records.size(), 8u);
    // One cache serves all records, so records sharing a password and salt derive once.
    KeyCache keys;
    for (const VecRecord& record : records) {
        SCOPED_TRACE(record.where);
        // The eight words are password, salt, file key, wrap nonce, memory, passes, document and
        // file, all in hex apart from the document and file forms below.
        ASSERT_EQ(record.words.size(), 8u);
        const Bytes password = HexBytes(record.words[0]);
        const std::string_view passwordText = AsText(password);
        const Salt salt = ArrayOf<kSaltSize>(HexBytes(record.words[1]));
        const Sealer::Secrets secrets{
            .fileKey = ArrayOf<kKeySize>(HexBytes(record.words[2])),
            .wrapNonce = ArrayOf<kWrapNonceSize>(HexBytes(record.words[3]))};
        const KeyParameters parameters{.memoryKiB = NumberOf(HexBytes(record.words[4])),
                                       .passes = NumberOf(HexBytes(record.words[5]))};
        const std::string& documentWord = record.words[6];
        // "pattern:N" stands for Pattern(N), "-" for the empty document, and anything else is the
        // document in hex.
        const Bytes document = documentWord.starts_with("pattern:")
                                   ? Pattern(std::stoul(documentWord.substr(8)))
                                   : (documentWord == "-" ? Bytes{} : HexBytes(documentWord));

        // Passing the record's secrets makes the seal reproducible, so the written file can be
        // compared with the record exactly.
        const Sealer sealer(KeyFor(passwordText, salt, parameters), secrets);
        const std::optional<Bytes> written = Encrypt(document, sealer);
        ASSERT_TRUE(written);
        const std::string& fileWord = record.words[7];
        // Long files are recorded as "size:SHA-256", short ones as full hex.
        if (const std::size_t colon = fileWord.find(':'); colon != std::string::npos) {
            EXPECT_EQ(std::to_string(written->size()), fileWord.substr(0, colon));
            EXPECT_EQ(Sha256Hex(*written), fileWord.substr(colon + 1));
        } else {
            EXPECT_EQ(*written, HexBytes(fileWord));
        }
        EXPECT_EQ(written->size(), FileSize(document.size()));
        const Decryption read = Decrypt(*written, passwordText, keys);
        EXPECT_EQ(read.fault, Fault::None);
        EXPECT_TRUE(read.document == document);
    }
}

// One run derives one key, yet no two files share a file key or a wrap nonce.
TEST(StrongSealer, EveryFileHasItsOwnFileKeyAndWrapNonce) {
    // Both sealers share one derived key, so any difference between them comes from each Sealer's
    // own secrets.
    const std::shared_ptr<const PasswordKey> key = KeyFor("pw", Salt{}, kQuick);
    const Sealer first(key);
    const Sealer second(key);
    ASSERT_TRUE(first.ok() && second.ok());
    const auto part = [](const Sealer& sealer, std::size_t at, std::size_t size) {
        return Bytes(sealer.preamble().begin() + at, sealer.preamble().begin() + at + size);
    };
    constexpr std::size_t kWrapNonceAt = 36;
    // The bytes before the wrap nonce come from the shared key alone, so they match.
    EXPECT_EQ(part(first, 0, kWrapNonceAt), part(second, 0, kWrapNonceAt));  // same salt
    EXPECT_NE(part(first, kWrapNonceAt, kWrapNonceSize),
              part(second, kWrapNonceAt, kWrapNonceSize));
    // The sealed file keys and the commitments differ: the file keys do.
    EXPECT_NE(part(first, kHeaderSize, kSealedKeySize + kCommitmentSize),
              part(second, kHeaderSize, kSealedKeySize + kCommitmentSize));
    // The fresh key of a run has a fresh salt and the written parameters.
    const Derivation fresh = DeriveFreshKey("pw");
    ASSERT_EQ(fresh.fault, DerivationFault::None);
    EXPECT_EQ(fresh.key->parameters, kWrittenParameters);
    EXPECT_NE(fresh.key->salt, Salt{});
}

TEST(StrongKeys, AcceptableParametersAreBounded) {
    // Each acceptable case sits next to a refused one one step past a limit. The cases allow 8192
    // to 1048576 KiB and 1 to 10 passes, with 1048576 × 2 and 262144 × 8 allowed but 262144 × 9
    // refused.
    const struct {
        KeyParameters parameters;
        bool acceptable;
    } cases[] = {
        {{8192, 1}, true},        {{8191, 1}, false},          {{1048576, 2}, true},
        {{1048577, 1}, false},    {{262144, 8}, true},         {{262144, 9}, false},
        {{8192, 10}, true},       {{8192, 11}, false},         {{8192, 0}, false},
        {{0xFFFFFFFF, 1}, false}, {{8192, 0xFFFFFFFF}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.parameters.memoryKiB) + " KiB × " +
                     ::testing::PrintToString(c.parameters.passes));
        EXPECT_EQ(AreAcceptable(c.parameters), c.acceptable);
        if (!c.acceptable) {
            // DeriveKey itself refuses what AreAcceptable rejects, so no caller can derive past
            // the bounds.
            EXPECT_EQ(DeriveKey("pw", Salt{}, c.parameters).fault, DerivationFault::Refused);
        }
    }
}

// A batch of one run's copies costs one derivation; a wrong password never finds the right key.
TEST(StrongKeys, TheCacheDerivesOncePerPasswordAndSalt) {
    const Bytes first = EncryptQuick(AsBytes("one"), "right");
    KeyCache keys;
    EXPECT_EQ(Decrypt(first, "right", keys).fault, Fault::None);
    // The second decryption finds the key in the cache and does not derive again.
    EXPECT_EQ(Decrypt(first, "right", keys).fault, Fault::None);
    EXPECT_EQ(keys.derivations(), 1u);
    EXPECT_EQ(Decrypt(first, "wrong", keys).fault, Fault::WrongPassword);
    EXPECT_EQ(Decrypt(first, "wrong", keys).fault, Fault::WrongPassword);
    // A wrong password costs one derivation and is then cached too, so repeating it derives
    // nothing more.
    EXPECT_EQ(keys.derivations(), 2u);
    // The wrong-password entry does not replace the right one.
    EXPECT_EQ(Decrypt(first, "right", keys).document, (Bytes{'o', 'n', 'e'}));
}

// Documents at the chunk boundaries go through whole.
TEST(StrongCodec, DocumentsAroundTheChunkSizeRoundTrip) {
    KeyCache keys;
    // Covers the empty document, a single byte, and sizes just below, at and above one and two
    // chunks.
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, kChunkSize - 1, kChunkSize,
                                   kChunkSize + 1, 2 * kChunkSize + 5}) {
        SCOPED_TRACE(size);
        const Bytes document = Pattern(size);
        const Bytes file = EncryptQuick(document, "密码");
        EXPECT_EQ(file.size(), FileSize(size));
        const Decryption read = Decrypt(file, "密码", keys);
        EXPECT_EQ(read.fault, Fault::None);
        EXPECT_TRUE(read.document == document);
    }
}

struct Damage {
    const char* what;
    std::function<Bytes(const Bytes&)> change;
    Fault fault;
    // The offset that the fault names; it stays 0 for faults that name none.
    std::uint64_t damagedAt = 0;
};

Bytes Cut(const Bytes& file, std::size_t size) {
    // The size must not exceed the file's size.
    return Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
}

// Chunk i of a file, ciphertext and tag.
Bytes ChunkOf(const Bytes& file, std::size_t index) {
    const std::size_t at = kPreambleSize + index * kStoredChunkSize;
    // The last chunk may be short, so the end is clamped to the file.
    const std::size_t end = std::min(file.size(), at + kStoredChunkSize);
    return Bytes(file.begin() + static_cast<std::ptrdiff_t>(at),
                 file.begin() + static_cast<std::ptrdiff_t>(end));
}

Bytes Join(const Bytes& preamble, std::initializer_list<Bytes> chunks) {
    // Keeps only the preamble of its first argument and appends the chunks in the order given.
    Bytes file(preamble.begin(), preamble.begin() + kPreambleSize);
    for (const Bytes& chunk : chunks) {
        file.insert(file.end(), chunk.begin(), chunk.end());
    }
    return file;
}

// Every kind of damage has its own outcome, and none hands out a byte of the document.
TEST(StrongCodec, EveryDamageIsNamed) {
    // Three chunks: two full, one of 100 bytes.
    const Bytes file = EncryptQuick(Pattern(2 * kChunkSize + 100), "pw");
    // Its last chunk is a full one, which the appended-byte loop below needs.
    const Bytes full = EncryptQuick(Pattern(kChunkSize), "pw");  // one full last chunk
    constexpr std::uint64_t kSecond = kPreambleSize + kStoredChunkSize;
    constexpr std::uint64_t kThird = kPreambleSize + 2 * kStoredChunkSize;
    const auto chunk = [&](std::size_t index) { return ChunkOf(file, index); };
    // Cuts at a chunk boundary read as Incomplete with no offset. A cut inside a chunk, a chunk
    // out of place, or a changed or lengthened last chunk reads as DamagedChunk at the start of
    // the first chunk that fails.
    const Damage cases[] = {
        {"empty", [](const Bytes&) { return Bytes{}; }, Fault::Incomplete},
        {"cut in the magic", [](const Bytes& f) { return Cut(f, 5); }, Fault::Incomplete},
        {"cut in the header", [](const Bytes& f) { return Cut(f, 59); }, Fault::Incomplete},
        {"cut after the preamble", [](const Bytes& f) { return Cut(f, kPreambleSize); },
         Fault::Incomplete},
        {"cut after the first chunk", [](const Bytes& f) { return Cut(f, kSecond); },
         Fault::Incomplete},
        {"cut after the second chunk", [](const Bytes& f) { return Cut(f, kThird); },
         Fault::Incomplete},
        {"cut inside the first chunk", [](const Bytes& f) { return Cut(f, kSecond - 1); },
         Fault::DamagedChunk, kPreambleSize},
        {"cut a byte short", [](const Bytes& f) { return Cut(f, f.size() - 1); },
         Fault::DamagedChunk, kThird},
        {"second chunk dropped",
         [&](const Bytes& f) {
             // Chunk 2 now sits where chunk 1 belongs, so the fault is at the second position.
             return Join(f, {chunk(0), chunk(2)});
         },
         Fault::DamagedChunk, kSecond},
        {"first chunk twice",
         [&](const Bytes& f) {
             return Join(f, {chunk(0), chunk(0), chunk(2)});
         },
         Fault::DamagedChunk, kSecond},
        {"first two swapped",
         [&](const Bytes& f) {
             // The first position already holds the wrong chunk, so the fault is at the preamble's
             // end.
             return Join(f, {chunk(1), chunk(0), chunk(2)});
         },
         Fault::DamagedChunk, kPreambleSize},
        {"a byte of the last chunk changed",
         [](const Bytes& f) {
             Bytes changed = f;
             changed[kThird + 3] ^= 0x80;
             return changed;
         },
         Fault::DamagedChunk, kThird},
        {"a byte appended",
         [](const Bytes& f) {
             Bytes longer = f;
             // The last chunk is short (100 bytes), so the extra byte makes it fail as a chunk.
             longer.push_back(0);
             return longer;
         },
         Fault::DamagedChunk, kThird},
    };
    KeyCache keys;
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.what);
        const Decryption read = Decrypt(c.change(file), "pw", keys);
        EXPECT_EQ(read.fault, c.fault);
        EXPECT_EQ(read.damagedAt, c.damagedAt);
        EXPECT_TRUE(read.document.empty());
    }
    // After a last chunk that fills a whole chunk, appended bytes are found as such.
    for (const std::size_t extra : {std::size_t{1}, std::size_t{16}, std::size_t{17}}) {
        SCOPED_TRACE(extra);
        Bytes longer = full;
        longer.resize(longer.size() + extra, 0x55);
        const Decryption read = Decrypt(longer, "pw", keys);
        // With a full last chunk, trailing bytes are reported as Damaged rather than as a damaged
        // chunk.
        EXPECT_EQ(read.fault, Fault::Damaged);
        EXPECT_TRUE(read.document.empty());
    }
}

// What each header byte may turn into when changed: the fields that a reader checks alone are
// damage (or a newer version); a change to what the password key or the seal covers fails the
// seal, as a wrong password does; a changed commitment is damage.
TEST(StrongCodec, EveryChangedPreambleByteIsRefused) {
    const Bytes file = EncryptQuick(AsBytes("short document"), "pw");
    KeyCache keys;
    for (std::size_t at = 0; at < kPreambleSize; ++at) {
        SCOPED_TRACE(at);
        Bytes changed = file;
        // Flips only the lowest bit of one byte per pass.
        changed[at] ^= 0x01;
        const Decryption read = Decrypt(changed, "pw", keys);
        std::set<Fault> allowed;
        // Bytes 0 to 7 are the magic and byte 8 the version. Changing bytes 9 to 11 is plain
        // damage. Changing bytes 12 to 19, the parameters, either leaves them out of bounds
        // (Damaged) or gives another key (WrongPassword). For example, passes 1 becomes 0 and is
        // refused, while memory 8192 becomes 8193 and is accepted.
        if (at < 8 || (at >= 9 && at < 12)) {
            allowed = {Fault::Damaged};
        } else if (at == 8) {
            allowed = {Fault::Damaged, Fault::NewerVersion};
        } else if (at < 20) {
            allowed = {Fault::Damaged, Fault::WrongPassword};
        } else if (at < kHeaderSize + kSealedKeySize) {
            // From byte 20 through the sealed file key, a change only breaks the seal, just as a
            // wrong password would.
            allowed = {Fault::WrongPassword};
        } else {
            // The remaining preamble bytes, the commitment, only ever read as Damaged.
            allowed = {Fault::Damaged};
        }
        EXPECT_TRUE(allowed.contains(read.fault)) << static_cast<int>(read.fault);
        EXPECT_TRUE(read.document.empty());
    }
    Bytes newer = file;
    // A version byte of 2 must read as newer, not as damage.
    newer[8] = 2;
    EXPECT_EQ(Decrypt(newer, "pw", keys).fault, Fault::NewerVersion);
}

// No hostile header makes a reader derive with parameters beyond its limits.
TEST(StrongCodec, ParametersBeyondTheLimitsAreRefusedBeforeAnyDerivation) {
    const Bytes file = EncryptQuick(AsBytes("x"), "pw");
    KeyCache keys;
    for (const std::array<std::uint8_t, 8> parameters :
         {std::array<std::uint8_t, 8>{0x00, 0x00, 0x00, 0x40, 1, 0, 0, 0},  // 1 TiB
          std::array<std::uint8_t, 8>{0x00, 0x20, 0x00, 0x00, 0xFF, 0xFF, 0, 0},
          std::array<std::uint8_t, 8>{0x00, 0x00, 0x10, 0x00, 3, 0, 0, 0}}) {  // 1 GiB × 3
        Bytes hostile = file;
        // The parameters sit at bytes 12 to 19 of the preamble.
        std::copy(parameters.begin(), parameters.end(), hostile.begin() + 12);
        EXPECT_EQ(Decrypt(hostile, "pw", keys).fault, Fault::Damaged);
    }
    // A count of zero shows that the refusal comes from the bounds check, before any key is
    // derived.
    EXPECT_EQ(keys.derivations(), 0u);
}

TEST(StrongFormat, TheMagicAloneTellsTheFormat) {
    const Bytes file = EncryptQuick(AsBytes("x"), "pw");
    EXPECT_TRUE(HasMagic(file));
    // The first eight bytes are enough to recognise the format; seven are not.
    EXPECT_TRUE(HasMagic(Cut(file, 8)));
    EXPECT_FALSE(HasMagic(Cut(file, 7)));
    Bytes other = file;
    // Changing the last magic byte is enough to stop recognition.
    other[7] = 0;
    EXPECT_FALSE(HasMagic(other));
}

}  // namespace
}  // namespace ruvo::cipher::strong
