#include "ruvo/platform/encoding.h"

#include <iconv.h>

#include <cerrno>

namespace ruvo::platform {
namespace {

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

    // Nothing when the input holds a sequence that is invalid or cut short.
    [[nodiscard]] std::optional<std::string> Convert(std::string_view input) {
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
            } else if (errno != E2BIG) {
                return std::nullopt;
            }
        }
    }

private:
    static constexpr std::size_t kChunkSize = 4096;
    iconv_t handle_;
};

std::optional<std::string> Convert(const char* to, const char* from, std::string_view input) {
    Converter converter(to, from);
    if (!converter.valid()) {
        return std::nullopt;
    }
    return converter.Convert(input);
}

}  // namespace

std::optional<std::string> Utf8ToGb18030(std::string_view utf8) {
    return Convert("GB18030", "UTF-8", utf8);
}

std::optional<std::string> Gb18030ToUtf8(std::string_view gb18030) {
    return Convert("UTF-8", "GB18030", gb18030);
}

}  // namespace ruvo::platform
