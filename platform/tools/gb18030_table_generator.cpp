// Writes the GB18030 tables of platform/src/gb18030.cpp from the build machine's iconv (glibc's
// GB18030 converter), so that every build, Windows' included, converts passwords to exactly the
// bytes the Linux build always keyed with. Built and run on the build machine at build time.
//
// Usage: gb18030_table_generator <output file>

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <vector>

namespace {

// GB18030's byte ranges: a two-byte code is a lead and a trail byte; a four-byte code is a lead,
// a digit, a lead-range byte and a digit, numbered in that order from 0x81 0x30 0x81 0x30.
constexpr unsigned kFirstLead = 0x81;
// 126 lead bytes, 0x81 to 0xFE.
constexpr unsigned kLeadCount = 0xFE - kFirstLead + 1;
constexpr unsigned kFirstTrail = 0x40;
// Skipping it leaves 190 trail bytes per lead, so the two-byte table has 126 × 190 = 23940
// entries.
constexpr unsigned kTrailGap = 0x7F;  // not a trail byte
constexpr unsigned kLastTrail = 0xFE;
constexpr unsigned kFirstDigit = 0x30;
constexpr unsigned kDigitCount = 10;
// 126 × 10 × 126 × 10 = 1587600 codes, index 0 being 81 30 81 30 and the last FE 39 FE 39.
constexpr std::uint32_t kFourByteCount = kLeadCount * kDigitCount * kLeadCount * kDigitCount;

// Holds one iconv descriptor from GB18030 to UTF-32LE; copying is deleted so that no two objects
// close the same descriptor. A failed iconv_open leaves (iconv_t)-1, which valid reports and main
// checks before any Decode.
class Decoder {
public:
    Decoder() : handle_(iconv_open("UTF-32LE", "GB18030")) {}
    ~Decoder() { iconv_close(handle_); }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    [[nodiscard]] bool valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

