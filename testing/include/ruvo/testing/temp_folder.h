#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ruvo::testing {

// A fresh folder under the system's temporary folder, open to every user so that a child
// that dropped its privileges can reach it; removed with its content at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    [[nodiscard]] const std::string& path() const { return path_; }
    // The path of an entry of this folder.
    [[nodiscard]] std::string operator/(std::string_view name) const;
    // The names of its entries, sorted.
    [[nodiscard]] std::vector<std::string> Entries() const;

private:
    std::string path_;
};

// The path std::filesystem takes for a UTF-8 path, as Ruvo's paths are on every system (on
// Windows, a std::string path would be read in the ANSI code page).
[[nodiscard]] std::filesystem::path NativePath(const std::string& utf8);

// The names of a folder's entries, sorted.
[[nodiscard]] std::vector<std::string> ListEntries(const std::string& folder);
void WriteTestFile(const std::string& path, std::string_view content);
[[nodiscard]] std::string ReadTestFile(const std::string& path);
[[nodiscard]] bool Exists(const std::string& path);

}  // namespace ruvo::testing
