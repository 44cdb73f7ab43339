#include "ruvo/cli/program_arguments.h"

namespace ruvo::cli {

// The bytes as given: a name that is not UTF-8 still names its file.
std::vector<std::string> ProgramArguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

}  // namespace ruvo::cli
