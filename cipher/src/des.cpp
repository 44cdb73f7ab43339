#include "ruvo/cipher/des.h"

#include <bit>
#include <cstddef>
#include <cstdint>

#include "des_engine.h"
#include "des_fips_tables.h"
#include "des_table.h"

namespace ruvo::cipher {
namespace {

// Permuted choice 1, FIPS 46-3 appendix 3: key bit numbers that form C0 (first 28) and D0.
constexpr std::array<std::uint8_t, 56> kPermutedChoice1 = {
    57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18, 10, 2,  59, 51, 43,
    35, 27, 19, 11, 3,  60, 52, 44, 36, 63, 55, 47, 39, 31, 23, 15, 7,  62, 54,
    46, 38, 30, 22, 14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4,
};

// Permuted choice 2, FIPS 46-3 appendix 3: bit numbers of CnDn that form the round key.
constexpr std::array<std::uint8_t, 48> kPermutedChoice2 = {
    14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,  26, 8,  16, 7,  27, 20, 13, 2,
    41, 52, 31, 37, 47, 55, 30, 40, 51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32,
};

// Left rotations of C and D before each round, FIPS 46-3 appendix 3.
constexpr std::array<std::uint8_t, 16> kRotations = {1, 1, 2, 2, 2, 2, 2, 2,
                                                     1, 2, 2, 2, 2, 2, 2, 1};

using SpTables = std::array<std::array<std::uint32_t, 64>, 8>;

// Each S-box output already passed through P, so a round is eight look-ups and exclusive-ors.
// Words hold DES bit 1 in their most significant bit.
constexpr SpTables MakeSpTables() {
    SpTables tables{};
    for (int box = 0; box < 8; ++box) {
        for (std::uint32_t input = 0; input < 64; ++input) {
            const std::uint32_t row = ((input >> 4) & 2) | (input & 1);
            const std::uint32_t column = (input >> 1) & 15;
            const std::uint32_t beforeP = std::uint32_t{fips::kSBoxes[box][row * 16 + column]}
                                          << (28 - 4 * box);
            std::uint32_t afterP = 0;
            for (int bit = 0; bit < 32; ++bit) {
                afterP |= ((beforeP >> (32 - fips::kPermutationP[bit])) & 1) << (31 - bit);
            }
            tables[box][input] = afterP;
        }
    }
    return tables;
}

constexpr SpTables kSpTables = MakeSpTables();

// Key bit n (1 to 64) is read from key byte (n-1)/8 starting at its least significant bit.
std::uint32_t KeyBit(const DesKey& key, int bitNumber) {
    const int index = bitNumber - 1;
    return (key[index / 8] >> (index % 8)) & 1u;
}

std::uint32_t RotateHalf(std::uint32_t half, int places) {
    constexpr std::uint32_t kHalfMask = (1u << 28) - 1;
    return ((half << places) | (half >> (28 - places))) & kHalfMask;
}

std::uint32_t LoadBigEndian(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 |
           std::uint32_t{p[3]};
}

void StoreBigEndian(std::uint8_t* p, std::uint32_t value) {
    p[0] = static_cast<std::uint8_t>(value >> 24);
    p[1] = static_cast<std::uint8_t>(value >> 16);
    p[2] = static_cast<std::uint8_t>(value >> 8);
    p[3] = static_cast<std::uint8_t>(value);
}

// Swaps the bits of `a` selected by mask << shift with the bits of `b` selected by mask.
inline void ExchangeBits(std::uint32_t& a, std::uint32_t& b, int shift, std::uint32_t mask) {
    const std::uint32_t t = ((a >> shift) ^ b) & mask;
    b ^= t;
    a ^= t << shift;
}

// IP as five masked exchanges; FP runs the same exchanges in reverse order.
inline void InitialPermutation(std::uint32_t& left, std::uint32_t& right) {
    ExchangeBits(left, right, 4, 0x0f0f0f0f);
    ExchangeBits(left, right, 16, 0x0000ffff);
    ExchangeBits(right, left, 2, 0x33333333);
    ExchangeBits(right, left, 8, 0x00ff00ff);
    ExchangeBits(left, right, 1, 0x55555555);
}

inline void FinalPermutation(std::uint32_t& left, std::uint32_t& right) {
    ExchangeBits(left, right, 1, 0x55555555);
    ExchangeBits(right, left, 8, 0x00ff00ff);
    ExchangeBits(right, left, 2, 0x33333333);
    ExchangeBits(left, right, 16, 0x0000ffff);
    ExchangeBits(left, right, 4, 0x0f0f0f0f);
}

// The function f. Rotating R left by 1 lines up the expansion groups 2, 4, 6, 8 at bits 24,
// 16, 8, 0; rotating it right by 3 does the same for groups 1, 3, 5, 7.
inline std::uint32_t RoundFunction(std::uint32_t right, std::uint32_t evenKey,
                                   std::uint32_t oddKey) {
    const std::uint32_t even = std::rotl(right, 1) ^ evenKey;
    const std::uint32_t odd = std::rotr(right, 3) ^ oddKey;
    return kSpTables[0][(odd >> 24) & 63] ^ kSpTables[1][(even >> 24) & 63] ^
           kSpTables[2][(odd >> 16) & 63] ^ kSpTables[3][(even >> 16) & 63] ^
           kSpTables[4][(odd >> 8) & 63] ^ kSpTables[5][(even >> 8) & 63] ^ kSpTables[6][odd & 63] ^
           kSpTables[7][even & 63];
}

// Transforms `count` adjacent blocks together: their rounds interleave, so the table look-ups
// of one block run while another waits on its own.
template <std::size_t count>
inline void TransformAdjacentBlocks(std::uint8_t* blocks, const detail::TableRoundKeys& keys) {
    std::array<std::uint32_t, count> left;
    std::array<std::uint32_t, count> right;
    for (std::size_t b = 0; b < count; ++b) {
        left[b] = LoadBigEndian(blocks + 8 * b);
        right[b] = LoadBigEndian(blocks + 8 * b + 4);
        InitialPermutation(left[b], right[b]);
    }
    const std::uint32_t* k = keys.words.data();
    for (int round = 0; round < 16; round += 2, k += 4) {
        for (std::size_t b = 0; b < count; ++b) {
            left[b] ^= RoundFunction(right[b], k[0], k[1]);
        }
        for (std::size_t b = 0; b < count; ++b) {
            right[b] ^= RoundFunction(left[b], k[2], k[3]);
        }
    }
    for (std::size_t b = 0; b < count; ++b) {
        // The halves are exchanged after the last round: the output is R16 L16.
        FinalPermutation(right[b], left[b]);
        StoreBigEndian(blocks + 8 * b, right[b]);
        StoreBigEndian(blocks + 8 * b + 4, left[b]);
    }
}

}  // namespace

DesKey DesKeyFromPassword(std::string_view password) {
    DesKey key{};
    std::size_t position = 0;
    for (const char c : password) {
        if (c == '\0') {
            break;
        }
        key[position] ^= static_cast<std::uint8_t>(c);
        position = (position + 1) % key.size();
    }
    return key;
}

RoundKeys DesKeySchedule(const DesKey& key, Direction direction) {
    std::uint32_t c = 0;
    std::uint32_t d = 0;
    for (int i = 0; i < 28; ++i) {
        c = (c << 1) | KeyBit(key, kPermutedChoice1[i]);
        d = (d << 1) | KeyBit(key, kPermutedChoice1[i + 28]);
    }
    RoundKeys result;
    for (int round = 0; round < 16; ++round) {
        c = RotateHalf(c, kRotations[round]);
        d = RotateHalf(d, kRotations[round]);
        const std::uint64_t cd = (std::uint64_t{c} << 28) | d;
        std::uint64_t roundKey = 0;
        for (const std::uint8_t bitNumber : kPermutedChoice2) {
            roundKey = (roundKey << 1) | ((cd >> (56 - bitNumber)) & 1);
        }
        const int slot = direction == Direction::Encipher ? round : 15 - round;
        result.keys[slot] = roundKey;
    }
    return result;
}

void DesTransformBlock(std::span<std::uint8_t, 8> block, const RoundKeys& roundKeys) {
    TransformAdjacentBlocks<1>(block.data(), detail::PrepareTableRoundKeys(roundKeys));
}

void DesTransformBuffer(std::span<std::uint8_t> buffer, std::string_view password,
                        Direction direction) {
    detail::DesTransformBuffer(buffer, password, direction, detail::DesEngine{});
}

namespace detail {

TableRoundKeys PrepareTableRoundKeys(const RoundKeys& roundKeys) {
    TableRoundKeys result;
    for (std::size_t round = 0; round < 16; ++round) {
        const std::uint64_t key = roundKeys.keys[round];
        // Group g (1 to 8) is bits 6g-5 to 6g of the 48-bit key, bit 1 most significant.
        const auto group = [key](int g) {
            return static_cast<std::uint32_t>((key >> (48 - 6 * g)) & 63);
        };
        result.words[2 * round] = group(2) << 24 | group(4) << 16 | group(6) << 8 | group(8);
        result.words[2 * round + 1] = group(1) << 24 | group(3) << 16 | group(5) << 8 | group(7);
    }
    return result;
}

void DesTableTransformBlocks(std::uint8_t* blocks, std::size_t count, const TableRoundKeys& keys) {
    // Four fit the general registers of x86-64; more spill and run slower.
    constexpr std::size_t kInterleaved = 4;
    std::size_t i = 0;
    for (; i + kInterleaved <= count; i += kInterleaved) {
        TransformAdjacentBlocks<kInterleaved>(blocks + 8 * i, keys);
    }
    for (; i < count; ++i) {
        TransformAdjacentBlocks<1>(blocks + 8 * i, keys);
    }
}

}  // namespace detail
}  // namespace ruvo::cipher
