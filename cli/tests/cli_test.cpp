#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "ruvo/documents/document_flow.h"
#include "ruvo/password/password_box.h"
#include "ruvo/password/settings_names.h"
#include "ruvo/platform/encoding.h"

namespace ruvo::cli {
namespace {

TEST_F(CliTest, EncryptThenDecryptGivesTheSameBytes) {
    const std::string content = SampleContent();
    WriteTestFile(folder / "报表.xlsx", content);

    ToolRun encrypted = Run({"encrypt", "--password-stdin", folder / "报表.xlsx"});
    ASSERT_EQ(encrypted.exitCode, 0) << encrypted.err;
    EXPECT_EQ(encrypted.out, Row(Text::Encrypted) + " " + (folder / "报表-加密-.xlsx") + "\n");
    EXPECT_NE(ReadTestFile(folder / "报表-加密-.xlsx"), content);

    ToolRun decrypted = Run({"decrypt", "--password-stdin", "报表-加密-.xlsx"});
    ASSERT_EQ(decrypted.exitCode, 0) << decrypted.err;
    EXPECT_EQ(decrypted.out, Row(Text::Decrypted) + " 报表_解密_.xlsx\n");
    EXPECT_EQ(ReadTestFile(folder / "报表_解密_.xlsx"), content);
    EXPECT_EQ(decrypted.err, "");
}

// The password reaches the cipher the same way from every source, and neither one line end
// left by an editor or by echo nor the byte-order mark Notepad writes first is part of it.
TEST_F(CliTest, PasswordSourcesAgree) {
    const std::string password = kPassword;
    const std::string kByteOrderMark = "\xef\xbb\xbf";
    struct Source {
        std::vector<std::string> options;
        std::string fileContent;
        std::string stdinText;
    };
    const Source sources[] = {
        {{"--password-stdin"}, "", password},
        {{"--password-stdin"}, "", password + "\n"},
        {{"--password-file", "pw"}, password + "\n", ""},
        {{"--password-file=pw"}, password + "\r\n", ""},
        {{"--password-file", "pw"}, password, ""},
        {{"--password-file", "pw"}, kByteOrderMark + password + "\r\n", ""},
        {{"--password-stdin"}, "", kByteOrderMark + password},
    };
    WriteTestFile(folder / "a.txt", SampleContent());
    ASSERT_EQ(Run({"encrypt", "--password-stdin", "a.txt"}).exitCode, 0);
    for (const Source& source : sources) {
        SCOPED_TRACE(source.options.front() + " " + source.fileContent + source.stdinText);
        std::filesystem::remove(folder / "a_解密_.txt");
        WriteTestFile(folder / "pw", source.fileContent);
        std::vector<std::string> args = {"decrypt"};
        args.insert(args.end(), source.options.begin(), source.options.end());
        args.push_back("a-加密-.txt");
        ToolRun run = Run(args, source.stdinText);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(ReadTestFile(folder / "a_解密_.txt"), SampleContent());
    }
}

// A password the window's box cannot take, counted as the box counts (UTF-16 code units), is
// used all the same, with a warning.
TEST_F(CliTest, PasswordsTheWindowCannotTypeAreWarnedOf) {
    const std::string kWarning = "ruvo-cli: " + Row(Text::PasswordBeyondWindow) + "\n";
    const std::size_t limit = password::kPasswordBoxLimit;
    const auto repeated = [](const std::string& piece, std::size_t times) {
        std::string text;
        for (std::size_t i = 0; i < times; ++i) {
            text += piece;
        }
        return text;
    };
    const struct {
        std::string password;
        bool warned;
    } cases[] = {
        {repeated("k", limit), false},
        {repeated("k", limit + 1), true},
        {repeated("口", limit), false},
        {repeated("口", limit + 1), true},
        {repeated("😀", limit / 2), false},  // two code units each
        {repeated("😀", limit / 2) + "k", true},
        {"\xef\xbb\xbf" + repeated("k", limit) + "\n", false},
    };
    WriteTestFile(folder / "a.txt", SampleContent());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password);
        const ToolRun run = Run({"encrypt", "--overwrite", "--password-stdin", "a.txt"}, c.password);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, c.warned ? kWarning : "");
        const ToolRun check = Run({"decrypt", "--overwrite", "--password-stdin", "a-加密-.txt"},
                                  c.password);
        EXPECT_EQ(check.exitCode, 0) << check.err;
        EXPECT_EQ(ReadTestFile(folder / "a_解密_.txt"), SampleContent());
    }
}

