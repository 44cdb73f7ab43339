#pragma once

#include <string>
#include <utility>
#include <vector>

namespace ruvo::cli::testing {

struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
    std::string terminal;  // what the tool wrote to its terminal, when it had one
};

struct ToolCall {
    std::vector<std::string> args;
    std::string stdinText;
    std::string workingFolder;
    std::vector<std::pair<std::string, std::string>> environment;
    // Lines typed on a terminal that the tool has as its controlling terminal, each sent
    // after the tool's next prompt ends in ": ". Without them the tool has no terminal.
    std::vector<std::string> typedLines;
    // Run as `nobody` when the tests run as root, so that file permissions bind the tool.
    bool asOrdinaryUser = false;
};

// Whether a tool run asOrdinaryUser is another user than the one who prepared its files.
[[nodiscard]] bool CanRunAsAnotherUser();

// Whether this machine can give the tool a pseudo-terminal (containers may have none).
[[nodiscard]] bool CanOpenTerminal();

// Runs ruvo-cli in a new session, feeding stdinText and collecting its output.
[[nodiscard]] ToolRun RunTool(const ToolCall& call);

}  // namespace ruvo::cli::testing
