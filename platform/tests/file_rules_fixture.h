#pragma once

// The file tests' fixture, made through std::filesystem only, so that they run on Linux and on
// Windows (under Wine) unchanged.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ruvo/bytes.h"
#include "ruvo/platform/file_io.h"
#include "ruvo/testing/temp_folder.h"

namespace ruvo::platform {

namespace fs = std::filesystem;

// A folder of the test's own, its entries named by UTF-8 paths as Ruvo's callers hold them.
class FileRulesTest : public ::testing::Test {
protected:
    [[nodiscard]] std::string At(const std::string& name) const { return folder_ / name; }
    [[nodiscard]] static fs::path Native(const std::string& utf8) {
        return testing::NativePath(utf8);
    }
    static void Plant(const std::string& path, const std::string& content) {
        testing::WriteTestFile(path, content);
    }
    static void MakeReadOnly(const std::string& path) {
        fs::permissions(Native(path), fs::perms::owner_write | fs::perms::group_write |
                                          fs::perms::others_write,
                        fs::perm_options::remove);
    }
    [[nodiscard]] static std::string Content(const std::string& path) {
        const ReadResult read = ReadWholeFile(path);
        return read.ok() ? std::string(read.data.begin(), read.data.end()) : "<unreadable>";
    }
    [[nodiscard]] std::size_t EntryCount() const { return folder_.Entries().size(); }

    testing::TempFolder folder_;
};

inline ByteView View(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace ruvo::platform
