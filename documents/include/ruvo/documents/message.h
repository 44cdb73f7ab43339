#pragma once

#include <string>

namespace ruvo::documents {

// A refusal shown in a message box (UTF-8).
struct Message {
    std::string text;
    std::string title;
};

}  // namespace ruvo::documents