// The tool and the window run the same flow: each reads the other's copies.
TEST_F(CliTest, CopiesAreInterchangeableWithTheWindowsFlow) {
    const std::string content = SampleContent();
    WriteTestFile(folder / "tool.bin", content);
    WriteTestFile(folder / "window.bin", content);
    const std::string keyed = platform::Utf8ToGb18030(kPassword).value();

    ASSERT_EQ(Run({"encrypt", "--password-stdin", "tool.bin"}).exitCode, 0);
    const documents::DocumentOutcome fromTool =
        documents::DecryptDocument(folder / "tool-加密-.bin", keyed, {});
    EXPECT_TRUE(fromTool.ok());
    EXPECT_EQ(ReadTestFile(folder / "tool_解密_.bin"), content);

    const documents::DocumentOutcome byWindow =
        documents::EncryptDocument(folder / "window.bin", keyed, {});
    ASSERT_TRUE(byWindow.ok());
    ToolRun run = Run({"decrypt", "--password-stdin", "window-加密-.bin"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadTestFile(folder / "window_解密_.bin"), content);
}

TEST_F(CliTest, RefusedNamesTouchNoFile) {
    struct Case {
        const char* command;
        const char* name;
        Text message;
        Text failureClass;
    };
    const Case cases[] = {
        {"encrypt", "a-加密-.txt", Text::AlreadyEncrypted, Text::ClassAlreadyEncrypted},
        {"decrypt", "plain.txt", Text::NotEncrypted, Text::ClassNotEncrypted},
        {"decrypt", "-加密-x.txt", Text::NotEncrypted, Text::ClassNotEncrypted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteTestFile(folder / c.name, "content");
        const std::vector<std::string> before = Names();
        ToolRun run = Run({c.command, "--password-stdin", "--", c.name});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err,
                  std::string(c.name) + ": " + Row(c.message) + Bracketed(c.failureClass) + "\n");
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(Names(), before);
    }
}

// A wrong password and a document that cannot be read fail differently, and neither leaves
// a copy or loses the document, even when deletion was asked for.
TEST_F(CliTest, WrongPasswordAndUnreadableDocumentAreToldApart) {
    WriteTestFile(folder / "a.txt", SampleContent());
    ASSERT_EQ(Run({"encrypt", "--password-stdin", "--delete", "a.txt"}).exitCode, 0);
    ASSERT_FALSE(Exists(folder / "a.txt"));

    ToolRun wrong = Run({"decrypt", "--password-stdin", "--delete", "a-加密-.txt"}, "wrong");
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_NE(wrong.err.find(std::string("a-加密-.txt: ") + Row(Text::DecryptFailed)),
              std::string::npos)
        << wrong.err;
    EXPECT_NE(wrong.err.find(Row(Text::ClassWrongPassword)), std::string::npos) << wrong.err;

    ToolRun missing = Run({"decrypt", "--password-stdin", "gone-加密-.txt"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find(Row(Text::DecryptFailed)), std::string::npos) << missing.err;
    EXPECT_NE(missing.err.find(Row(Text::ClassCannotRead)), std::string::npos) << missing.err;
    EXPECT_EQ(missing.err.find(Row(Text::ClassWrongPassword)), std::string::npos) << missing.err;

    EXPECT_EQ(Names(), std::vector<std::string>{"a-加密-.txt"});
}

TEST_F(CliTest, OneFailingDocumentDoesNotStopTheOthers) {
    WriteTestFile(folder / "a.txt", "first");
    WriteTestFile(folder / "c.txt", "third");
    ToolRun run = Run({"encrypt", "--password-stdin", "a.txt", "missing.txt", "c.txt"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out,
              Row(Text::Encrypted) + " a-加密-.txt\n" + Row(Text::Encrypted) + " c-加密-.txt\n");
    EXPECT_NE(run.err.find(std::string("missing.txt: ") + Row(Text::EncryptFailed)),
              std::string::npos)
        << run.err;
    EXPECT_EQ(Names(), (std::vector<std::string>{"a-加密-.txt", "a.txt", "c-加密-.txt", "c.txt"}));

    ToolRun quiet = Run({"decrypt", "-q", "--password-stdin", "a-加密-.txt", "c-加密-.txt"});
    EXPECT_EQ(quiet.exitCode, 0) << quiet.err;
    EXPECT_EQ(quiet.out + quiet.err, "");
    EXPECT_EQ(ReadTestFile(folder / "c_解密_.txt"), "third");
}

// Several documents are handled at once, yet every line comes in the order of the paths
// and a document given twice finds its copy in place the second time, as one after the other.
TEST_F(CliTest, LinesFollowThePathsWhileSeveralDocumentsAreHandledAtOnce) {
    std::filesystem::create_directory(folder / "sub");
    std::vector<std::string> args = {"encrypt", "--password-stdin", "d00.txt", "sub"};
    std::vector<std::string> names;
    std::string expectedOut;
    for (int i = 0; i < 20; ++i) {
        const std::string stem = (i < 10 ? "d0" : "d") + std::to_string(i);
        WriteTestFile(folder / (stem + ".txt"), SampleContent() + stem);
        names.push_back(stem + ".txt");
        expectedOut += Row(Text::Encrypted) + " " + stem + "-加密-.txt\n";
    }
    args.insert(args.end(), names.begin() + 1, names.end());
    args.insert(args.end(), {"d00.txt", "missing.txt"});

    ToolRun run = Run(args);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, expectedOut);
    const std::size_t folderLine =
        run.err.find("sub: " + Row(Text::FolderNotRecursive) + Bracketed(Text::ClassFolder) + "\n");
    const std::size_t againLine = run.err.find("d00.txt: ");
    const std::size_t missingLine = run.err.find("missing.txt: ");
    EXPECT_LT(folderLine, againLine) << run.err;
    EXPECT_LT(againLine, missingLine) << run.err;
    EXPECT_NE(run.err.find(Bracketed(Text::ClassCopyNameTaken)), std::string::npos) << run.err;
    EXPECT_NE(missingLine, std::string::npos) << run.err;
}

TEST_F(CliTest, DeleteRemovesEachOriginalAfterItsCopy) {
    WriteTestFile(folder / "a.txt", SampleContent());
    ToolRun run = Run({"encrypt", "--delete", "--password-stdin", "a.txt"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, Row(Text::Encrypted) + " a-加密-.txt; " + Row(Text::OriginalDeleted) + "\n");
    EXPECT_EQ(Names(), std::vector<std::string>{"a-加密-.txt"});
}

// A document that stays although its deletion was asked for is a failure to a script, and
// its line says why it stayed.
TEST_F(CliTest, AFailedDeletionGivesItsReason) {
    namespace fs = std::filesystem;
    WriteTestFile(folder / "a.txt", SampleContent());
    ASSERT_EQ(Run({"encrypt", "--password-stdin", "a.txt"}).exitCode, 0);
    fs::create_symlink("a-加密-.txt", folder / "link-加密-.txt");
    fs::permissions(folder / "a-加密-.txt", fs::perms::owner_read);
    struct Case {
        const char* document;
        const char* copy;
        Text reason;
    };
    const Case cases[] = {
        {"a-加密-.txt", "a_解密_.txt", Text::ReadOnlyOriginal},
        {"link-加密-.txt", "link_解密_.txt", Text::LinkKept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        ToolRun kept = Run({"decrypt", "--delete", "--password-stdin", c.document});
        EXPECT_EQ(kept.exitCode, 1);
        EXPECT_EQ(kept.err, Row(Text::Decrypted) + " " + c.copy + "; " +
                                Row(Text::EncryptedOriginalNotDeleted) + " " + Row(c.reason) +
                                "\n");
        EXPECT_TRUE(fs::exists(fs::symlink_status(folder / c.document)));
    }
    EXPECT_EQ(ReadTestFile(folder / "a_解密_.txt"), SampleContent());
}

TEST_F(CliTest, FoldersNeedRecursiveWhichSkipsSymbolicLinks) {
    namespace fs = std::filesystem;
    fs::create_directories(folder / "docs/sub");
    fs::create_directories(folder / "elsewhere");
    WriteTestFile(folder / "docs/one.txt", "1");
    WriteTestFile(folder / "docs/sub/two.txt", "2");
    WriteTestFile(folder / "elsewhere/three.txt", "3");
    fs::create_directory_symlink("../elsewhere", folder / "docs/linked-folder");
    fs::create_symlink("../elsewhere/three.txt", folder / "docs/linked.txt");

    ToolRun refused = Run({"encrypt", "--password-stdin", "docs"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("--recursive"), std::string::npos) << refused.err;
    EXPECT_FALSE(Exists(folder / "docs/one-加密-.txt"));

    ToolRun walked = Run({"encrypt", "-r", "--password-stdin", "docs"});
    EXPECT_EQ(walked.exitCode, 0) << walked.err;
    EXPECT_EQ(walked.out, Row(Text::Encrypted) + " docs/one-加密-.txt\n" + Row(Text::Encrypted) +
                              " docs/sub/two-加密-.txt\n");
    EXPECT_FALSE(Exists(folder / "elsewhere/three-加密-.txt"));
    EXPECT_FALSE(Exists(folder / "docs/linked-加密-.txt"));
}

TEST_F(CliTest, UsageErrorsExitWithTwo) {
    WriteTestFile(folder / "a.txt", "a");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{}, Row(Text::CommandMissing)},
        {{"shred", "a.txt"}, Row(Text::UnknownCommand, {"shred"})},
        {{"encrypt", "--password-stdin"}, Row(Text::NoDocumentGiven)},
        {{"encrypt", "--colour", "a.txt"}, Row(Text::UnknownOption, {"--colour"})},
        {{"encrypt", "--password-file"}, Row(Text::PasswordFileNameMissing)},
        {{"encrypt", "--password-stdin", "--saved-password", "a.txt"},
         Row(Text::SeveralPasswordSources)},
        {{"encrypt", "--password-file", "absent", "a.txt"},
         Row(Text::PasswordFileUnreadable, {"absent", "No such file or directory"})},
        {{"encrypt", "--password-stdin", "a.txt"}, Row(Text::EmptyPasswordRefused)},
        {{"encrypt", "a.txt"}, Row(Text::NoTerminal)},
        {{"decrypt", "--saved-password", "a.txt"}, Row(Text::SavedPasswordMissing)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ToolRun run = Run(c.args, "");
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(Names(), std::vector<std::string>{"a.txt"});
    }
}

TEST_F(CliTest, NoPasswordIsEverTakenFromTheCommandLine) {
    WriteTestFile(folder / "a.txt", "a");
    const std::vector<std::vector<std::string>> forms = {
        {"--password=s3cret"}, {"--password", "s3cret"}, {"-p", "s3cret"},
        {"-ps3cret"},          {"--passwd=s3cret"},      {"--pass", "s3cret"},
    };
    for (const std::vector<std::string>& form : forms) {
        SCOPED_TRACE(form.front());
        std::vector<std::string> args = {"encrypt", "--password-stdin"};
        args.insert(args.end(), form.begin(), form.end());
        args.push_back("a.txt");
        ToolRun run = Run(args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, "ruvo-cli: " + Row(Text::PasswordOnCommandLine) + "\n" +
                               Row(Text::HelpHint) + "\n");
        EXPECT_EQ(run.err.find("s3cret"), std::string::npos) << "the value is not repeated";
        EXPECT_EQ(Names(), std::vector<std::string>{"a.txt"});
    }
}

TEST_F(CliTest, SavedPasswordIsTheOneTheWindowSaved) {
    ASSERT_EQ(home.SavePassword(platform::Utf8ToGb18030(kPassword).value()),
              platform::FileError::None);
    WriteTestFile(folder / "a.txt", SampleContent());

    ToolRun encrypted = Run({"encrypt", "--saved-password", "a.txt"}, "");
    EXPECT_EQ(encrypted.exitCode, 0) << encrypted.err;
    ToolRun decrypted = Run({"decrypt", "--password-stdin", "a-加密-.txt"});
    EXPECT_EQ(decrypted.exitCode, 0) << decrypted.err;
    EXPECT_EQ(ReadTestFile(folder / "a_解密_.txt"), SampleContent());
}

// A settings file the tool cannot use is named with its reason; it never goes on with an
// empty password instead.
TEST_F(CliTest, UnusableSavedPasswordStopsTheTool) {
    const std::string settingsFolder = home.SettingsFolder();
    const std::string settings = home.SettingsFile();
    const std::string section = "[" + std::string(password::kSettingsSection) + "]\n";
    const std::string key = std::string(password::kPasswordKey);
    const std::string saved = ruvo::testing::SettingsText("saved");
    const passwd* nobody = ::getpwnam("nobody");
    const bool root = ::geteuid() == 0;
    struct Case {
        const char* name;
        std::function<void()> prepare;
        Text message;
        bool needsRoot = false;
        bool needsOrdinaryUser = false;
    };
    const Case cases[] = {
        {"missing", [] {}, Text::SavedPasswordMissing},
        {"key-less", [&] { WriteTestFile(settings, section + "other=1\n"); },
         Text::SavedPasswordEmpty},
        {"empty value", [&] { WriteTestFile(settings, section + key + "=\n"); },
         Text::SavedPasswordEmpty},
        {"corrupt", [&] { WriteTestFile(settings, std::string("\0\0\0", 3) + saved); },
         Text::SettingsCorrupt},
        {"oversized", [&] { WriteTestFile(settings, saved + std::string(64 * 1024, '#')); },
         Text::SettingsTooLarge},
        {"folder", [&] { std::filesystem::create_directory(settings); }, Text::SettingsIsFolder},
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(settings.c_str(), 0600), 0); }, Text::SettingsIsFifo},
        {"device", [&] { std::filesystem::create_symlink("/dev/zero", settings); },
         Text::SettingsIsDevice},
        {"unreadable",
         [&] {
             WriteTestFile(settings, saved);
             ::chmod(settings.c_str(), 0);
         },
         Text::SettingsUnreadable, false, true},
        {"group-writable file",
         [&] {
             WriteTestFile(settings, saved);
             ::chmod(settings.c_str(), 0620);
         },
         Text::SettingsFileWritableByOthers},
        {"world-writable folder",
         [&] {
             WriteTestFile(settings, saved);
             ::chmod(settingsFolder.c_str(), 0703);
         },
         Text::SettingsFolderWritableByOthers},
        {"foreign file",
         [&] {
             WriteTestFile(settings, saved);
             ASSERT_EQ(::chown(settings.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
         },
         Text::SettingsFileNotOwned, true},
        {"foreign folder",
         [&] {
             WriteTestFile(settings, saved);
             ASSERT_EQ(::chown(settingsFolder.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
         },
         Text::SettingsFolderNotOwned, true},
    };
    WriteTestFile(folder / "a.txt", "a");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if ((c.needsRoot && (!root || nobody == nullptr)) || (c.needsOrdinaryUser && root)) {
            std::cout << "[ SKIPPED ] " << c.name << ": needs to run "
                      << (root ? "as an ordinary user" : "as root") << "\n";
            continue;
        }
        std::filesystem::remove_all(settingsFolder);
        std::filesystem::create_directories(settingsFolder);
        ::chmod(settingsFolder.c_str(), 0700);
        c.prepare();
        ToolRun run = Run({"encrypt", "--saved-password", "a.txt"}, "");
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, "ruvo-cli: " + Row(c.message) + " " + settings + "\n");
        EXPECT_EQ(Names(), std::vector<std::string>{"a.txt"});
    }
}

// The lines speak the language the locale asks for, the tool's own messages too; the bracketed
// classes stay English in every one.
TEST_F(CliTest, LinesSpeakTheLocalesLanguage) {
    const std::string notFound = Row(Text::EncryptFailed) + " " + Row(Text::NotFound);
    const struct {
        std::vector<std::pair<std::string, std::string>> locale;
        std::string encrypted;
        std::string failed;
    } cases[] = {
        {{}, Row(Text::Encrypted), notFound},
        {{{"LANG", "zh_CN.UTF-8"}}, Row(Text::Encrypted), notFound},
        {{{"LANG", "en_US.UTF-8"}}, "File encrypted.", "Encryption failed! File not found"},
        {{{"LANG", "zh_CN.UTF-8"}, {"LANGUAGE", "en_GB:zh_CN"}},
         "File encrypted.",
         "Encryption failed! File not found"},
        {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "zh_CN.UTF-8"}}, Row(Text::Encrypted), notFound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encrypted + (c.locale.empty() ? "" : " " + c.locale.back().second));
        WriteTestFile(folder / "a.txt", "text");
        ToolCall call;
        call.args = {"encrypt", "--password-stdin", "--overwrite", "a.txt", "missing.txt"};
        call.stdinText = kPassword;
        call.workingFolder = folder.path();
        call.environment = c.locale;
        const ToolRun run = RunTool(call);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, c.encrypted + " a-加密-.txt\n");
        EXPECT_EQ(run.err, "missing.txt: " + c.failed + Bracketed(Text::ClassCannotRead) + "\n");

        call.args = {"encrypt"};
        const auto row = c.encrypted == Row(Text::Encrypted) ? Row : EnglishRow;
        EXPECT_EQ(RunTool(call).err, "ruvo-cli: " + row(Text::NoDocumentGiven, {}) + "\n" +
                                         row(Text::HelpHint, {}) + "\n");
        call.args = {"--help"};
        EXPECT_EQ(RunTool(call).out.substr(0, row(Text::HelpUsage, {}).size()),
                  row(Text::HelpUsage, {}));
    }
}

