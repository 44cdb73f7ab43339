#pragma once

#include <string>

namespace ruvo::platform::detail {

// The folder a settings file lies in: "." for a bare name, "/" for a file at the root.
[[nodiscard]] std::string SettingsFolderOf(const std::string& path);

}  // namespace ruvo::platform::detail
