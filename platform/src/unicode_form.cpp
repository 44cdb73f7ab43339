/*
 * Turns UTF-8 text into a fixed normal form. StableForm decodes the text and refuses bad bytes,
 * the replacement character, control characters and characters outside the allowed ranges.
 * NfkcForm then decomposes each character, sorts combining marks by class and composes again.
 * Lookups search sorted tables from the included file by binary search, while Hangul syllables are
 * split and joined by arithmetic.
 */
#include "ruvo/platform/unicode_form.h"

#include <algorithm>
#include <cstdint>
#include <span>

#include "utf8.h"

namespace ruvo::platform {
namespace {

struct CodeRange {
    char32_t first;
    char32_t last;
};

struct ClassRange {
    char32_t first;
    char32_t last;
    std::uint8_t combiningClass;
};

// Names size characters of kDecompositionData starting at at. Entries are searched by code, so
// they must be sorted by it.
struct Decomposition {
    char32_t code;
    std::uint32_t at;  // in kDecompositionData
    std::uint32_t size;
};

struct Composition {
    char32_t first;
    char32_t second;
    char32_t composite;
};

#include "unicode_tables.inc"

// Hangul syllables are composed of their jamo by arithmetic, not by table.
constexpr char32_t kSyllableBase = 0xAC00;
constexpr char32_t kLeadBase = 0x1100;
constexpr char32_t kVowelBase = 0x1161;
constexpr char32_t kTrailBase = 0x11A7;
constexpr char32_t kVowels = 21;
constexpr char32_t kTrails = 28;
// 19 leads, 21 vowels and 28 trail positions (counting none) give 11172 syllables from U+AC00.
constexpr char32_t kSyllables = 19 * kVowels * kTrails;

template <typename Range>
const Range* FindRange(std::span<const Range> ranges, char32_t c) {
    // Ranges must be sorted by first and not overlap, since only the range before the first one
    // starting above c can hold c. Example: with [0x300,0x314] and [0x316,0x319], c = 0x315 finds
    // the first range, whose last is below c, so nullptr.
    const auto found =
        std::upper_bound(ranges.begin(), ranges.end(), c,
                         [](char32_t code, const Range& r) { return code < r.first; });
    if (found == ranges.begin()) {
        return nullptr;
    }
    const Range& range = *(found - 1);
    return c <= range.last ? &range : nullptr;
}

std::uint8_t CombiningClassOf(char32_t c) {
    const ClassRange* range = FindRange<ClassRange>(kCombiningClasses, c);
    return range != nullptr ? range->combiningClass : 0;
}

bool IsAllowed(char32_t c) {
    // Noncharacters are unassigned in the database and so never in the allowed ranges.
    return FindRange<CodeRange>(kAllowedRanges, c) != nullptr;
}

void Decompose(char32_t c, std::u32string& out) {
    if (c >= kSyllableBase && c < kSyllableBase + kSyllables) {
        const char32_t index = c - kSyllableBase;
        // Example: U+AC01 gives index 1, so lead 0x1100, vowel 0x1161 + (1 % 588) / 28 = 0x1161,
        // and trail 0x11A7 + 1 = 0x11A8. An index divisible by 28 has no trail.
        out += kLeadBase + index / (kVowels * kTrails);
        out += kVowelBase + index % (kVowels * kTrails) / kTrails;
        if (index % kTrails != 0) {
            out += kTrailBase + index % kTrails;
        }
        return;
    }
    const auto found =
        std::lower_bound(std::begin(kDecompositions), std::end(kDecompositions), c,
                         [](const Decomposition& d, char32_t code) { return d.code < code; });
    if (found == std::end(kDecompositions) || found->code != c) {
        out += c;
        return;
    }
    // Table characters are appended as stored, not decomposed again.
    out.append(kDecompositionData + found->at, found->size);
}

// Marks of a run of non-starters sorted by their classes, keeping the order of equal ones.
void OrderMarks(std::u32string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (CombiningClassOf(text[i]) == 0) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && CombiningClassOf(text[end]) != 0) {
            ++end;
        }
        // Example: a run of classes 230 then 220 becomes 220, 230. Starters end a run, so marks
        // never cross one.
        std::stable_sort(
            text.begin() + static_cast<std::ptrdiff_t>(i),
            text.begin() + static_cast<std::ptrdiff_t>(end),
            [](char32_t a, char32_t b) { return CombiningClassOf(a) < CombiningClassOf(b); });
        i = end;
    }
}

