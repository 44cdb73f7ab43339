#include "ruvo/testing/child_process.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <string_view>
#include <thread>

namespace ruvo::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Exit status of a child that could not be set up or could not run its program.
constexpr int kCannotStart = 127;

struct Pipe {
    int read = -1;
    int write = -1;
    Pipe() {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) == 0) {
            read = fds[0];
            write = fds[1];
        }
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    ~Pipe() {
        Close(read);
        Close(write);
    }
    [[nodiscard]] bool Usable() const { return read >= 0; }
    static void Close(int& fd) {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    }
};

// A pseudo-terminal for a child that is to type on one: the side we keep, and the name of
// the side the child opens as its controlling terminal.
struct Terminal {
    int ours = -1;
    int theirs = -1;  // held open here too, so that the terminal lives until it has been read
    const char* name = nullptr;
    ~Terminal() {
        Pipe::Close(theirs);
        Pipe::Close(ours);
    }
    bool Open() {
        ours = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (ours < 0 || ::grantpt(ours) != 0 || ::unlockpt(ours) != 0) {
            return false;
        }
        name = ::ptsname(ours);
        theirs = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
        return theirs >= 0;
    }
};

// Files copied where `nobody` can read and run them. A program's own folder, and the files it
// reads at start, may be in one that user cannot enter (a clone under /root or in a 0700
// folder); the copies live in a folder of this process's own, readable and searchable by
// everyone but writable by us alone, until it ends.
class ReachableCopies {
public:
    ReachableCopies() = default;
    ReachableCopies(const ReachableCopies&) = delete;
    ReachableCopies& operator=(const ReachableCopies&) = delete;
    ~ReachableCopies() {
        if (!folder_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(folder_, ignored);
        }
    }

    std::optional<std::string> For(const std::string& path) {
        if (const auto found = copies_.find(path); found != copies_.end()) {
            return found->second;
        }
        if (folder_.empty() && !MakeFolder()) {
            return std::nullopt;
        }
        // Numbered, so that two files of one name never meet.
        const std::string copy = folder_ + "/" + std::to_string(copies_.size()) + "-" +
                                 std::filesystem::path(path).filename().string();
        std::error_code error;
        std::filesystem::copy_file(path, copy, error);
        if (error || ::chmod(copy.c_str(), kOpenToRead) != 0) {
            return std::nullopt;
        }
        return copies_.emplace(path, copy).first->second;
    }

private:
    static constexpr mode_t kOpenToRead = 0755;

    bool MakeFolder() {
        std::error_code error;
        const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
        if (error) {
            return false;
        }
        std::string pattern = (temporary / "ruvo-reachable-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            return false;
        }
        folder_ = pattern;
        return ::chmod(folder_.c_str(), kOpenToRead) == 0;
    }

    std::string folder_;
    std::map<std::string, std::string> copies_;
};

std::optional<std::string> ReachableCopy(const std::string& path) {
    static ReachableCopies copies;
    return copies.For(path);
}

constexpr const char* kLeakOptions = "LSAN_OPTIONS";
constexpr std::string_view kSuppressionsOption = "suppressions=";
constexpr const char* kOptionSeparators = ": ,";

// The value the child gets for a variable: the call's last of that name, or ours.
std::optional<std::string> ChildVariable(const ChildCall& call, const std::string& name) {
    for (auto added = call.environment.rbegin(); added != call.environment.rend(); ++added) {
        if (added->first == name) {
            return added->second;
        }
    }
    const char* ours = std::getenv(name.c_str());
    return ours != nullptr ? std::optional<std::string>(ours) : std::nullopt;
}

// LeakSanitizer's options for a child run as `nobody`, with the suppressions file it reads as
// it ends copied where that user can read it: an unreadable one fails the child. Nothing when
// the options name no such file or it cannot be copied.
std::optional<std::string> LeakOptionsForOrdinaryUser(const ChildCall& call) {
    std::optional<std::string> options = ChildVariable(call, kLeakOptions);
    if (!options) {
        return std::nullopt;
    }
    std::size_t start = std::string::npos;
    for (std::size_t at = options->find(kSuppressionsOption); at != std::string::npos;
         at = options->find(kSuppressionsOption, at + 1)) {
        if (at == 0 || std::strchr(kOptionSeparators, (*options)[at - 1]) != nullptr) {
            start = at + kSuppressionsOption.size();
        }
    }
    if (start == std::string::npos) {
        return std::nullopt;
    }
    const std::size_t end = std::min(options->find_first_of(kOptionSeparators, start),
                                     options->size());
    const std::optional<std::string> copy = ReachableCopy(options->substr(start, end - start));
    if (!copy) {
        return std::nullopt;
    }
    options->replace(start, end - start, *copy);
    return options;
}

bool BecomeNobody() {
    const passwd* nobody = ::getpwnam("nobody");
    return nobody != nullptr && ::setgroups(0, nullptr) == 0 && ::setgid(nobody->pw_gid) == 0 &&
           ::setuid(nobody->pw_uid) == 0;
}

