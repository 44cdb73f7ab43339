#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ruvo/documents/document_flow.h"
#include "ruvo/wording/text.h"

namespace ruvo::app {

// What the window program's arguments ask for. Without any, the window opens as it always
// does; --encrypt or --decrypt followed by documents opens it on that page and runs each
// document as a drop of it, as file managers start it.
struct WindowCommandLine {
    enum class Action { OpenWindow, RunDocuments, Help, UsageError };

    Action action = Action::OpenWindow;
    // For RunDocuments: the page's operation and the documents in the file system's
    // encoding, in the order given.
    documents::Operation operation = documents::Operation::Encryption;
    std::vector<std::string> paths;
    // For UsageError: the text that says what is wrong, and the argument at fault that fills
    // its %1, if the text has one.
    wording::Text error = wording::Text::UnknownOption;
    std::string faultyArgument;
};

// Reads the arguments after the program's name, bytes as the system hands them over.
// Documents whose names start with "-" follow "--". -h or --help anywhere asks for the help.
[[nodiscard]] WindowCommandLine ParseWindowCommandLine(const std::vector<std::string>& arguments);

}  // namespace ruvo::app
