#include "ruvo/wording/printable_name.h"

#include <array>
#include <optional>

namespace ruvo::wording {

namespace {

constexpr unsigned char kDelete = 0x7f;
constexpr char32_t kFirstC1 = 0x80;
constexpr char32_t kLastC1 = 0x9f;

struct CodeRange {
    char32_t first;
    char32_t last;
};

// The bidirectional formatting characters that open an embedding, override or isolate
// (Unicode Standard Annex #9, table 1): unseen, they reorder the text after them, so that a
// name could show another extension than it has.
constexpr std::array<CodeRange, 2> kBidirectionalControls = {{
    {0x202a, 0x202e},  // LRE, RLE, PDF, LRO, RLO
    {0x2066, 0x2069},  // LRI, RLI, FSI, PDI
}};

struct NamedEscape {
    unsigned char byte;
    char letter;
};

// The escapes a shell's $'...' knows by letter; every other byte is written in octal.
constexpr std::array<NamedEscape, 7> kNamedEscapes = {{
    {'\a', 'a'},
    {'\b', 'b'},
    {'\t', 't'},
    {'\n', 'n'},
    {'\v', 'v'},
    {'\f', 'f'},
    {'\r', 'r'},
}};

// The length of the well-formed UTF-8 character at the front of text, and its code point.
struct Utf8Char {
    std::size_t length;
    char32_t code;
};

std::optional<Utf8Char> DecodeUtf8(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    char32_t code = 0;
    char32_t smallest = 0;
    if (lead < 0x80) {
        return Utf8Char{1, lead};
    } else if ((lead & 0xe0) == 0xc0) {
        length = 2, code = lead & 0x1f, smallest = 0x80;
    } else if ((lead & 0xf0) == 0xe0) {
        length = 3, code = lead & 0x0f, smallest = 0x800;
    } else if ((lead & 0xf8) == 0xf0) {
        length = 4, code = lead & 0x07, smallest = 0x10000;
    } else {
        return std::nullopt;
    }
    if (text.size() < length) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xc0) != 0x80) {
            return std::nullopt;
        }
        code = (code << 6) | (next & 0x3f);
    }
    const bool surrogate = code >= 0xd800 && code <= 0xdfff;
    if (code < smallest || code > 0x10ffff || surrogate) {
        return std::nullopt;
    }
    return Utf8Char{length, code};
}

bool IsControl(char32_t code) {
    if (code < 0x20 || code == kDelete || (code >= kFirstC1 && code <= kLastC1)) {
        return true;
    }
    for (const CodeRange& range : kBidirectionalControls) {
        if (code >= range.first && code <= range.last) {
            return true;
        }
    }
    return false;
}

// How many bytes at the front of text print as they are: 0 when the first must be escaped.
std::size_t PrintableLength(std::string_view text) {
    const std::optional<Utf8Char> c = DecodeUtf8(text);
    return c && !IsControl(c->code) ? c->length : 0;
}

std::size_t EscapedLength(std::string_view text) {
    const std::optional<Utf8Char> c = DecodeUtf8(text);
    return c ? c->length : 1;
}

void AppendEscaped(unsigned char byte, std::string& out) {
    out += '\\';
    for (const NamedEscape& named : kNamedEscapes) {
        if (named.byte == byte) {
            out += named.letter;
            return;
        }
    }
    out += static_cast<char>('0' + (byte >> 6));
    out += static_cast<char>('0' + ((byte >> 3) & 7));
    out += static_cast<char>('0' + (byte & 7));
}

void AppendQuoted(std::string_view printable, std::string& out) {
    out += '\'';
    for (char c : printable) {
        out += c == '\'' ? std::string_view("'\\''") : std::string_view(&c, 1);
    }
    out += '\'';
}

bool NeedsQuoting(std::string_view name) {
    for (std::size_t at = 0; at < name.size();) {
        const std::size_t length = PrintableLength(name.substr(at));
        if (length == 0) {
            return true;
        }
        at += length;
    }
    return false;
}

}  // namespace

std::string PrintableName(std::string_view name) {
    if (!NeedsQuoting(name)) {
        return std::string(name);
    }
    std::string out;
    std::size_t at = 0;
    while (at < name.size()) {
        std::size_t end = at;
        while (end < name.size() && PrintableLength(name.substr(end)) > 0) {
            end += PrintableLength(name.substr(end));
        }
        if (end > at) {
            AppendQuoted(name.substr(at, end - at), out);
            at = end;
            continue;
        }
        out += "$'";
        while (at < name.size() && PrintableLength(name.substr(at)) == 0) {
            const std::size_t length = EscapedLength(name.substr(at));
            for (char byte : name.substr(at, length)) {
                AppendEscaped(static_cast<unsigned char>(byte), out);
            }
            at += length;
        }
        out += '\'';
    }
    return out;
}

}  // namespace ruvo::wording