// Our environment with the call's variables in place of those of the same names; of two
// call variables of one name the later wins, as a program reads only the first of a name.
std::vector<std::string> Environment(const ChildCall& call) {
    std::vector<std::string> variables;
    for (auto added = call.environment.begin(); added != call.environment.end(); ++added) {
        const bool laterOne =
            std::any_of(std::next(added), call.environment.end(),
                        [&](const auto& later) { return later.first == added->first; });
        if (!laterOne) {
            variables.push_back(added->first + "=" + added->second);
        }
    }
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view name(*entry, std::strcspn(*entry, "="));
        const bool replaced = std::any_of(call.environment.begin(), call.environment.end(),
                                          [&](const auto& added) { return added.first == name; });
        if (!replaced) {
            variables.emplace_back(*entry);
        }
    }
    return variables;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& text : strings) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Puts what the call asks in place of the standard streams it names.
bool SetStreamEnds(const ChildCall& call) {
    for (const auto& [stream, end] : call.streamEnds) {
        int replacement = -1;
        switch (end) {
            case StreamEnd::Closed:
                break;
            case StreamEnd::Full:
                replacement = ::open("/dev/full", O_WRONLY);
                break;
            case StreamEnd::ReaderGone: {
                int fds[2];
                if (::pipe(fds) != 0) {
                    return false;
                }
                ::close(fds[0]);
                replacement = fds[1];
                break;
            }
        }
        if (end != StreamEnd::Closed && replacement < 0) {
            return false;
        }
        if (replacement != stream) {
            ::close(stream);
            if (replacement >= 0 && (::dup2(replacement, stream) < 0 || ::close(replacement) != 0)) {
                return false;
            }
        }
    }
    return true;
}

bool SetLimit(int resource, const std::optional<long>& limit) {
    if (!limit) {
        return true;
    }
    const rlimit value{static_cast<rlim_t>(*limit), static_cast<rlim_t>(*limit)};
    return ::setrlimit(resource, &value) == 0;
}

// Last of the set-up, so that nothing of it counts against them. The file size signal has its
// default action, which ends the process, as a shell leaves it.
bool SetLimits(const ChildCall& call) {
    ::signal(SIGXFSZ, SIG_DFL);
    return SetLimit(RLIMIT_FSIZE, call.fileSizeLimit) &&
           SetLimit(RLIMIT_NOFILE, call.openFileLimit) &&
           SetLimit(RLIMIT_AS, call.addressSpaceLimit);
}

// In the child, before its program or work runs.
bool SetUpChild(const ChildCall& call, const Pipe& in, const Pipe& out, const Pipe& err,
                const char* terminalName) {
    ::setsid();
    // The first terminal a session leader opens becomes its controlling terminal.
    if (terminalName != nullptr && ::open(terminalName, O_RDWR) < 0) {
        return false;
    }
    if (call.asOrdinaryUser && ::geteuid() == 0 && !BecomeNobody()) {
        return false;
    }
    return ::dup2(in.read, STDIN_FILENO) >= 0 && ::dup2(out.write, STDOUT_FILENO) >= 0 &&
           ::dup2(err.write, STDERR_FILENO) >= 0 && SetStreamEnds(call) &&
           (call.workingFolder.empty() || ::chdir(call.workingFolder.c_str()) == 0) &&
           SetLimits(call);
}

void WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

int MillisecondsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

// A prompt ends in a colon, an ASCII one and a space in English, a full-width one in Chinese.
constexpr std::string_view kPromptEnds[] = {": ", "："};

std::size_t CountPrompts(std::string_view terminal) {
    std::size_t prompts = 0;
    for (const std::string_view promptEnd : kPromptEnds) {
        for (std::size_t at = terminal.find(promptEnd); at != std::string_view::npos;
             at = terminal.find(promptEnd, at + promptEnd.size())) {
            ++prompts;
        }
    }
    return prompts;
}