    // The one character the bytes stand for; nothing when iconv refuses them.
    [[nodiscard]] std::optional<std::uint32_t> Decode(const std::vector<unsigned char>& bytes) {
        std::vector<char> in(bytes.begin(), bytes.end());
        std::array<char, 16> out{};
        char* inAt = in.data();
        std::size_t inLeft = in.size();
        char* outAt = out.data();
        std::size_t outLeft = out.size();
        // Resets the descriptor's state so that nothing left over from an earlier call bears on
        // this one.
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        // Exactly four output bytes means the input made exactly one character; an incomplete or
        // refused input fails the call itself.
        if (iconv(handle_, &inAt, &inLeft, &outAt, &outLeft) == static_cast<std::size_t>(-1) ||
            outAt - out.data() != sizeof(std::uint32_t)) {
            return std::nullopt;
        }
        std::uint32_t codePoint = 0;
        std::memcpy(&codePoint, out.data(), sizeof codePoint);
        return codePoint;
    }

private:
    iconv_t handle_;
};

// code is lead << 8 | trail, for example B1 A8 as 0xB1A8; codePoint 0 marks a code iconv refused.
struct TwoByteEntry {
    std::uint32_t codePoint;
    unsigned code;
};

// A run of count codes from firstIndex standing for the characters from firstCodePoint on.
struct FourByteRange {
    std::uint32_t firstIndex;
    std::uint32_t firstCodePoint;
    std::uint32_t count;
};

// Splits the index as a mixed-radix number with the last digit varying fastest: 1270 gives digit2
// 0, then 127 gives lead2 1, then 1 gives digit1 1 and lead1 0, so 81 31 82 30.
std::vector<unsigned char> FourByteCode(std::uint32_t index) {
    const unsigned digit2 = index % kDigitCount;
    index /= kDigitCount;
    const unsigned lead2 = index % kLeadCount;
    index /= kLeadCount;
    const unsigned digit1 = index % kDigitCount;
    const unsigned lead1 = index / kDigitCount;
    return {static_cast<unsigned char>(kFirstLead + lead1),
            static_cast<unsigned char>(kFirstDigit + digit1),
            static_cast<unsigned char>(kFirstLead + lead2),
            static_cast<unsigned char>(kFirstDigit + digit2)};
}

// Consecutive codes standing for consecutive characters, one range each.
std::vector<FourByteRange> FourByteRanges(Decoder& decoder) {
    std::vector<FourByteRange> ranges;
    // One iconv call per code; a refused code is skipped and ends the run, since the next accepted
    // index no longer follows on.
    for (std::uint32_t index = 0; index < kFourByteCount; ++index) {
        const std::optional<std::uint32_t> codePoint = decoder.Decode(FourByteCode(index));
        if (!codePoint) {
            continue;
        }
        if (!ranges.empty()) {
            FourByteRange& last = ranges.back();
            // Both the index and the character must follow on: after {0, 0x80, 1}, index 1
            // decoding to 0x81 makes the count 2, and anything else starts a new run.
            if (last.firstIndex + last.count == index &&
                last.firstCodePoint + last.count == *codePoint) {
                ++last.count;
                continue;
            }
        }
        ranges.push_back({index, *codePoint, 1});
    }
    return ranges;
}

// The converter finds a character's range by searching the ranges sorted by character, which
// works only where no two ranges share a character.
std::vector<FourByteRange> ByCharacter(std::vector<FourByteRange> ranges) {
    // Sorts a copy, so the caller's runs stay in code order for kFourByteRangesByCode.
    std::sort(ranges.begin(), ranges.end(), [](const FourByteRange& a, const FourByteRange& b) {
        return a.firstCodePoint < b.firstCodePoint;
    });
    return ranges;
}

bool Overlap(const std::vector<FourByteRange>& byCharacter) {
    for (std::size_t i = 1; i < byCharacter.size(); ++i) {
        const FourByteRange& before = byCharacter[i - 1];
        // With runs sorted by first character, any overlap shows between neighbours, and equal
        // starts count as overlap since every count is at least 1.
        if (byCharacter[i].firstCodePoint < before.firstCodePoint + before.count) {
            return true;
        }
    }
    return false;
}

void WriteRanges(std::ofstream& out, const char* name, const std::vector<FourByteRange>& ranges) {
    out << "constexpr std::array<FourByteRange, " << ranges.size() << "> " << name << " = {{\n";
    for (const FourByteRange& range : ranges) {
        // The base is set to hex for the code point alone, so index and count are written in
        // decimal.
        out << "    {" << range.firstIndex << ", 0x" << std::hex << range.firstCodePoint << std::dec
            << ", " << range.count << "},\n";
    }
    out << "}};\n\n";
}

void WriteTables(std::ofstream& out, const std::vector<TwoByteEntry>& twoByte,
                 const std::vector<FourByteRange>& fourByte) {
    out << "// Generated at build time by platform/tools/gb18030_table_generator.cpp from the "
           "build\n"
           "// machine's iconv (glibc's GB18030 converter). Not edited by hand.\n\n"
           "namespace ruvo::platform::gb18030 {\n\n";
    out << "// The character of each two-byte code, by lead then trail byte; 0 where there is "
           "none.\n"
           "constexpr std::array<char32_t, "
        << twoByte.size() << "> kTwoByteCharacters = {\n";
    // Every code keeps its place, refused ones as 0: lead L and trail T sit at (L − 0x81) × 190 +
    // (T − 0x40), less one above 0x7F, so B1 A8 is 48 × 190 + 103 = 9223.
    for (const TwoByteEntry& entry : twoByte) {
        out << "    0x" << std::hex << entry.codePoint << std::dec << ",\n";
    }
    out << "};\n\n";

    // Refused codes are left out, so only real characters are searched.
    std::vector<TwoByteEntry> byCharacter;
    for (const TwoByteEntry& entry : twoByte) {
        if (entry.codePoint != 0) {
            byCharacter.push_back(entry);
        }
    }
    std::sort(
        byCharacter.begin(), byCharacter.end(),
        [](const TwoByteEntry& a, const TwoByteEntry& b) { return a.codePoint < b.codePoint; });
    out << "// The two-byte code of each character that has one, by character.\n"
           "constexpr std::array<TwoByteCode, "
        << byCharacter.size() << "> kTwoByteCodes = {{\n";
    for (const TwoByteEntry& entry : byCharacter) {
        out << "    {0x" << std::hex << entry.codePoint << ", 0x" << entry.code << std::dec
            << "},\n";
    }
    out << "}};\n\n";

    out << "// Runs of four-byte codes (numbered from 81 30 81 30) standing for consecutive\n"
           "// characters, by code and again by character.\n";
    WriteRanges(out, "kFourByteRangesByCode", fourByte);
    WriteRanges(out, "kFourByteRangesByCharacter", ByCharacter(fourByte));
    out << "}  // namespace ruvo::platform::gb18030\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output file>\n", argv[0]);
        return 2;
    }
    Decoder decoder;
    if (!decoder.valid()) {
        std::fprintf(stderr, "iconv has no GB18030 converter\n");
        return 1;
    }
    std::vector<TwoByteEntry> twoByte;
    // Runs to 0xFE, the last lead byte.
    for (unsigned lead = kFirstLead; lead < kFirstLead + kLeadCount; ++lead) {
        for (unsigned trail = kFirstTrail; trail <= kLastTrail; ++trail) {
            if (trail == kTrailGap) {
                continue;
            }
            const std::optional<std::uint32_t> codePoint = decoder.Decode(
                {static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)});
            twoByte.push_back({codePoint.value_or(0), lead << 8 | trail});
        }
    }
    const std::vector<FourByteRange> fourByte = FourByteRanges(decoder);
    // Checked before the output is opened, so a failing run leaves an existing output file as it
    // was.
    if (Overlap(ByCharacter(fourByte))) {
        std::fprintf(stderr, "iconv gives two four-byte GB18030 runs the same characters\n");
        return 1;
    }
    std::ofstream out(argv[1], std::ios::trunc);
    WriteTables(out, twoByte, fourByte);
    // Closing first means a failed final flush also shows in the stream's state, as does a file
    // that could not be opened.
    out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
