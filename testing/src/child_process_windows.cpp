#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <limits>
#include <optional>
#include <thread>

#include "ruvo/platform/windows/handle.h"
#include "ruvo/platform/windows/wide_text.h"
#include "ruvo/testing/child_process.h"

namespace ruvo::testing {
namespace {

using platform::Handle;

// UTF-16 for Windows' calls; the tests' own strings are UTF-8.
std::wstring Wide(const std::string& utf8) {
    return platform::Utf8ToWide(utf8).value_or(std::wstring());
}

// A pipe whose child end is inherited and whose end we keep is not, so that the child's exit
// ends what we read.
struct Pipe {
    Handle read;
    Handle write;
    bool Open(bool childReads) {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE readEnd = nullptr;
        HANDLE writeEnd = nullptr;
        if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) {
            return false;
        }
        read = Handle(readEnd);
        write = Handle(writeEnd);
        return SetHandleInformation(childReads ? write.get() : read.get(), HANDLE_FLAG_INHERIT,
                                    0) != 0;
    }
};

// One argument quoted so that the child's C runtime (CommandLineToArgvW's rule) reads it back
// as it was: backslashes double only before a quote or the closing quote.
std::wstring Quoted(const std::wstring& argument) {
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted.push_back(c);
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

std::wstring CommandLine(const std::string& program, const ChildCall& call) {
    std::wstring line = Quoted(Wide(program));
    for (const std::string& argument : call.args) {
        line += L" " + Quoted(Wide(argument));
    }
    return line;
}

bool SameName(std::wstring_view a, std::wstring_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](wchar_t x, wchar_t y) { return std::towupper(x) == std::towupper(y); });
}

// Our environment with the call's variables in place of those of the same name (Windows'
// names ignore case), as the block CreateProcessW takes: NAME=value entries, each ended by a
// zero, and a zero after the last.
std::wstring EnvironmentBlock(const ChildCall& call) {
    std::vector<std::wstring> entries;
    if (wchar_t* ours = GetEnvironmentStringsW()) {
        for (const wchar_t* entry = ours; *entry != L'\0'; entry += wcslen(entry) + 1) {
            entries.emplace_back(entry);
        }
        FreeEnvironmentStringsW(ours);
    }
    for (const auto& [name, value] : call.environment) {
        const std::wstring wideName = Wide(name);
        std::erase_if(entries, [&wideName](const std::wstring& entry) {
            // "=C:=C:\..." entries keep the current folder of each drive; their name starts
            // after the first character.
            const std::size_t equals = entry.find(L'=', 1);
            return SameName(std::wstring_view(entry).substr(0, equals), wideName);
        });
        entries.push_back(wideName + L"=" + Wide(value));
    }
    std::wstring block;
    for (const std::wstring& entry : entries) {
        block += entry;
        block.push_back(L'\0');
    }
    block.push_back(L'\0');
    return block;
}

std::string ReadAll(HANDLE from) {
    std::string text;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(from, buffer, sizeof buffer, &read, nullptr) && read > 0) {
        text.append(buffer, read);
    }
    return text;
}

void WriteAll(HANDLE to, const std::string& text) {
    std::string_view rest = text;
    while (!rest.empty()) {
        DWORD written = 0;
        const auto size = static_cast<DWORD>(
            std::min<std::size_t>(rest.size(), std::numeric_limits<DWORD>::max()));
        if (!WriteFile(to, rest.data(), size, &written, nullptr) || written == 0) {
            return;
        }
        rest.remove_prefix(written);
    }
}

// What only a POSIX child can have: a terminal, another user, other stream ends, resource
// limits. Such a call does not start here.
bool NeedsPosix(const ChildCall& call) {
    return !call.typedLines.empty() || call.asOrdinaryUser || !call.streamEnds.empty() ||
           call.fileSizeLimit.has_value() || call.openFileLimit.has_value() ||
           call.addressSpaceLimit.has_value();
}

}  // namespace

// The child runs in a job of its own, so that a hung child is ended with everything it started.
ChildEnd RunProgram(const std::string& program, const ChildCall& call) {
    ChildEnd end;
    Pipe in;
    Pipe out;
    Pipe err;
    Handle job(CreateJobObjectW(nullptr, nullptr));
    if (NeedsPosix(call) || !in.Open(true) || !out.Open(false) || !err.Open(false) ||
        !job.valid()) {
        return end;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in.read.get();
    startup.hStdOutput = out.write.get();
    startup.hStdError = err.write.get();
    std::wstring commandLine = CommandLine(program, call);
    std::wstring environment = EnvironmentBlock(call);
    const std::wstring folder = Wide(call.workingFolder);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                        CREATE_UNICODE_ENVIRONMENT | CREATE_SUSPENDED, environment.data(),
                        folder.empty() ? nullptr : folder.c_str(), &startup, &process)) {
        return end;
    }
    const Handle processHandle(process.hProcess);
    const Handle thread(process.hThread);
    AssignProcessToJobObject(job.get(), process.hProcess);
    ResumeThread(process.hThread);
    end.started = true;
    // Only the child holds these ends now: its exit ends our reads.
    in.read.Reset();
    out.write.Reset();
    err.write.Reset();

    std::thread feeder([&] {
        WriteAll(in.write.get(), call.stdinText);
        in.write.Reset();
    });
    std::thread outReader([&] { end.out = ReadAll(out.read.get()); });
    std::thread errReader([&] { end.err = ReadAll(err.read.get()); });
    const auto timeout = std::chrono::duration_cast<std::chrono::milliseconds>(call.timeout);
    const bool exited =
        WaitForSingleObject(process.hProcess, static_cast<DWORD>(timeout.count())) == WAIT_OBJECT_0;
    if (!exited) {
        TerminateJobObject(job.get(), 1);
        end.hung = true;
    }
    outReader.join();
    errReader.join();
    // A child that did not read its input has gone; the write fails and the feeder returns.
    feeder.join();
    DWORD code = 0;
    if (exited && GetExitCodeProcess(process.hProcess, &code)) {
        end.code = static_cast<int>(code);
    }
    return end;
}

}  // namespace ruvo::testing
