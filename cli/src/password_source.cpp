#include "ruvo/cli/password_source.h"

#include <cerrno>
#include <optional>
#include <vector>

#include "password_input.h"
#include "ruvo/cli/terminal.h"
#include "ruvo/cli/words.h"
#include "ruvo/password/password_box.h"
#include "ruvo/password/password_store.h"
#include "ruvo/platform/encoding.h"
#include "ruvo/platform/secret_store.h"
#include "ruvo/platform/settings_location.h"
#include "ruvo/table_row.h"

namespace ruvo::cli {

namespace {

using wording::Text;

// No password is this long; a longer source (/dev/zero, an endless pipe) is refused before it
// can exhaust memory.
constexpr std::size_t kMaxPasswordSourceSize = std::size_t{1} << 20;
// Notepad begins a UTF-8 file with a byte-order mark; no one types it as part of a password.
constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";

// A password source's text, or why it could not be had.
struct ReadOutcome {
    std::string text;
    PasswordFailure failure;
};

// Reads everything up to end of file, and no more than a password source may hold; the problems
// are the source's own (the file's or standard input's).
ReadOutcome ReadAll(int fd, PasswordProblem unreadable, PasswordProblem tooLarge) {
    ReadOutcome outcome;
    char buffer[4096];
    for (;;) {
        const long n = ReadPasswordInput(fd, buffer, sizeof buffer);
        if (n > 0) {
            outcome.text.append(buffer, static_cast<std::size_t>(n));
            if (outcome.text.size() > kMaxPasswordSourceSize) {
                outcome.text.clear();
                outcome.failure.problem = tooLarge;
                return outcome;
            }
        } else if (n == 0) {
            return outcome;
        } else if (errno != EINTR) {
            outcome.failure = {.problem = unreadable, .systemError = errno};
            return outcome;
        }
    }
}

ReadOutcome FromTerminal(bool confirm) {
    std::vector<std::string> prompts = {Translate(Text::PasswordPrompt)};
    if (confirm) {
        prompts.push_back(Translate(Text::PasswordPromptAgain));
    }
    HiddenAnswers answers = AskHidden(prompts);
    ReadOutcome outcome;
    if (!answers.terminal) {
        outcome.failure.problem = PasswordProblem::NoTerminal;
    } else if (answers.lines.empty()) {
        outcome.failure.problem = PasswordProblem::NoPasswordTyped;
    } else if (confirm && (answers.lines.size() < 2 || answers.lines[1] != answers.lines[0])) {
        outcome.failure.problem = PasswordProblem::PasswordsDiffer;
    } else {
        outcome.text = std::move(answers.lines.front());
        if (!outcome.text.empty() && outcome.text.back() == '\r') {
            outcome.text.pop_back();
        }
    }
    return outcome;
}

// A password read from a file or a pipe, without what an editor adds around it: a leading
// byte-order mark and one line end.
std::string TrimmedPassword(std::string_view text) {
    if (text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
    }
    return std::string(StripOneLineEnd(text));
}

ReadOutcome FromFile(const std::string& path) {
    const int fd = OpenPasswordInput(path);
    if (fd < 0) {
        return {{}, {.problem = PasswordProblem::FileUnreadable, .systemError = errno}};
    }
    ReadOutcome outcome =
        ReadAll(fd, PasswordProblem::FileUnreadable, PasswordProblem::FileTooLarge);
    ClosePasswordInput(fd);
    outcome.text = TrimmedPassword(outcome.text);
    return outcome;
}

ReadOutcome FromStdin() {
    ReadOutcome outcome = ReadAll(StandardPasswordInput(), PasswordProblem::InputUnreadable,
                                  PasswordProblem::InputTooLarge);
    outcome.text = TrimmedPassword(outcome.text);
    return outcome;
}

PasswordResult Failed(PasswordFailure failure) {
    return {.failure = std::move(failure)};
}

PasswordResult Failed(PasswordProblem problem) {
    return Failed(PasswordFailure{.problem = problem});
}

struct KeptProblem {
    platform::SecretStatus status;
    PasswordProblem problem;
};

constexpr KeptProblem kKeptProblems[] = {
    {platform::SecretStatus::Kept, PasswordProblem::None},
    {platform::SecretStatus::Missing, PasswordProblem::KeptMissing},
    {platform::SecretStatus::Unavailable, PasswordProblem::KeptUnavailable},
};

static_assert(HasRowPerValue(kKeptProblems, &KeptProblem::status));

// The password the window keeps in the system's secret store for strong encryption.
PasswordResult LoadKeptPassword() {
    password::KeptPassword kept = password::LoadKeptPassword();
    const PasswordProblem problem = RowOf(kKeptProblems, kept.status).problem;
    if (problem != PasswordProblem::None) {
        return Failed(problem);
    }
    return {.password = std::move(kept.password), .strongChoice = true};
}

// Already GB18030: the settings file and the secret store hold the password as the window keys
// it.
PasswordResult LoadSavedPassword() {
    const std::optional<std::string> settings = platform::UserSettingsPath();
    if (!settings) {
        return Failed(PasswordProblem::NoHomeFolder);
    }
    if (password::LoadStrongChoice(*settings)) {
        return LoadKeptPassword();
    }
    password::SavedPassword saved = password::LoadSavedPassword(*settings);
    if (saved.status != password::SavedPasswordStatus::Found) {
        return Failed({.problem = PasswordProblem::SavedUnusable,
                       .savedStatus = saved.status,
                       .settingsPath = *settings});
    }
    return {.password = std::move(saved.password)};
}

PasswordResult KeyedFromUtf8(ReadOutcome typed) {
    if (typed.failure.problem != PasswordProblem::None) {
        return Failed(std::move(typed.failure));
    }
    if (typed.text.find('\0') != std::string::npos) {
        return Failed(PasswordProblem::HoldsZeroByte);
    }
    std::optional<std::string> keyed = platform::Utf8ToGb18030(typed.text);
    if (!keyed) {
        return Failed(PasswordProblem::NotUtf8);
    }
    return {.password = std::move(*keyed),
            .beyondWindow = password::PasswordBoxLength(typed.text) > password::kPasswordBoxLimit};
}

PasswordResult Read(const Options& options) {
    const bool encrypting = options.command == Command::Encrypt;
    switch (options.passwordSource) {
        case PasswordSource::Terminal:
            break;
        case PasswordSource::File:
            return KeyedFromUtf8(FromFile(options.passwordFile));
        case PasswordSource::Stdin:
            return KeyedFromUtf8(FromStdin());
        case PasswordSource::Saved:
            return LoadSavedPassword();
    }
    return KeyedFromUtf8(FromTerminal(encrypting));
}

}  // namespace

std::string_view StripOneLineEnd(std::string_view text) {
    if (text.ends_with("\r\n")) {
        text.remove_suffix(2);
    } else if (text.ends_with('\n')) {
        text.remove_suffix(1);
    }
    return text;
}

PasswordResult ObtainPassword(const Options& options) {
    PasswordResult result = Read(options);
    if (result.ok() && result.password.empty() && options.command == Command::Encrypt) {
        result.failure.problem = PasswordProblem::Empty;
    }
    return result;
}

}  // namespace ruvo::cli
