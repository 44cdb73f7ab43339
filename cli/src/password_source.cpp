#include "ruvo/cli/password_source.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "password_input.h"
#include "ruvo/cli/terminal.h"
#include "ruvo/cli/words.h"
#include "ruvo/password/password_box.h"
#include "ruvo/password/password_store.h"
#include "ruvo/platform/encoding.h"
#include "ruvo/platform/secret_store.h"
#include "ruvo/platform/settings_file.h"
#include "ruvo/platform/settings_location.h"
#include "ruvo/table_row.h"
#include "ruvo/wording/printable_name.h"
#include "ruvo/wording/saved_password_words.h"

namespace ruvo::cli {

using wording::PrintableName;

namespace {

using wording::Text;

// No password is this long; a longer source (/dev/zero, an endless pipe) is refused before it
// can exhaust memory.
constexpr std::size_t kMaxPasswordSourceSize = std::size_t{1} << 20;
// Notepad begins a UTF-8 file with a byte-order mark; no one types it as part of a password.
constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";

struct ReadOutcome {
    std::string text;
    std::string error;
};

std::string ErrnoText(int error) {
    return std::strerror(error);
}

// Reads everything up to end of file, and no more than a password source may hold.
ReadOutcome ReadAll(int fd) {
    ReadOutcome outcome;
    char buffer[4096];
    for (;;) {
        const long n = ReadPasswordInput(fd, buffer, sizeof buffer);
        if (n > 0) {
            outcome.text.append(buffer, static_cast<std::size_t>(n));
            if (outcome.text.size() > kMaxPasswordSourceSize) {
                outcome.text.clear();
                outcome.error = Translate(Text::PasswordSourceTooLarge);
                return outcome;
            }
        } else if (n == 0) {
            return outcome;
        } else if (errno != EINTR) {
            outcome.error = ErrnoText(errno);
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
        outcome.error = Translate(Text::NoTerminal);
    } else if (answers.lines.empty()) {
        outcome.error = Translate(Text::NoPasswordTyped);
    } else if (confirm && (answers.lines.size() < 2 || answers.lines[1] != answers.lines[0])) {
        outcome.error = Translate(Text::PasswordsDiffer);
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
    const auto failed = [&path](const std::string& why) {
        return Translate(Text::PasswordFileUnreadable, {PrintableName(path), why});
    };
    const int fd = OpenPasswordInput(path);
    if (fd < 0) {
        return {{}, failed(ErrnoText(errno))};
    }
    ReadOutcome outcome = ReadAll(fd);
    ClosePasswordInput(fd);
    if (!outcome.error.empty()) {
        outcome.error = failed(outcome.error);
    }
    outcome.text = TrimmedPassword(outcome.text);
    return outcome;
}

ReadOutcome FromStdin() {
    ReadOutcome outcome = ReadAll(StandardPasswordInput());
    if (!outcome.error.empty()) {
        outcome.error = Translate(Text::PasswordInputUnreadable, {outcome.error});
    }
    outcome.text = TrimmedPassword(outcome.text);
    return outcome;
}

// Why the saved password cannot be used, with the settings file's path; the tool never goes
// on with an empty one instead.
std::string SavedPasswordProblem(password::SavedPasswordStatus status, const std::string& path) {
    const std::optional<Text> why = wording::SavedPasswordWords(status);
    return (why ? Translate(*why) + " " : std::string()) + PrintableName(path);
}

struct KeptWords {
    platform::SecretStatus status;
    std::optional<Text> problem;
};

constexpr KeptWords kKeptWords[] = {
    {platform::SecretStatus::Kept, {}},
    {platform::SecretStatus::Missing, Text::KeptPasswordMissing},
    {platform::SecretStatus::Unavailable, Text::KeptPasswordUnavailable},
};

static_assert(HasRowPerValue(kKeptWords, &KeptWords::status));

// The password the window keeps in the system's secret store for strong encryption.
PasswordResult LoadKeptPassword() {
    password::KeptPassword kept = password::LoadKeptPassword();
    if (const std::optional<Text> problem = RowOf(kKeptWords, kept.status).problem) {
        return {{}, Translate(*problem)};
    }
    PasswordResult result{std::move(kept.password), {}};
    result.strongChoice = true;
    return result;
}

// Already GB18030: the settings file and the secret store hold the password as the window keys
// it.
PasswordResult LoadSavedPassword() {
    const std::optional<std::string> settings = platform::UserSettingsPath();
    if (!settings) {
        return {{}, Translate(Text::NoHomeFolder)};
    }
    if (password::LoadStrongChoice(*settings)) {
        return LoadKeptPassword();
    }
    password::SavedPassword saved = password::LoadSavedPassword(*settings);
    if (saved.status != password::SavedPasswordStatus::Found) {
        return {{}, SavedPasswordProblem(saved.status, *settings)};
    }
    return {std::move(saved.password), {}};
}

PasswordResult KeyedFromUtf8(const ReadOutcome& typed) {
    if (!typed.error.empty()) {
        return {{}, typed.error};
    }
    if (typed.text.find('\0') != std::string::npos) {
        return {{}, Translate(Text::PasswordHoldsZeroByte)};
    }
    std::optional<std::string> keyed = platform::Utf8ToGb18030(typed.text);
    if (!keyed) {
        return {{}, Translate(Text::PasswordNotUtf8)};
    }
    PasswordResult result{std::move(*keyed), {}};
    result.beyondWindow = password::PasswordBoxLength(typed.text) > password::kPasswordBoxLimit;
    return result;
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
        result.error = Translate(Text::EmptyPasswordRefused);
    }
    return result;
}

}  // namespace ruvo::cli
