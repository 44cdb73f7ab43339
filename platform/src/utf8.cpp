/*
 * Strictly decodes and encodes UTF-8 with one table of the four sequence lengths. Next matches the
 * lead byte against each row and gathers six payload bits per continuation byte. It refuses
 * overlong forms, surrogates and values past U+10FFFF. Append picks the shortest row that can
 * carry a character.
 */
#include "utf8.h"

#include <array>
#include <cstdint>

namespace ruvo::platform::utf8 {
namespace {

constexpr char32_t kLastCharacter = 0x10FFFF;
constexpr char32_t kFirstSurrogate = 0xD800;
constexpr char32_t kLastSurrogate = 0xDFFF;
constexpr std::uint8_t kContinuationMask = 0xC0;
constexpr std::uint8_t kContinuationTag = 0x80;
constexpr unsigned kBitsPerContinuation = 6;
constexpr char32_t kContinuationBits = 0x3F;

// One row per sequence length: the lead byte's tag and payload mask, and the smallest
// character that length may carry (anything smaller is an overlong form).
struct SequenceForm {
    std::uint8_t leadMask;
    std::uint8_t leadTag;
    char32_t smallest;
};
constexpr std::array<SequenceForm, 4> kForms = {{
    {0x80, 0x00, 0x0},
    {0xE0, 0xC0, 0x80},
    {0xF0, 0xE0, 0x800},
    {0xF8, 0xF0, 0x10000},
}};

bool IsCharacter(char32_t character) {
    return character <= kLastCharacter &&
           (character < kFirstSurrogate || character > kLastSurrogate);
}

std::uint8_t ByteAt(std::string_view text, std::size_t at) {
    return static_cast<std::uint8_t>(text[at]);
}

}  // namespace

std::optional<char32_t> Next(std::string_view text, std::size_t& at) {
    // Needs at below text.size(). at moves only on success, so a failed call leaves it on the bad
    // byte.
    const std::uint8_t lead = ByteAt(text, at);
    for (std::size_t size = 1; size <= kForms.size(); ++size) {
        const SequenceForm& form = kForms[size - 1];
        if ((lead & form.leadMask) != form.leadTag) {
            continue;
        }
        if (text.size() - at < size) {
            return std::nullopt;
        }
        // Example: C3 A9 matches the two-byte row, 0xC3 outside mask 0xE0 leaves 3, and 3 << 6 |
        // 0x29 gives U+00E9. C0 80 decodes to 0, below 0x80, and is refused as overlong.
        char32_t character = lead & static_cast<std::uint8_t>(~form.leadMask);
        for (std::size_t i = 1; i < size; ++i) {
            const std::uint8_t byte = ByteAt(text, at + i);
            if ((byte & kContinuationMask) != kContinuationTag) {
                return std::nullopt;
            }
            character = character << kBitsPerContinuation | (byte & kContinuationBits);
        }
        if (character < form.smallest || !IsCharacter(character)) {
            return std::nullopt;
        }
        at += size;
        return character;
    }
    // A lone continuation byte or a lead of 0xF8 or above fits no row.
    return std::nullopt;
}

bool Append(char32_t character, std::string& out) {
    if (!IsCharacter(character)) {
        return false;
    }
    std::size_t size = kForms.size();
    // Example: U+00E9 is below 0x10000 and 0x800 but not 0x80, so it takes two bytes. The lead is
    // 0xC0 | 0xE9 >> 6 = 0xC3, then comes 0x80 | 0x29 = 0xA9.
    while (size > 1 && character < kForms[size - 1].smallest) {
        --size;
    }
    const SequenceForm& form = kForms[size - 1];
    const unsigned shift = kBitsPerContinuation * static_cast<unsigned>(size - 1);
    out.push_back(static_cast<char>(form.leadTag | character >> shift));
    for (unsigned left = shift; left > 0; left -= kBitsPerContinuation) {
        out.push_back(static_cast<char>(
            kContinuationTag | (character >> (left - kBitsPerContinuation) & kContinuationBits)));
    }
    return true;
}

}  // namespace ruvo::platform::utf8