// Reads the child's output until both its streams end, typing the terminal lines as their
// prompts appear; false when the deadline comes first.
bool Collect(int outFd, int errFd, int terminalFd, const ChildCall& call,
             Clock::time_point deadline, ChildEnd& end) {
    struct Source {
        int fd;
        std::string* sink;
    };
    std::vector<Source> sources = {{outFd, &end.out}, {errFd, &end.err}};
    if (terminalFd >= 0) {
        sources.push_back({terminalFd, &end.terminal});
    }
    std::size_t typed = 0;
    std::size_t promptsSeen = 0;
    auto streamsOpen = [&] {
        return std::any_of(sources.begin(), sources.end(),
                           [&](const Source& s) { return s.fd != terminalFd; });
    };
    while (streamsOpen()) {
        std::vector<pollfd> fds;
        for (const Source& source : sources) {
            fds.push_back({source.fd, POLLIN, 0});
        }
        const int ready = ::poll(fds.data(), fds.size(), MillisecondsUntil(deadline));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return false;
        }
        for (std::size_t i = fds.size(); i-- > 0;) {
            if (fds[i].revents == 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                sources.erase(sources.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            sources[i].sink->append(buffer, static_cast<std::size_t>(n));
        }
        if (terminalFd >= 0 && typed < call.typedLines.size()) {
            const std::size_t prompts = CountPrompts(end.terminal);
            if (prompts > promptsSeen) {
                promptsSeen = prompts;
                WriteAll(terminalFd, call.typedLines[typed++] + "\n");
            }
        }
    }
    return true;
}

// Waits for the child until the deadline; false when it is still running then.
bool Reap(pid_t child, Clock::time_point deadline, int& status) {
    for (;;) {
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child || (done < 0 && errno != EINTR)) {
            return done == child;
        }
        if (Clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Forks a child that is set up as the call says and then runs body, which never returns; body
// gets the descriptor it reports a failure to start on (closed on exec, or by body itself).
ChildEnd Run(const ChildCall& call, const std::function<void(int startFd)>& body) {
    ::signal(SIGPIPE, SIG_IGN);
    ChildEnd end;
    Pipe in, out, err, start;
    if (!in.Usable() || !out.Usable() || !err.Usable() || !start.Usable()) {
        return end;
    }
    Terminal terminal;
    if (!call.typedLines.empty() && !terminal.Open()) {
        return end;
    }
    const Clock::time_point deadline = Clock::now() + call.timeout;
    const pid_t child = ::fork();
    if (child < 0) {
        return end;
    }
    if (child == 0) {
        if (SetUpChild(call, in, out, err, terminal.name)) {
            body(start.write);
        }
        const char failed = 1;
        [[maybe_unused]] const ssize_t ignored = ::write(start.write, &failed, 1);
        ::_exit(kCannotStart);
    }
    for (int* fd : {&in.read, &out.write, &err.write, &start.write}) {
        Pipe::Close(*fd);
    }

    char failed = 0;
    ssize_t n = 0;
    do {
        n = ::read(start.read, &failed, 1);
    } while (n < 0 && errno == EINTR);
    end.started = n == 0;
    if (end.started) {
        WriteAll(in.write, call.stdinText);  // small texts: they fit in the pipe
    }
    Pipe::Close(in.write);
    const bool collected =
        !end.started || Collect(out.read, err.read, terminal.ours, call, deadline, end);
    int status = 0;
    if (!collected || !Reap(child, deadline, status)) {
        // Everything the child started is in its session's process group.
        ::kill(-child, SIGKILL);
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        end.hung = end.started;
        return end;
    }
    if (WIFSIGNALED(status)) {
        end.killed = true;
        end.signal = WTERMSIG(status);
    } else {
        end.code = WEXITSTATUS(status);
    }
    return end;
}

std::optional<int> ExitCode(const ChildEnd& end) {
    return end.exited() ? std::optional<int>(end.code) : std::nullopt;
}

}  // namespace

std::optional<std::string> ProgramForOrdinaryUser(const std::string& program) {
    return ::geteuid() == 0 ? ReachableCopy(program) : program;
}

ChildEnd RunProgram(const std::string& program, const ChildCall& call) {
    const bool dropsPrivileges = call.asOrdinaryUser && ::geteuid() == 0;
    const std::optional<std::string> runnable =
        dropsPrivileges ? ProgramForOrdinaryUser(program) : program;
    if (!runnable) {
        return {};
    }
    std::vector<std::string> argv = {*runnable};
    argv.insert(argv.end(), call.args.begin(), call.args.end());
    ChildCall reachable = call;
    if (dropsPrivileges) {
        if (std::optional<std::string> options = LeakOptionsForOrdinaryUser(call)) {
            reachable.environment.emplace_back(kLeakOptions, std::move(*options));
        }
    }
    std::vector<std::string> environment = Environment(reachable);
    std::vector<char*> args = Pointers(argv);
    std::vector<char*> env = Pointers(environment);
    return Run(call, [&](int) { ::execve(args[0], args.data(), env.data()); });
}

ChildEnd RunFunction(const ChildCall& call, const std::function<int()>& work) {
    std::vector<std::string> environment = Environment(call);
    std::vector<char*> env = Pointers(environment);
    return Run(call, [&](int startFd) {
        environ = env.data();
        ::close(startFd);
        // As the programs' main ignores it before their work.
        ::signal(SIGXFSZ, SIG_IGN);
        ::_exit(work());
    });
}

std::optional<int> RunAsOrdinaryUser(const std::function<int()>& work) {
    ChildCall call;
    call.asOrdinaryUser = true;
    return ExitCode(RunFunction(call, work));
}

std::optional<int> RunWithFileSizeLimit(long limit, const std::function<int()>& work) {
    ChildCall call;
    call.fileSizeLimit = limit;
    return ExitCode(RunFunction(call, work));
}

bool CanRunAsAnotherUser() {
    return ::geteuid() == 0 && ::getpwnam("nobody") != nullptr;
}

bool CanOpenTerminal() {
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal < 0) {
        return false;
    }
    const bool usable = ::grantpt(terminal) == 0 && ::unlockpt(terminal) == 0;
    ::close(terminal);
    return usable;
}

}  // namespace ruvo::testing