// Under a locale of another code set the lines come in that code set, names included; a
// character the code set cannot hold shows as '?', and a name that is not UTF-8 is quoted as
// ever.
TEST_F(CliTest, LinesAreInTheLocalesCodeSet) {
    const TempFolder locales;
    ToolCall make;
    make.args = {"-c", "exec localedef -i zh_CN -f GBK \"$1\" 2>&1", "sh", locales / "zh_CN.GBK"};
    const testing::ChildEnd made = testing::RunProgram("/bin/sh", make);
    if (!made.ok()) {
        GTEST_SKIP() << "localedef cannot make the zh_CN.GBK locale: " << made.out;
    }
    const auto gbk = [](const std::string& utf8) { return *platform::Utf8ToGb18030(utf8); };
    for (const char* name : {"报表.txt", "报😀.txt", "l\xe9.txt"}) {
        WriteTestFile(folder / name, "x");
    }
    ToolCall call;
    call.args = {"encrypt", "--password-stdin", "报表.txt", "报😀.txt", "l\xe9.txt", "missing.txt"};
    call.stdinText = kPassword;
    call.workingFolder = folder.path();
    call.environment = {{"LOCPATH", locales.path()}, {"LANG", "zh_CN.GBK"}};
    const ToolRun run = RunTool(call);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out,
              gbk(Row(Text::Encrypted) + " 报表-加密-.txt\n" + Row(Text::Encrypted) +
                  " 报?-加密-.txt\n" + Row(Text::Encrypted) + " 'l'$'\\351''-加密-.txt'\n"));
    EXPECT_EQ(run.err, gbk("missing.txt: " + Row(Text::EncryptFailed) + " " + Row(Text::NotFound) +
                           Bracketed(Text::ClassCannotRead) + "\n"));
}

