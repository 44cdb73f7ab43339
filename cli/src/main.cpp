#include <string_view>
#include <vector>

#include "ruvo/cli/run.h"
#include "ruvo/platform/standard_streams.h"

int main(int argc, char** argv) {
    if (!ruvo::platform::OpenStandardStreams()) {
        return ruvo::cli::kExitUsage;  // no document touched
    }
    ruvo::platform::IgnoreBrokenPipes();
    std::vector<std::string_view> args(argv + 1, argv + argc);
    return ruvo::cli::Run(args);
}
