#pragma once

#include <functional>
#include <optional>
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

// The names of a folder's entries, sorted.
[[nodiscard]] std::vector<std::string> ListEntries(const std::string& folder);
void WriteTestFile(const std::string& path, std::string_view content);
[[nodiscard]] std::string ReadTestFile(const std::string& path);
[[nodiscard]] bool Exists(const std::string& path);

// Runs work in a child process and gives its result (0 to 255), or nothing when the
// child could not be set up. The child of RunAsOrdinaryUser runs as `nobody` when we are
// root, so that file permissions bind; RunWithFileSizeLimit's child cannot write past
// limit bytes into any file, so that a write fails part way.
[[nodiscard]] std::optional<int> RunAsOrdinaryUser(const std::function<int()>& work);
[[nodiscard]] std::optional<int> RunWithFileSizeLimit(long limit, const std::function<int()>& work);

}  // namespace ruvo::testing