// The character a starter and a following character compose to, or 0.
char32_t Composed(char32_t first, char32_t second) {
    if (first >= kLeadBase && first < kLeadBase + 19 && second >= kVowelBase &&
        second < kVowelBase + kVowels) {
        // Example: 0x1100 and 0x1161 give 0xAC00, and 0x11A8 then adds 1 for 0xAC01. The trail
        // must be strictly above kTrailBase, which is no trail itself.
        return kSyllableBase + ((first - kLeadBase) * kVowels + (second - kVowelBase)) * kTrails;
    }
    if (first >= kSyllableBase && first < kSyllableBase + kSyllables &&
        (first - kSyllableBase) % kTrails == 0 && second > kTrailBase &&
        second < kTrailBase + kTrails) {
        return first + (second - kTrailBase);
    }
    // kCompositions must be sorted by first, then second, to match this comparison.
    const Composition key{first, second, 0};
    const auto found =
        std::lower_bound(std::begin(kCompositions), std::end(kCompositions), key,
                         [](const Composition& a, const Composition& b) {
                             return a.first != b.first ? a.first < b.first : a.second < b.second;
                         });
    return found != std::end(kCompositions) && found->first == first && found->second == second
               ? found->composite
               : 0;
}

// The canonical composition: each character joins the last starter when nothing between them
// blocks it (a character of the same or a higher class, or a starter).
void Compose(std::u32string& text) {
    if (text.empty()) {
        return;
    }
    // Rewrites in place: kept is the write position, starter the output index of the last starter,
    // and lastClass the class of the last kept character.
    std::size_t starter = 0;
    bool haveStarter = CombiningClassOf(text[0]) == 0;
    std::size_t kept = 1;
    int lastClass = haveStarter ? 0 : 256;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char32_t c = text[i];
        const int cClass = CombiningClassOf(c);
        // Nothing lies between when the last kept character is the starter itself. Example: "e",
        // U+0316 (220), U+0301 (230) still composes U+0301 past the lower class, but a second
        // class-230 mark is blocked by the first.
        const bool blocked = kept - 1 != starter && (lastClass == 0 || lastClass >= cClass);
        if (haveStarter && !blocked) {
            if (const char32_t composite = Composed(text[starter], c); composite != 0) {
                text[starter] = composite;
                // A character absorbed into the starter is not kept, so lastClass still belongs to
                // the one before it.
                continue;
            }
        }
        if (cClass == 0) {
            starter = kept;
            haveStarter = true;
        }
        lastClass = cClass;
        text[kept++] = c;
    }
    text.resize(kept);
}

}  // namespace

std::u32string NfkcForm(std::u32string_view text) {
    std::u32string decomposed;
    decomposed.reserve(text.size());
    for (const char32_t c : text) {
        Decompose(c, decomposed);
    }
    OrderMarks(decomposed);
    Compose(decomposed);
    return decomposed;
}

StableText StableForm(std::string_view utf8) {
    std::u32string text;
    for (std::size_t at = 0; at < utf8.size();) {
        const std::optional<char32_t> c = utf8::Next(utf8, at);
        if (!c) {
            return {.refusal = UnicodeRefusal::NotUtf8};
        }
        if (*c == 0xFFFD) {
            return {.refusal = UnicodeRefusal::Replacement};
        }
        // Refuses C0 controls with U+0000, DEL and U+0080 to U+009F; the first refused character
        // ends the check.
        if (*c < 0x20 || (*c >= 0x7F && *c < 0xA0)) {
            return {.refusal = UnicodeRefusal::Control};
        }
        if (!IsAllowed(*c)) {
            return {.refusal = UnicodeRefusal::Unassigned};
        }
        text += *c;
    }
    StableText stable;
    for (const char32_t c : NfkcForm(text)) {
        static_cast<void>(utf8::Append(c, stable.utf8));
    }
    return stable;
}

}  // namespace ruvo::platform
