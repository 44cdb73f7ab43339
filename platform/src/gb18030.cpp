/*
 * Decodes and encodes GB18030 from generated tables: a flat two-byte table indexed by lead and
 * trail, a character-sorted list of two-byte codes, and four-byte ranges sorted once by code index
 * and once by character. Four-byte codes are numbered linearly, so a range maps consecutive
 * indexes to consecutive characters. The binary searches rely on every table being sorted by the
 * field they search on.
 */
#include "gb18030.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace ruvo::platform::gb18030 {

struct TwoByteCode {
    char32_t character;
    std::uint16_t code;
};

// count codes from firstIndex on stand for the characters from firstCharacter on, in the same
// order.
struct FourByteRange {
    std::uint32_t firstIndex;
    char32_t firstCharacter;
    std::uint32_t count;
};

}  // namespace ruvo::platform::gb18030

// kTwoByteCharacters, kTwoByteCodes, kFourByteRangesByCode, kFourByteRangesByCharacter
#include "gb18030_tables.inc"

namespace ruvo::platform::gb18030 {
namespace {

// The byte ranges: ASCII stands for itself; a two-byte code is a lead and a trail byte
// (0x7F is no trail); a four-byte code is lead, digit, lead, digit, numbered from 81 30 81 30.
constexpr std::uint8_t kLastAscii = 0x7F;
constexpr std::uint8_t kFirstLead = 0x81;
constexpr std::uint8_t kLastLead = 0xFE;
constexpr std::uint8_t kFirstTrail = 0x40;
constexpr std::uint8_t kTrailGap = 0x7F;
constexpr std::uint8_t kLastTrail = 0xFE;
constexpr std::uint8_t kFirstDigit = 0x30;
constexpr std::uint8_t kLastDigit = 0x39;
// 0x81 to 0xFE gives 126 lead bytes.
constexpr unsigned kLeadCount = kLastLead - kFirstLead + 1;
// 0x40 to 0xFE is 191 values; leaving out 0x7F gives 190 trails.
constexpr unsigned kTrailCount = kLastTrail - kFirstTrail;  // all but the gap
constexpr unsigned kDigitCount = kLastDigit - kFirstDigit + 1;
constexpr unsigned kByteBits = 8;

// One entry per lead and trail pair, 126 * 190 = 23940, with 0 where no character exists.
static_assert(kTwoByteCharacters.size() == kLeadCount * kTrailCount);

bool InRange(std::uint8_t byte, std::uint8_t first, std::uint8_t last) {
    return byte >= first && byte <= last;
}

std::uint8_t ByteAt(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint8_t>(bytes[at]);
}

std::optional<char32_t> TwoByteCharacter(std::uint8_t lead, std::uint8_t trail) {
    // Trails above the gap shift down by one, e.g. 0x7E gives column 62 and 0x80 gives column 63.
    const unsigned column = trail - kFirstTrail - (trail > kTrailGap ? 1 : 0);
    const char32_t character = kTwoByteCharacters[(lead - kFirstLead) * kTrailCount + column];
    if (character == 0) {
        return std::nullopt;
    }
    return character;
}

// The range that holds `value`, searching ranges sorted by the field `first`.
template <typename Key, std::size_t kCount>
const FourByteRange* RangeHolding(const std::array<FourByteRange, kCount>& ranges, Key value,
                                  Key FourByteRange::*first) {
    const auto after = std::upper_bound(
        ranges.begin(), ranges.end(), value,
        [first](Key key, const FourByteRange& range) { return key < range.*first; });
    if (after == ranges.begin()) {
        return nullptr;
    }
    const FourByteRange& range = *(after - 1);
    // upper_bound finds the last range starting at or below value; a value past that range's end
    // falls in a gap, e.g. start 100 with count 5 holds 104 but not 105.
    return value - range.*first < range.count ? &range : nullptr;
}

std::optional<char32_t> FourByteCharacter(std::uint32_t index) {
    const FourByteRange* range =
        RangeHolding(kFourByteRangesByCode, index, &FourByteRange::firstIndex);
    if (range == nullptr) {
        return std::nullopt;
    }
    return range->firstCharacter + (index - range->firstIndex);
}

std::optional<std::uint32_t> FourByteIndex(char32_t character) {
    const FourByteRange* range =
        RangeHolding(kFourByteRangesByCharacter, character, &FourByteRange::firstCharacter);
    if (range == nullptr) {
        return std::nullopt;
    }
    return range->firstIndex + (character - range->firstCharacter);
}

void AppendFourByteCode(std::uint32_t index, std::string& out) {
    std::array<std::uint8_t, 4> code{};
    // Fills from the last byte: odd positions are digits in base 10 and even positions are leads
    // in base 126. Index 10 gives 0x30 and 1, then 0x82 and 0, so the code is 81 30 82 30.
    for (std::size_t i = code.size(); i-- > 0;) {
        const bool digit = i % 2 == 1;
        const unsigned radix = digit ? kDigitCount : kLeadCount;
        code[i] = static_cast<std::uint8_t>((digit ? kFirstDigit : kFirstLead) + index % radix);
        index /= radix;
    }
    out.append(code.begin(), code.end());
}

}  // namespace

// Needs at < bytes.size(); `at` moves only on success, so a caller can report where decoding
// stopped.
std::optional<char32_t> Next(std::string_view bytes, std::size_t& at) {
    const std::uint8_t lead = ByteAt(bytes, at);
    if (lead <= kLastAscii) {
        ++at;
        return lead;
    }
    const std::size_t left = bytes.size() - at;
    // 0x80 and 0xFF lead nothing, and a lead byte at the very end has no partner.
    if (!InRange(lead, kFirstLead, kLastLead) || left < 2) {
        return std::nullopt;
    }
    const std::uint8_t second = ByteAt(bytes, at + 1);
    if (InRange(second, kFirstTrail, kLastTrail) && second != kTrailGap) {
        const std::optional<char32_t> character = TwoByteCharacter(lead, second);
        if (character) {
            at += 2;
        }
        return character;
    }
    // Digits 0x30 to 0x39 lie below the trail range, so the second byte alone decides between a
    // two-byte and a four-byte code.
    if (!InRange(second, kFirstDigit, kLastDigit) || left < 4) {
        return std::nullopt;
    }
    const std::uint8_t third = ByteAt(bytes, at + 2);
    const std::uint8_t fourth = ByteAt(bytes, at + 3);
    if (!InRange(third, kFirstLead, kLastLead) || !InRange(fourth, kFirstDigit, kLastDigit)) {
        return std::nullopt;
    }
    // Undoes AppendFourByteCode's mixed radix, e.g. 81 30 82 30 gives ((0 * 10 + 0) * 126 + 1) *
    // 10 + 0 = 10.
    const std::uint32_t index =
        (((lead - kFirstLead) * kDigitCount + (second - kFirstDigit)) * kLeadCount +
         (third - kFirstLead)) *
            kDigitCount +
        (fourth - kFirstDigit);
    const std::optional<char32_t> character = FourByteCharacter(index);
    if (character) {
        at += 4;
    }
    return character;
}

bool Append(char32_t character, std::string& out) {
    if (character <= kLastAscii) {
        out.push_back(static_cast<char>(character));
        return true;
    }
    // A character with both kinds of code is written with its two-byte one, as iconv does.
    const auto twoByte = std::lower_bound(
        kTwoByteCodes.begin(), kTwoByteCodes.end(), character,
        [](const TwoByteCode& entry, char32_t value) { return entry.character < value; });
    if (twoByte != kTwoByteCodes.end() && twoByte->character == character) {
        // The high byte is the lead and the low byte the trail, written in that order.
        out.push_back(static_cast<char>(twoByte->code >> kByteBits));
        out.push_back(static_cast<char>(twoByte->code & 0xFF));
        return true;
    }
    const std::optional<std::uint32_t> index = FourByteIndex(character);
    if (!index) {
        return false;
    }
    AppendFourByteCode(*index, out);
    return true;
}

}  // namespace ruvo::platform::gb18030
