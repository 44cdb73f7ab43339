/*
 * Gives the platform tests a temporary folder that every user can reach and that is removed with
 * its content, small whole-file read, write and existence helpers, and two runners that fork a
 * child, set it up and run a test's work there. Both runners go through RunInChild, which keeps
 * exit status 255 for a failed setup, so work must return 0 to 254 for its result to be told apart
 * from a setup failure.
 */
#include "temp_folder.h"

#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace ruvo::testing {
namespace {

// A work result of 255 reads the same as a failed setup and also comes back as nothing.
constexpr int kSetupFailed = 255;

std::optional<int> RunInChild(const std::function<bool()>& setup,
                              const std::function<int()>& work) {
    const pid_t child = ::fork();
    if (child < 0) {
        return std::nullopt;
    }
    // _exit leaves without running the exit handlers, static destructors or stdio flushes the
    // child copied from the test process.
    if (child == 0) {
        ::_exit(setup() ? work() : kSetupFailed);
    }
    int status = 0;
    // A child killed by a signal, a failed wait and a failed setup all give nothing.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) == kSetupFailed) {
        return std::nullopt;
    }
    return WEXITSTATUS(status);
}

}  // namespace

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ruvo-test-XXXXXX").string();
    // mkdtemp fills in the XXXXXX within pattern's own buffer and makes the folder for its owner
    // only; chmod widens it to 0777 so that a child running as nobody can create entries in it.
    if (::mkdtemp(pattern.data()) == nullptr || ::chmod(pattern.c_str(), 0777) != 0) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // Tests lock folders against writing; open them again so that their entries can go.
    std::error_code ignored;
    // Each folder gets its owner permissions back before the iterator steps into it, so locked
    // folders inside locked folders are reached too. Symlinks are not followed, so nothing outside
    // the folder changes. Errors go to ignored, since a destructor must not throw.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        }
    }
    std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::operator/(std::string_view name) const {
    return path_ + "/" + std::string(name);
}

std::vector<std::string> TempFolder::Entries() const {
    return ListEntries(path_);
}

// Sorting gives tests a fixed order to compare against, whatever order the folder lists its
// entries in; a folder that cannot be read throws.
std::vector<std::string> ListEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

void WriteTestFile(const std::string& path, std::string_view content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    // The state is checked after the write, so a file that could not be opened also throws.
    if (!out) {
        throw std::runtime_error("cannot write test file " + path);
    }
}

std::string ReadTestFile(const std::string& path) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Exists(const std::string& path) {
    struct stat info {};
    // lstat makes a dangling symlink count as existing.
    return ::lstat(path.c_str(), &info) == 0;
}

std::optional<int> RunAsOrdinaryUser(const std::function<int()>& work) {
    return RunInChild(
        [] {
            // A process that is not root is already bound by file permissions and is left as it
            // is.
            if (::geteuid() != 0) {
                return true;
            }
            const passwd* nobody = ::getpwnam("nobody");
            // Groups and group go before the user, since after setuid the process can no longer
            // change them; a system without nobody counts as a failed setup.
            return nobody != nullptr && ::setgroups(0, nullptr) == 0 &&
                   ::setgid(nobody->pw_gid) == 0 && ::setuid(nobody->pw_uid) == 0;
        },
        work);
}

std::optional<int> RunWithFileSizeLimit(long limit, const std::function<int()>& work) {
    return RunInChild(
        [limit] {
            // Without this the kernel kills the writer instead of failing its write.
            std::signal(SIGXFSZ, SIG_IGN);
            // Soft and hard limits are both set, so the child cannot raise its limit again.
            const rlimit size{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
            return ::setrlimit(RLIMIT_FSIZE, &size) == 0;
        },
        work);
}

}  // namespace ruvo::testing
