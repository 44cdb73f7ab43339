#include "fault_runner.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "fault_content.h"
#include "ruvo/platform/file_io.h"

namespace ruvo::testing {
namespace {

// Set by the build: the strace found at configure time (empty when none) and the driver.
constexpr std::string_view kStrace = RUVO_STRACE;
constexpr std::string_view kDriver = RUVO_FAULT_DRIVER;

// Exit status of a child that could not start the program.
constexpr int kCannotStart = 127;

std::vector<std::string> StraceCommand(const std::vector<std::string>& options,
                                       const DriverArgs& args) {
    std::vector<std::string> argv = {std::string(kStrace), "-qq"};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.emplace_back("--");
    argv.emplace_back(kDriver);
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

// The name of the system call a line of strace's log shows, or empty.
std::string_view CallName(std::string_view line) {
    const std::size_t paren = line.find('(');
    if (paren == std::string_view::npos || paren == 0) {
        return {};
    }
    const std::string_view name = line.substr(0, paren);
    const bool plain = std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
    return plain ? name : std::string_view{};
}

}  // namespace

ProcessEnd RunProgram(const std::vector<std::string>& argv) {
    std::vector<char*> pointers;
    for (const std::string& arg : argv) {
        pointers.push_back(const_cast<char*>(arg.c_str()));
    }
    pointers.push_back(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        return {};
    }
    if (child == 0) {
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDOUT_FILENO);
        ::dup2(quiet, STDERR_FILENO);
        ::execv(pointers[0], pointers.data());
        ::_exit(kCannotStart);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) {
        return {};
    }
    if (WIFSIGNALED(status)) {
        return {true, -1};
    }
    // strace reports a tracee killed by a signal as 128 plus the signal.
    const int code = WEXITSTATUS(status);
    return code > 128 ? ProcessEnd{true, -1} : ProcessEnd{false, code};
}

std::optional<std::string> WhyNoFaultInjection() {
    if (kStrace.empty()) {
        return "strace was not found when the build was configured (scripts/install-deps.sh "
               "installs it)";
    }
    if (RunProgram(StraceCommand({"-o", "/dev/null"}, {})).code != 2) {
        return "strace cannot trace a child here (ptrace refused, e.g. by a container's "
               "seccomp profile or kernel.yama.ptrace_scope)";
    }
    return std::nullopt;
}

ProcessEnd RunDriver(const DriverArgs& args) {
    std::vector<std::string> argv = {std::string(kDriver)};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv);
}

SaveCalls TraceSave(const DriverArgs& args) {
    const std::string log = (std::filesystem::temp_directory_path() /
                             ("ruvo-fault-trace-" + std::to_string(::getpid()) + ".log"))
                                .string();
    SaveCalls calls;
    if (RunProgram(StraceCommand({"-o", log}, args)).killed) {
        return calls;
    }
    std::ifstream in(log);
    enum { Before, Within, After } phase = Before;
    for (std::string line; std::getline(in, line);) {
        if (line.find(kEndMarker) != std::string::npos) {
            phase = After;
        }
        const std::string name(CallName(line));
        if (!name.empty() && phase != After) {
            ++(phase == Before ? calls.before : calls.within)[name];
        }
        // The marker's own call counts with those before the save.
        if (line.find(kBeginMarker) != std::string::npos) {
            phase = Within;
        }
    }
    std::filesystem::remove(log);
    return calls;
}

std::string Describe(const Fault& fault) {
    return fault.call + " #" + std::to_string(fault.nth) + " " + fault.action;
}

ProcessEnd RunDriverWith(const DriverArgs& args, const Fault& fault) {
    const std::string inject =
        "inject=" + fault.call + ":" + fault.action + ":when=" + std::to_string(fault.nth);
    return RunProgram(
        StraceCommand({"-o", "/dev/null", "-e", "trace=" + fault.call, "-e", inject}, args));
}

const std::vector<std::string>& FileCalls() {
    static const std::vector<std::string> calls = {
        "open",
        "openat",
        "creat",
        "read",
        "pread64",
        "readv",
        "write",
        "pwrite64",
        "writev",
        "fsync",
        "fdatasync",
        "sync_file_range",
        "close",
        "rename",
        "renameat",
        "renameat2",
        "link",
        "linkat",
        "unlink",
        "unlinkat",
        "flock",
        "fcntl",
        "stat",
        "lstat",
        "fstat",
        "newfstatat",
        "statx",
        "getdents64",
        "fchmod",
        "fchmodat",
        "chmod",
        "lseek",
        "fadvise64",
        "ftruncate",
        "fallocate",
        "mkdir",
        "mkdirat",
        "access",
        "faccessat",
        "faccessat2",
        "readlink",
        "readlinkat",
        "copy_file_range",
        "sendfile",
    };
    return calls;
}

std::vector<Fault> FaultsDuringSave(const SaveCalls& calls, const std::vector<std::string>& names,
                                    std::string_view action) {
    std::vector<Fault> faults;
    for (const auto& [name, count] : calls.within) {
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            continue;
        }
        const auto before = calls.before.find(name);
        const int first = (before == calls.before.end() ? 0 : before->second) + 1;
        for (int nth = first; nth < first + count; ++nth) {
            faults.push_back({name, nth, std::string(action)});
        }
    }
    return faults;
}

bool IsRemoval(const Fault& fault) {
    return fault.call == "unlink" || fault.call == "unlinkat";
}

void Tally::Count(const ProcessEnd& end) {
    ++injected;
    (end.succeeded() ? succeeded : end.failed() ? failed : killed) += 1;
}

void Tally::Print(std::string_view what) const {
    std::cout << "[faults] " << what << ": " << injected << " injected, " << failed << " failed, "
              << succeeded << " succeeded, " << killed << " killed\n";
}

std::string Content(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::string(kAbsent);
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool HoldsTemporaries(const std::string& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (platform::IsTemporaryName(entry.path().filename().string())) {
            return true;
        }
    }
    return false;
}

}  // namespace ruvo::testing
