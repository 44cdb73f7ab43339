// The locale's code set is whatever the user's terminal speaks, so any code set iconv knows is
// served here; the GB18030 of passwords has its own converter in encoding.cpp.
#include <iconv.h>

#include <algorithm>
#include <cerrno>

#include "ruvo/platform/encoding.h"

namespace ruvo::platform {
namespace {

// The length of the UTF-8 sequence a byte starts; 1 for a byte that starts none, so that a
// stray byte is passed over alone.
std::size_t Utf8SequenceLength(char lead) {
    const auto byte = static_cast<unsigned char>(lead);
    if (byte >= 0xf0 && byte <= 0xf4) {
        return 4;
    }
    if (byte >= 0xe0 && byte <= 0xef) {
        return 3;
    }
    return byte >= 0xc2 && byte <= 0xdf ? 2 : 1;
}

// What stands for a character the code set of a locale cannot hold: plain ASCII, which every
// such code set holds, and what `ls` shows for a character the locale cannot show.
constexpr char kUnheldCharacter = '?';

// One conversion descriptor per call: iconv_t keeps shift state and is not shareable
// between threads.
class Converter {
public:
    Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
    ~Converter() {
        if (valid()) {
            iconv_close(handle_);
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    [[nodiscard]] bool valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

    // Nothing when the input holds a sequence that is invalid or cut short, or a character the
    // output cannot hold; with a replacement, that replacement stands for each such character
    // (or byte) instead and the rest goes on.
    [[nodiscard]] std::optional<std::string> Convert(std::string_view input,
                                                     std::optional<char> replacement = {}) {
        std::string output;
        std::string chunk(kChunkSize, '\0');
        char* in = const_cast<char*>(input.data());
        std::size_t inLeft = input.size();
        bool flushing = false;
        while (true) {
            char* out = chunk.data();
            std::size_t outLeft = chunk.size();
            // A null input flushes any pending shift state once the text is done.
            const std::size_t done = flushing ? iconv(handle_, nullptr, nullptr, &out, &outLeft)
                                              : iconv(handle_, &in, &inLeft, &out, &outLeft);
            output.append(chunk.data(), chunk.size() - outLeft);
            if (done != static_cast<std::size_t>(-1)) {
                if (flushing) {
                    return output;
                }
                flushing = true;
            } else if (errno == E2BIG) {
                continue;
            } else if (replacement) {
                output += *replacement;
                const std::size_t skipped = std::min(Utf8SequenceLength(*in), inLeft);
                in += skipped;
                inLeft -= skipped;
            } else {
                return std::nullopt;
            }
        }
    }

private:
    static constexpr std::size_t kChunkSize = 4096;
    iconv_t handle_;
};

std::optional<std::string> Convert(const char* to, const char* from, std::string_view input,
                                   std::optional<char> replacement = {}) {
    Converter converter(to, from);
    if (!converter.valid()) {
        return std::nullopt;
    }
    return converter.Convert(input, replacement);
}

}  // namespace

std::optional<std::string> Utf8ToCodeSet(std::string_view utf8, const std::string& codeSet) {
    return Convert(codeSet.c_str(), "UTF-8", utf8, kUnheldCharacter);
}

}  // namespace ruvo::platform
