#include "ruvo/platform/program_arguments.h"

namespace ruvo::platform {

// A file name is bytes, and so is each argument a file manager or a shell passes: taken as
// they are, they name the file also when they are not text in the locale's encoding.
std::vector<std::string> ProgramArguments(int argc, char* argv[]) {
    if (argc < 1) {
        return {};
    }
    return {argv + 1, argv + argc};
}

}  // namespace ruvo::platform
