#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ruvo/language/catalogue.h"
#include "ruvo/testing/child_process.h"
#include "ruvo/testing/settings_home.h"
#include "ruvo/testing/temp_folder.h"
#include "ruvo/wording/text.h"

namespace ruvo::cli {

using ruvo::testing::Exists;
using ruvo::testing::ReadTestFile;
using ruvo::testing::TempFolder;
using ruvo::testing::WriteTestFile;

using ToolCall = ruvo::testing::ChildCall;
using wording::Text;

struct ToolRun {
    int exitCode = -1;  // as a shell gives it
    std::string out;
    std::string err;
    std::string terminal;  // what the tool wrote to its terminal, when it had one
};

// Runs ruvo-cli, feeding it the call's standard input and collecting its output.
inline ToolRun RunTool(ToolCall call) {
    // The tool speaks the language the locale asks for; unless a test asks for another, it is
    // Chinese, the table's own words, in UTF-8, whatever the shell running the tests has
    // chosen. An empty variable counts as unset. A Windows program under Wine takes its
    // language from LANG alone; on Linux a Chinese locale that is not installed speaks UTF-8.
    call.environment.insert(
        call.environment.begin(),
        {{"LANGUAGE", ""}, {"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "zh_CN.UTF-8"}});
    ruvo::testing::ChildEnd end = ruvo::testing::RunProgram(RUVO_CLI_PATH, call);
    return {end.ShellStatus(), std::move(end.out), std::move(end.err), std::move(end.terminal)};
}

// A text of the wording table as the tool says it in the C locale (the table's own words), or
// in English, its places filled.
inline std::string Row(wording::Text text, std::initializer_list<std::string_view> arguments = {}) {
    return wording::Fill(wording::Source(text), arguments);
}
inline std::string EnglishRow(wording::Text text,
                              std::initializer_list<std::string_view> arguments = {}) {
    static const language::Catalogue english(language::Language::English);
    return wording::Fill(english.Translate(text), arguments);
}

// The words of a row before its first place, to find a line whose places hold the system's own.
inline std::string RowStart(wording::Text text) {
    const std::string_view words = wording::Source(text);
    return std::string(words.substr(0, words.find('%')));
}

inline constexpr const char* kPassword = "口令-Ruvo 7";  // UTF-8 as typed; keyed as GB18030

// A failure class as a line ends with it, in brackets.
inline std::string Bracketed(Text failureClass) {
    return " (" + Row(failureClass) + ")";
}

// Binary content with every byte value, zeros and an odd length.
inline std::string SampleContent() {
    std::string content;
    for (int i = 0; i < 1000; ++i) {
        content.push_back(static_cast<char>((i * 7) % 256));
    }
    return content;
}

class CliTest : public ::testing::Test {
protected:
    // Runs the tool in the temporary folder with the password on standard input.
    ToolRun Run(std::vector<std::string> args, std::string stdinText = kPassword) {
        ToolCall call;
        call.args = std::move(args);
        call.stdinText = std::move(stdinText);
        call.workingFolder = folder.path();
        call.asOrdinaryUser = asOrdinaryUser;
        return RunTool(call);
    }

    std::vector<std::string> Names() const { return folder.Entries(); }

public:
    // Run with the arguments alone: for a helper that gives the password another way.
    ToolRun RunArgs(std::vector<std::string> args) { return Run(std::move(args), ""); }

protected:
    // Runs the tool under the locale's variables and expects its lines, the tool's own
    // messages too, in English or else in Chinese; the bracketed classes stay the same.
    void ExpectLanguage(const std::vector<std::pair<std::string, std::string>>& locale,
                        bool english) {
        SCOPED_TRACE(locale.empty() ? "no locale" : locale.back().second);
        const auto row = english ? EnglishRow : Row;
        WriteTestFile(folder / "a.txt", "text");
        ToolCall call;
        call.args = {"encrypt", "--password-stdin", "--overwrite", "a.txt", "missing.txt"};
        call.stdinText = kPassword;
        call.workingFolder = folder.path();
        call.environment = locale;
        const ToolRun run = RunTool(call);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, row(Text::Encrypted, {}) + " a-加密-.txt\n");
        EXPECT_EQ(run.err, "missing.txt: " + row(Text::EncryptFailed, {}) + " " +
                               row(Text::NotFound, {}) + Bracketed(Text::ClassCannotRead) + "\n");

        call.args = {"encrypt"};
        EXPECT_EQ(RunTool(call).err, "ruvo-cli: " + row(Text::NoDocumentGiven, {}) + "\n" +
                                         row(Text::HelpHint, {}) + "\n");
        call.args = {"--help"};
        EXPECT_EQ(RunTool(call).out.substr(0, row(Text::HelpUsage, {}).size()),
                  row(Text::HelpUsage, {}));
    }

    ruvo::testing::SettingsHome home;  // the tool's settings, apart from its documents
    TempFolder folder;
    bool asOrdinaryUser = false;  // run the tool as `nobody` when the tests run as root
};

}  // namespace ruvo::cli
