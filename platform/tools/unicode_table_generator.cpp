// Writes the tables of the compatibility composed form (NFKC) and of the characters a password
// may hold, from the Unicode Character Database the build machine has (Debian's unicode-data):
//
//   unicode_table_generator UnicodeData.txt CompositionExclusions.txt OUTPUT
//
// The output is C++ included by platform/src/unicode_form.cpp:
// - kCombiningClasses: ranges of characters with a non-zero canonical combining class;
// - kDecompositions and kDecompositionData: every character's full compatibility decomposition
//   (applied again until nothing changes), Hangul syllables left to their algorithm;
// - kCompositions: the pairs that compose canonically (primary composites: not excluded, not
//   singletons, not starting with a non-starter), sorted;
// - kAllowedRanges: the assigned characters that are neither controls nor surrogates, minus
//   U+FFFD.
#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Character {
    std::string category;
    int combiningClass = 0;
    bool compatibility = false;  // the decomposition carries a <tag>
    std::vector<char32_t> decomposition;
};

std::vector<std::string> Split(const std::string& line, char separator) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, separator)) {
        fields.push_back(field);
    }
    return fields;
}

char32_t Hex(const std::string& text) {
    return static_cast<char32_t>(std::stoul(text, nullptr, 16));
}

// UnicodeData.txt, its "<..., First>" and "<..., Last>" lines widened into every character between.
std::map<char32_t, Character> ReadUnicodeData(const char* path) {
    std::map<char32_t, Character> characters;
    std::ifstream in(path);
    std::string line;
    char32_t rangeFirst = 0;
    while (std::getline(in, line)) {
        const std::vector<std::string> fields = Split(line, ';');
        if (fields.size() < 6) {
            continue;
        }
        const char32_t code = Hex(fields[0]);
        Character character;
        character.category = fields[2];
        character.combiningClass = std::stoi(fields[3]);
        std::istringstream decomposition(fields[5]);
        for (std::string part; decomposition >> part;) {
            if (part.front() == '<') {
                character.compatibility = true;
            } else {
                character.decomposition.push_back(Hex(part));
            }
        }
        const std::string& name = fields[1];
        if (name.ends_with(", First>")) {
            rangeFirst = code;
            continue;
        }
        if (name.ends_with(", Last>")) {
            for (char32_t c = rangeFirst; c <= code; ++c) {
                characters[c] = character;
            }
            continue;
        }
        characters[code] = character;
    }
    return characters;
}

std::set<char32_t> ReadExclusions(const char* path) {
    std::set<char32_t> excluded;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const std::string code = line.substr(0, line.find_first_of("# \t"));
        if (!code.empty()) {
            excluded.insert(Hex(code));
        }
    }
    return excluded;
}

// A code point as C++ source.
std::string Code(char32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(c));
    return text;
}

bool IsHangulSyllable(char32_t c) {
    return c >= 0xAC00 && c <= 0xD7A3;
}

void FullDecomposition(const std::map<char32_t, Character>& characters, char32_t c,
                       std::vector<char32_t>& out) {
    const auto found = characters.find(c);
    if (found == characters.end() || found->second.decomposition.empty() || IsHangulSyllable(c)) {
        out.push_back(c);
        return;
    }
    for (const char32_t part : found->second.decomposition) {
        FullDecomposition(characters, part, out);
    }
}

int CombiningClass(const std::map<char32_t, Character>& characters, char32_t c) {
    const auto found = characters.find(c);
    return found == characters.end() ? 0 : found->second.combiningClass;
}

void WriteRanges(std::ostream& out, const char* name, const std::vector<char32_t>& codes,
                 const std::map<char32_t, int>* values) {
    out << "inline constexpr " << (values ? "ClassRange" : "CodeRange") << ' ' << name
        << "[] = {\n";
    std::size_t i = 0;
    while (i < codes.size()) {
        std::size_t j = i;
        while (j + 1 < codes.size() && codes[j + 1] == codes[j] + 1 &&
               (!values || values->at(codes[j + 1]) == values->at(codes[i]))) {
            ++j;
        }
        out << "    {" << Code(codes[i]) << ", " << Code(codes[j]);
        if (values) {
            out << ", " << values->at(codes[i]);
        }
        out << "},\n";
        i = j + 1;
    }
    out << "};\n\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: unicode_table_generator UnicodeData.txt CompositionExclusions.txt "
                     "OUTPUT\n";
        return 2;
    }
    const std::map<char32_t, Character> characters = ReadUnicodeData(argv[1]);
    const std::set<char32_t> exclusions = ReadExclusions(argv[2]);
    if (characters.size() < 100000 || exclusions.empty()) {
        std::cerr << "unicode_table_generator: the character database is missing or short\n";
        return 1;
    }

    std::vector<char32_t> combining;
    std::map<char32_t, int> classes;
    std::vector<char32_t> allowed;
    for (const auto& [code, character] : characters) {
        if (character.combiningClass != 0) {
            combining.push_back(code);
            classes[code] = character.combiningClass;
        }
        if (character.category != "Cc" && character.category != "Cs" && code != 0xFFFD) {
            allowed.push_back(code);
        }
    }

    std::ostringstream out;
    out << "// Written by platform/tools/unicode_table_generator.cpp from the Unicode Character\n"
           "// Database; do not edit.\n\n";
    WriteRanges(out, "kCombiningClasses", combining, &classes);
    WriteRanges(out, "kAllowedRanges", allowed, nullptr);

    out << "inline constexpr Decomposition kDecompositions[] = {\n";
    std::vector<char32_t> data;
    for (const auto& [code, character] : characters) {
        if (character.decomposition.empty() || IsHangulSyllable(code)) {
            continue;
        }
        std::vector<char32_t> full;
        FullDecomposition(characters, code, full);
        out << "    {" << Code(code) << ", " << data.size() << ", " << full.size() << "},\n";
        data.insert(data.end(), full.begin(), full.end());
    }
    out << "};\n\n";
    out << "inline constexpr char32_t kDecompositionData[] = {";
    for (std::size_t i = 0; i < data.size(); ++i) {
        out << (i % 10 == 0 ? "\n    " : " ") << Code(data[i]) << ',';
    }
    out << "\n};\n\n";

    std::vector<std::array<char32_t, 3>> pairs;
    for (const auto& [code, character] : characters) {
        const std::vector<char32_t>& parts = character.decomposition;
        if (character.compatibility || parts.size() != 2 || exclusions.contains(code) ||
            CombiningClass(characters, parts[0]) != 0) {
            continue;
        }
        pairs.push_back({parts[0], parts[1], code});
    }
    std::sort(pairs.begin(), pairs.end());
    out << "inline constexpr Composition kCompositions[] = {\n";
    for (const auto& [first, second, composite] : pairs) {
        out << "    {" << Code(first) << ", " << Code(second) << ", " << Code(composite) << "},\n";
    }
    out << "};\n";

    std::ofstream file(argv[3]);
    file << out.str();
    return file ? 0 : 1;
}
