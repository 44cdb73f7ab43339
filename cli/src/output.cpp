/*
 * Writes the tool's text to standard output or error, converting it from UTF-8 to the locale's
 * code set when one is set, and flushing each piece at once. A failure on standard output is
 * remembered by its errno, first one only, so that Finish can report the lost output on standard
 * error and return false if either stream failed.
 */
#include "ruvo/cli/output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "ruvo/cli/terminal.h"
#include "ruvo/cli/words.h"
#include "ruvo/platform/encoding.h"
#include "ruvo/platform/locale_code_set.h"
#include "ruvo/platform/standard_streams.h"

namespace ruvo::cli {

namespace {

std::FILE* FileOf(Output::Stream stream) {
    return stream == Output::Stream::Out ? stdout : stderr;
}

// Writes and flushes, so that each line is out before the next document's; the errno of the
// failure, or 0. A console that takes UTF-16 is given the text so.
int WriteFlushed(std::FILE* file, std::string_view bytes) {
    switch (WriteToConsole(file, bytes)) {
        case ConsoleWrite::Written:
            return 0;
        case ConsoleWrite::Failed:
            return EIO;
        case ConsoleWrite::NotConsole:
            break;
    }
    // Cleared so that a failure which sets no errno is reported as EIO rather than as a stale
    // value.
    errno = 0;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fflush(file) != 0 || !written) {
        return errno != 0 ? errno : EIO;
    }
    return 0;
}

}  // namespace

Output::Output() : codeSet_(platform::LocaleCodeSet()) {
    platform::KeepStreamBytes();
}

void Output::Write(Stream stream, std::string_view text) {
    std::optional<std::string> converted;
    if (codeSet_) {
        // When the conversion gives nothing, the UTF-8 text is written as it is.
        converted = platform::Utf8ToCodeSet(text, *codeSet_);
    }
    const int error = WriteFlushed(FileOf(stream), converted ? *converted : text);
    // Only the first error on standard output is kept; errors on standard error are not recorded
    // here.
    if (stream == Stream::Out && error != 0 && outError_ == 0) {
        outError_ = error;
    }
}

void Output::WriteLine(Stream stream, std::string_view text) {
    Write(stream, std::string(text) + "\n");
}

bool Output::Finish() {
    const bool outLost = std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
    if (outLost) {
        const int error = outError_ != 0 ? outError_ : EIO;
        WriteLine(Stream::Err, "ruvo-cli: " + Translate(wording::Text::OutputLost) + ": " +
                                   std::strerror(error));
    }
    const bool errLost = std::fflush(stderr) != 0 || std::ferror(stderr) != 0;
    return !outLost && !errLost;
}

}  // namespace ruvo::cli
