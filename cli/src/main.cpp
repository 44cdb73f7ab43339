/*
 * Readies the standard streams, pipe and file-size behaviour, then passes the program's arguments
 * to Run and returns its exit status.
 */
#include <string>
#include <string_view>
#include <vector>

#include "ruvo/cli/run.h"
#include "ruvo/platform/file_size_limit.h"
#include "ruvo/platform/program_arguments.h"
#include "ruvo/platform/standard_streams.h"

int main(int argc, char** argv) {
    if (!ruvo::platform::OpenStandardStreams()) {
        return ruvo::cli::kExitUsage;  // no document touched
    }
    ruvo::platform::IgnoreBrokenPipes();
    ruvo::platform::FailWritesPastFileSizeLimit();
    const std::vector<std::string> arguments = ruvo::platform::ProgramArguments(argc, argv);
    // The views point into arguments, which outlives Run.
    const std::vector<std::string_view> args(arguments.begin(), arguments.end());
    return ruvo::cli::Run(args);
}
