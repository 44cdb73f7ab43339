#include <string>
#include <string_view>
#include <vector>

#include "ruvo/cli/program_arguments.h"
#include "ruvo/cli/run.h"
#include "ruvo/platform/standard_streams.h"

int main(int argc, char** argv) {
    if (!ruvo::platform::OpenStandardStreams()) {
        return ruvo::cli::kExitUsage;  // no document touched
    }
    ruvo::platform::IgnoreBrokenPipes();
    const std::vector<std::string> arguments = ruvo::cli::ProgramArguments(argc, argv);
    const std::vector<std::string_view> args(arguments.begin(), arguments.end());
    return ruvo::cli::Run(args);
}
