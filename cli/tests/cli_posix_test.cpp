// The tool's cases that need POSIX files or processes: symbolic links, permission bits and
// owners, FIFOs and devices, a locale's code set, a terminal of the child's own.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "cli_fixture.h"
#include "ruvo/cli/run.h"
#include "ruvo/password/settings_names.h"
#include "ruvo/platform/encoding.h"

namespace ruvo::cli {
namespace {

// GNU's LANGUAGE list and the messages category choose the language before LANG.
TEST_F(CliTest, LanguageListAndMessagesCategoryComeFirst) {
    ExpectLanguage({{"LANG", "zh_CN.UTF-8"}, {"LANGUAGE", "en_GB:zh_CN"}}, true);
    ExpectLanguage({{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "zh_CN.UTF-8"}}, false);
}

// A document that stays although its deletion was asked for is a failure to a script, and
// its line says why it stayed. A document with another name (a hard link) stays too: deleting
// this name would leave its content under the other.
TEST_F(CliTest, AFailedDeletionGivesItsReason) {
    namespace fs = std::filesystem;
    WriteTestFile(folder / "a.txt", SampleContent());
    WriteTestFile(folder / "b.txt", SampleContent());
    ASSERT_EQ(Run({"encrypt", "--password-stdin", "a.txt", "b.txt"}).exitCode, 0);
    fs::create_symlink("a-加密-.txt", folder / "link-加密-.txt");
    fs::create_hard_link(folder / "b-加密-.txt", folder / "twin-加密-.txt");
    fs::permissions(folder / "a-加密-.txt", fs::perms::owner_read);
    struct Case {
        const char* document;
        const char* copy;
        Text reason;
    };
    const Case cases[] = {
        {"a-加密-.txt", "a_解密_.txt", Text::ReadOnlyOriginal},
        {"link-加密-.txt", "link_解密_.txt", Text::LinkKept},
        {"twin-加密-.txt", "twin_解密_.txt", Text::OtherNamesKept},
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
    EXPECT_EQ(ReadTestFile(folder / "twin_解密_.txt"), SampleContent());
    EXPECT_TRUE(Exists(folder / "b-加密-.txt"));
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

// Ctrl+C (here SIGINT, sent while a large document is under way) stops the run: the copy in
// progress is dropped unnamed, the document stays as it was, what was done before stays done,
// and the last line says the run was stopped, with a status a script can tell apart.
TEST_F(CliTest, CtrlCDropsTheCopyInProgressAndSaysSo) {
    namespace fs = std::filesystem;
    WriteTestFile(folder / "before.txt", SampleContent());
    WriteTestFile(folder / "pw.txt", kPassword);
    // Long enough to be under way when the signal comes, without taking the disk's room.
    constexpr std::uintmax_t kLarge = std::uintmax_t{1} << 30;
    { std::ofstream(folder / "large.bin"); }
    fs::resize_file(folder / "large.bin", kLarge);
    ruvo::testing::ChildCall call;
    const ruvo::testing::ChildEnd end = ruvo::testing::RunFunction(call, [this] {
        if (::chdir(folder.path().c_str()) != 0) {
            return 99;
        }
        std::thread([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            ::kill(::getpid(), SIGINT);
        }).detach();
        return ruvo::cli::Run({"encrypt", "--password-file", "pw.txt", "before.txt", "large.bin"});
    });
    ASSERT_TRUE(end.exited()) << end.err;
    EXPECT_EQ(end.code, kExitInterrupted);
    EXPECT_EQ(end.out, Row(Text::Encrypted) + " before-加密-.txt\n");
    EXPECT_EQ(end.err, "large.bin: " + Row(Text::EncryptionCancelled, {""}) +
                           Bracketed(Text::ClassCancelled) +
                           "\nruvo-cli: " + Row(Text::RunInterrupted) + "\n");
    EXPECT_EQ(fs::file_size(folder / "large.bin"), kLarge);
    std::vector<std::string> names = Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{"before-加密-.txt", "before.txt", "large.bin", "pw.txt"}));
}

}  // namespace
}  // namespace ruvo::cli
