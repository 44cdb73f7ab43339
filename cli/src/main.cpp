#include <string_view>
#include <vector>

#include "ruvo/cli/run.h"

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    return ruvo::cli::Run(args);
}