TEST_F(CliTest, HelpAndVersion) {
    ToolRun help = Run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option :
         {"--recursive", "--delete", "--overwrite", "--quiet", "--password-file",
          "--password-stdin", "--saved-password", "--help", "--version"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }
    ToolRun version = Run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("ruvo-cli ", 0), 0u) << version.out;
}

// Typed on the terminal: not echoed, asked twice when encrypting, once when decrypting.
TEST_F(CliTest, TerminalPasswordIsAskedWithoutEcho) {
    if (!testing::CanOpenTerminal()) {
        GTEST_SKIP() << "this machine gives no pseudo-terminal (/dev/ptmx)";
    }
    WriteTestFile(folder / "a.txt", SampleContent());
    ToolCall call;
    call.workingFolder = folder.path();

    call.args = {"encrypt", "a.txt"};
    call.typedLines = {kPassword, "something else"};
    ToolRun mismatch = RunTool(call);
    EXPECT_EQ(mismatch.exitCode, 2);
    EXPECT_EQ(mismatch.err, "ruvo-cli: " + Row(Text::PasswordsDiffer) + "\n");
    EXPECT_FALSE(Exists(folder / "a-加密-.txt"));

    call.typedLines = {kPassword, kPassword};
    ToolRun encrypted = RunTool(call);
    EXPECT_EQ(encrypted.exitCode, 0) << encrypted.err;
    EXPECT_EQ(encrypted.terminal.find(kPassword), std::string::npos) << encrypted.terminal;

    call.args = {"decrypt", "a-加密-.txt"};
    call.typedLines = {kPassword};
    ToolRun decrypted = RunTool(call);
    EXPECT_EQ(decrypted.exitCode, 0) << decrypted.err;
    EXPECT_EQ(ReadTestFile(folder / "a_解密_.txt"), SampleContent());
}

}  // namespace
}  // namespace ruvo::cli
