#pragma once

// A folder of the test's own, made through std::filesystem only, so that the file tests run on
// Linux and on Windows (under Wine) unchanged.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "ruvo/bytes.h"
#include "ruvo/platform/file_io.h"

namespace ruvo::platform {

namespace fs = std::filesystem;

// A folder of the test's own under the system's temporary folder, with a Chinese name so that
// every path crosses the UTF-8 edge of the system's calls.
class FileRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string name = "ruvo-测试-" + std::to_string(std::random_device{}());
        folder_ = fs::temp_directory_path() / fs::path(std::u8string(name.begin(), name.end()));
        ASSERT_TRUE(fs::create_directory(folder_));
    }
    void TearDown() override {
        std::error_code ignored;
        for (auto it = fs::recursive_directory_iterator(folder_, ignored);
             it != fs::recursive_directory_iterator(); it.increment(ignored)) {
            fs::permissions(it->path(), fs::perms::owner_write, fs::perm_options::add, ignored);
        }
        fs::remove_all(folder_, ignored);
    }

    // The UTF-8 path of a name in the folder, as Ruvo's callers hold it.
    [[nodiscard]] std::string At(const std::string& name) const {
        const std::u8string path = (folder_ / fs::path(std::u8string(name.begin(), name.end())))
                                       .u8string();
        return {path.begin(), path.end()};
    }
    [[nodiscard]] static fs::path Native(const std::string& utf8) {
        return fs::path(std::u8string(utf8.begin(), utf8.end()));
    }
    static void Plant(const std::string& path, const std::string& content) {
        std::ofstream(Native(path), std::ios::binary) << content;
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
    [[nodiscard]] std::size_t EntryCount() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(folder_), fs::directory_iterator()));
    }

    fs::path folder_;
};

inline ByteView View(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace ruvo::platform
