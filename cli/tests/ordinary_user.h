#pragma once

#include <unistd.h>

#include <optional>
#include <string>

#include "ruvo/testing/child_process.h"

namespace ruvo::cli {

// Why a test that runs the tool as `nobody` to make permissions bind cannot run here; nothing
// when it can, or when the tests do not run as root and permissions bind anyway.
inline std::optional<std::string> OrdinaryUserUnavailable() {
    if (::geteuid() != 0) {
        return std::nullopt;
    }
    if (!ruvo::testing::CanRunAsAnotherUser()) {
        return "running as root without the user nobody: permissions do not bind";
    }
    if (!ruvo::testing::ProgramForOrdinaryUser(RUVO_CLI_PATH)) {
        return "no folder that nobody may enter can hold a copy of ruvo-cli";
    }
    return std::nullopt;
}

}  // namespace ruvo::cli
