/*
 * Gives each test a private temporary folder that is removed with everything in it when the object
 * goes. It also offers helpers that read, write, list and check paths given as UTF-8 strings.
 * NativePath and Utf8 convert between those strings and filesystem paths, so non-ASCII names
 * survive on every platform.
 */
#include "ruvo/testing/temp_folder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace ruvo::testing {
namespace {

constexpr int kFolderNameAttempts = 100;

std::string Utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

}  // namespace

std::filesystem::path NativePath(const std::string& utf8) {
    return {std::u8string(utf8.begin(), utf8.end())};
}

// A name of its own, taken only where nothing has it yet.
TempFolder::TempFolder() {
    std::random_device random;
    // create_directory returns false when the random name is already taken, so another number is
    // tried, up to kFolderNameAttempts times before giving up.
    for (int attempt = 0; attempt < kFolderNameAttempts; ++attempt) {
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("ruvo-test-" + std::to_string(random()));
        std::error_code error;
        if (std::filesystem::create_directory(folder, error)) {
            // By default permissions replaces the bits, so the folder ends up readable, writable
            // and searchable by every user whatever the umask.
            std::filesystem::permissions(folder, std::filesystem::perms::all, error);
            if (error) {
                throw std::runtime_error("cannot open a temporary folder to every user");
            }
            path_ = Utf8(folder);
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempFolder::~TempFolder() {
    // Tests lock folders against writing, and make files read-only, which Windows will not
    // delete; open them again so that their entries can go.
    std::error_code ignored;
    // A directory is opened up when the iterator yields it, before increment descends into it, so
    // a folder locked against reading can still be walked. Symlinks are skipped so that nothing
    // outside the folder changes.
    for (auto it = std::filesystem::recursive_directory_iterator(NativePath(path_), ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        if (!it->is_symlink(ignored) &&
            (it->is_directory(ignored) || it->is_regular_file(ignored))) {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        }
    }
    std::filesystem::remove_all(NativePath(path_), ignored);
}

std::string TempFolder::operator/(std::string_view name) const {
    return path_ + "/" + std::string(name);
}

std::vector<std::string> TempFolder::Entries() const {
    return ListEntries(path_);
}

std::vector<std::string> ListEntries(const std::string& folder) {
    std::vector<std::string> names;
    // Without an error code the iterator throws if the folder is missing; the names come back
    // sorted bytewise.
    for (const auto& entry : std::filesystem::directory_iterator(NativePath(folder))) {
        names.push_back(Utf8(entry.path().filename()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

void WriteTestFile(const std::string& path, std::string_view content) {
    std::ofstream out(NativePath(path), std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out) {
        throw std::runtime_error("cannot write test file " + path);
    }
}

std::string ReadTestFile(const std::string& path) {
    std::ifstream in(NativePath(path), std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Exists(const std::string& path) {
    std::error_code error;
    // symlink_status does not follow links, so a dangling link counts as existing, and a failed
    // lookup counts as absent.
    return std::filesystem::exists(std::filesystem::symlink_status(NativePath(path), error));
}

}  // namespace ruvo::testing
