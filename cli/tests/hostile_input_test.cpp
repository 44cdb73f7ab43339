// Input a careless or hostile user can give the tool: endless password sources, folders it
// cannot read, names that would drive the terminal, names that look like options, standard
// streams closed or going nowhere.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cli_fixture.h"
#include "ordinary_user.h"
#include "ruvo/password/password_box.h"

namespace ruvo::cli {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kPasswordCap = std::size_t{1} << 20;

using HostileInputTest = CliTest;

TEST_F(HostileInputTest, EndlessOrOversizedPasswordSourcesAreRefused) {
    WriteTestFile(folder / "a.txt", "a");
    WriteTestFile(folder / "big", std::string(kPasswordCap + 1, 'y'));
    struct Case {
        std::vector<std::string> args;
        std::string stdinText;
    };
    const Case cases[] = {
        {{"--password-file", "/dev/zero"}, ""},
        {{"--password-file", "big"}, ""},
        {{"--password-stdin"}, std::string(kPasswordCap + 2, '\n')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        std::vector<std::string> args = {"decrypt"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back("a.txt");
        const ToolRun run = Run(args, c.stdinText);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(Row(Text::PasswordSourceTooLarge)), std::string::npos) << run.err;
        EXPECT_EQ(Names(), (std::vector<std::string>{"a.txt", "big"}));
    }
}

// Folders nested until their path is longer than PATH_MAX, made and removed through
// descriptors because no path reaches the bottom.
class DeepFolders {
public:
    DeepFolders(const std::string& top, std::size_t levels) {
        int fd = ::open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (std::size_t i = 0; i < levels && fd >= 0; ++i) {
            fds_.push_back(fd);
            ::mkdirat(fd, kName.c_str(), 0755);
            fd = ::openat(fd, kName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        }
        if (fd >= 0) {
            fds_.push_back(fd);
            const int file = ::openat(fd, "deep.txt", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            ::close(file);
        }
    }
    ~DeepFolders() {
        if (!fds_.empty()) {
            ::unlinkat(fds_.back(), "deep.txt", 0);
        }
        for (std::size_t i = fds_.size(); i-- > 0;) {
            if (i + 1 < fds_.size()) {
                ::unlinkat(fds_[i], kName.c_str(), AT_REMOVEDIR);
            }
            ::close(fds_[i]);
        }
    }
    DeepFolders(const DeepFolders&) = delete;
    DeepFolders& operator=(const DeepFolders&) = delete;

    inline static const std::string kName = std::string(200, 'd');

private:
    std::vector<int> fds_;
};

// Every part of the tree that cannot be walked gets its own line and counts as a failure;
// the rest of the tree is still handled.
TEST_F(HostileInputTest, RecursiveWalkReportsEveryPartItCannotRead) {
    fs::create_directories(folder / "d/a");
    fs::create_directories(folder / "d/unlisted");
    fs::create_directories(folder / "d/unsearchable");
    fs::create_directories(folder / "d/z");
    WriteTestFile(folder / "d/a/one.txt", "1");
    WriteTestFile(folder / "d/unlisted/two.txt", "2");
    WriteTestFile(folder / "d/unsearchable/three.txt", "3");
    WriteTestFile(folder / "d/z/four.txt", "4");
    for (const char* writable : {"d", "d/a", "d/z"}) {
        fs::permissions(folder / writable, fs::perms(0777));
    }
    fs::permissions(folder / "d/unlisted", fs::perms(0311));
    fs::permissions(folder / "d/unsearchable", fs::perms(0644));
    const DeepFolders deep(folder / "d/z", (PATH_MAX / DeepFolders::kName.size()) + 1);

    if (const std::optional<std::string> why = OrdinaryUserUnavailable()) {
        GTEST_SKIP() << *why;
    }
    asOrdinaryUser = true;
    const ToolRun run = Run({"encrypt", "-r", "--password-stdin", "d"});
    fs::permissions(folder / "d/unlisted", fs::perms(0755));
    fs::permissions(folder / "d/unsearchable", fs::perms(0755));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, Row(Text::Encrypted) + " d/a/one-加密-.txt\n" + Row(Text::Encrypted) +
                           " d/z/four-加密-.txt\n");
    const std::string unreadable = Bracketed(Text::ClassCannotRead) + "\n";
    const std::string reported[] = {
        "d/unlisted: " + Row(Text::FolderUnlisted, {"Permission denied"}) + unreadable,
        "d/unsearchable/three.txt: " + Row(Text::KindUnknown, {"Permission denied"}) + unreadable,
        Row(Text::PathTooLong) + unreadable,
    };
    for (const std::string& line : reported) {
        EXPECT_NE(run.err.find(line), std::string::npos) << line << run.err;
    }
    EXPECT_EQ(ReadTestFile(folder / "d/unlisted/two.txt"), "2");
    EXPECT_FALSE(Exists(folder / "d/unlisted/two-加密-.txt"));
}

// A name is printed as `ls` quotes it, so that it can neither drive the terminal, split one
// document's line in two nor turn the text after it around; a plain name, Chinese included,
// is printed as it is.
TEST_F(HostileInputTest, NamesArePrintedWithControlCharactersEscaped) {
    struct Case {
        std::string name;
        std::string printed;
    };
    const Case cases[] = {
        {"e\033[31mred.txt", "'e'$'\\033''[31mred"},
        {"n\nl.txt", "'n'$'\\n''l"},
        {"it's\x9b.txt", "'it'\\''s'$'\\233''"},
        {"c\xc2\x9b"
         "d.txt",
         "'c'$'\\302\\233''d"},
        // Right-to-left override: the name would show as "reportcod.exe".
        {"report\u202eexe.doc", "'report'$'\\342\\200\\256''exe"},
        {"\u2066x\u2069.txt", "$'\\342\\201\\246''x'$'\\342\\201\\251''"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printed);
        WriteTestFile(folder / c.name, "x");
        const ToolRun run = Run({"encrypt", "--password-stdin", c.name});
        const std::string lines = run.out + run.err;
        EXPECT_EQ(lines.find('\033'), std::string::npos) << lines;
        EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << lines;
        EXPECT_NE(lines.find(c.printed), std::string::npos) << lines;
    }

    WriteTestFile(folder / "季度 报表.txt", "x");
    const ToolRun plain = Run({"encrypt", "--password-stdin", "季度 报表.txt"});
    EXPECT_EQ(plain.out, Row(Text::Encrypted) + " 季度 报表-加密-.txt\n");
}

// Started with a standard stream closed, the tool never hands its number to a document or a
// copy, so its own lines never land in a copy; a stream that refuses what is written (a full
// disk, a pipe nobody reads) neither kills the tool midway nor goes unnoticed: every copy is
// whole and the run fails. The long password makes the tool write to standard error too.
TEST_F(HostileInputTest, StandardStreamsClosedFullOrUnreadNeverReachACopy) {
    using testing::StreamEnd;
    const std::string windowPassword = kPassword;
    const std::string longPassword(password::kPasswordBoxLimit + 1, 'k');
    struct Case {
        const char* label;
        std::vector<std::pair<int, StreamEnd>> ends;
        const std::string& password;
        int exitCode;
    };
    const Case cases[] = {
        {"input closed", {{0, StreamEnd::Closed}}, windowPassword, 0},
        {"output closed", {{1, StreamEnd::Closed}}, windowPassword, 0},
        {"error closed", {{2, StreamEnd::Closed}}, longPassword, 0},
        {"all closed",
         {{0, StreamEnd::Closed}, {1, StreamEnd::Closed}, {2, StreamEnd::Closed}},
         longPassword,
         0},
        {"output full", {{1, StreamEnd::Full}}, windowPassword, 1},
        {"output unread", {{1, StreamEnd::ReaderGone}}, windowPassword, 1},
        {"error full", {{2, StreamEnd::Full}}, longPassword, 1},
        {"error unread", {{2, StreamEnd::ReaderGone}}, longPassword, 1},
    };
    const std::string documents[] = {"a.txt", "b.txt"};
    const std::string copies[] = {"a-加密-.txt", "b-加密-.txt"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WriteTestFile(folder / "pw", c.password);
        WriteTestFile(folder / "a.txt", SampleContent());
        WriteTestFile(folder / "b.txt", SampleContent() + "b");
        ToolCall call;
        call.args = {"encrypt", "--password-file", "pw", documents[0], documents[1]};
        call.workingFolder = folder.path();
        call.streamEnds = c.ends;
        const ToolRun run = RunTool(call);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        if (c.ends.front() == std::pair(1, StreamEnd::Full)) {
            EXPECT_NE(run.err.find("No space left on device"), std::string::npos) << run.err;
        }

        const ToolRun check = Run({"decrypt", "--password-file", "pw", copies[0], copies[1]});
        EXPECT_EQ(check.exitCode, 0) << check.err;
        EXPECT_EQ(ReadTestFile(folder / "a_解密_.txt"), SampleContent());
        EXPECT_EQ(ReadTestFile(folder / "b_解密_.txt"), SampleContent() + "b");
        for (const std::string& name : Names()) {
            fs::remove(folder / name);
        }
    }
}

// The files a run uses are never handled, however the run meets them, so that a walk cannot
// encrypt and delete the key to what it encrypts; each is reported and the rest is handled.
TEST_F(HostileInputTest, TheRunsOwnFilesAreNeverHandled) {
    fs::create_directory(folder / "资料");
    WriteTestFile(folder / "资料/密码.txt", std::string(kPassword) + "\n");
    ASSERT_EQ(home.SavePassword("saved"), platform::FileError::None);
    const std::string settings = home.SettingsFile();
    const std::string settingsFolder = home.SettingsFolder();
    const std::string kPasswordFile = Row(Text::RunsPasswordFile) + Bracketed(Text::ClassOwnFile);
    const std::string kSettingsFile = Row(Text::SettingsFile) + Bracketed(Text::ClassOwnFile);
    struct Case {
        std::vector<std::string> args;
        std::string own;  // the file set aside, as printed
        std::string reason;
        std::string document;  // handled beside it
    };
    const Case cases[] = {
        {{"-r", "--password-file", "资料/密码.txt", "资料"},
         "资料/密码.txt",
         kPasswordFile,
         "资料/报表.txt"},
        {{"--password-file", "./资料/../资料/密码.txt", "资料/密码.txt", "资料/报表.txt"},
         "资料/密码.txt",
         kPasswordFile,
         "资料/报表.txt"},
        {{"--password-file", "资料/密码.txt", "hard link", "资料/报表.txt"},
         "hard link",
         kPasswordFile,
         "资料/报表.txt"},
        {{"-r", "--saved-password", settingsFolder},
         settings,
         kSettingsFile,
         settingsFolder + "/笔记.txt"},
        {{"--password-stdin", settings, "资料/报表.txt"}, settings, kSettingsFile, "资料/报表.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        WriteTestFile(folder / "资料/报表.txt", "report");
        WriteTestFile(settingsFolder + "/笔记.txt", "notes");
        fs::remove(folder / "资料/报表-加密-.txt");
        fs::remove(settingsFolder + "/笔记-加密-.txt");
        fs::remove(folder / "hard link");
        fs::create_hard_link(folder / "资料/密码.txt", folder / "hard link");
        const std::string ownBefore = ReadTestFile(c.own);
        std::vector<std::string> args = {"encrypt", "--delete"};
        args.insert(args.end(), c.args.begin(), c.args.end());

        const ToolRun run = Run(args);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, c.own + ": " + c.reason + "\n");
        EXPECT_EQ(ReadTestFile(c.own), ownBefore);
        EXPECT_FALSE(Exists(c.document));
        EXPECT_NE(run.out.find(c.document.substr(0, c.document.size() - 4) + "-加密-.txt"),
                  std::string::npos)
            << run.out;
    }

    // Nor does a copy take the place of one of them, --overwrite or not.
    fs::rename(folder / "资料/密码.txt", folder / "资料/报表-加密-.txt");
    WriteTestFile(folder / "资料/报表.txt", "report");
    const ToolRun named = Run({"encrypt", "--delete", "--overwrite", "--password-file",
                               "资料/报表-加密-.txt", "资料/报表.txt"});
    EXPECT_EQ(named.exitCode, 1);
    EXPECT_NE(
        named.err.find("资料/报表.txt: " + Row(Text::EncryptFailed) + " " + Row(Text::CopyExists)),
        std::string::npos)
        << named.err;
    EXPECT_EQ(ReadTestFile(folder / "资料/报表-加密-.txt"), std::string(kPassword) + "\n");
    EXPECT_TRUE(Exists(folder / "资料/报表.txt"));
}

// Runs the tool with its password from a FIFO, which it opens once it has listed its documents;
// `meanwhile` runs then, before the tool has the password and handles anything.
ToolRun RunWithLatePassword(CliTest& test, const std::string& fifo, std::vector<std::string> args,
                            const std::function<void()>& meanwhile) {
    if (::mkfifo(fifo.c_str(), 0600) != 0) {
        return {};
    }
    args.insert(args.begin() + 1, {"--password-file", fifo});
    ToolRun run;
    std::thread tool([&] { run = test.RunArgs(args); });
    // Open for writing only once the tool reads; give up, so that the tool ends, after a while.
    int writer = -1;
    for (int tries = 0; tries < 6000 && writer < 0; ++tries) {
        writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer < 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    if (writer >= 0) {
        meanwhile();
        const std::string password = std::string(kPassword) + "\n";
        EXPECT_EQ(::write(writer, password.data(), password.size()),
                  static_cast<ssize_t>(password.size()));
        ::close(writer);
    } else {
        ADD_FAILURE() << "the tool never read its password";
        ::close(::open(fifo.c_str(), O_RDWR | O_CLOEXEC));  // an empty password ends its wait
    }
    tool.join();
    return run;
}

// What the tool found is what it handles, whatever is put in its place while it waits for the
// password: a folder swapped for a link to another, another folder moved in, a listed document
// swapped for a link to someone else's encrypted file, the folder of a document named on the
// command line swapped likewise. That document is left alone with its reason and nothing
// outside the folders given is read, written or deleted; the others are handled.
TEST_F(HostileInputTest, WhatIsSwappedInWhileThePasswordWaitsIsLeftAlone) {
    const auto swapFolderForLink = [](const fs::path& at) {
        fs::rename(at / "tree/sub", at / "tree/sub.before");
        fs::create_directory_symlink("../victim", at / "tree/sub");
    };
    const auto moveOtherFolderIn = [](const fs::path& at) {
        fs::rename(at / "tree/sub", at / "tree/sub.before");
        fs::rename(at / "victim", at / "tree/sub");
    };
    const auto swapDocumentForLink = [](const fs::path& at) {
        fs::remove(at / "tree/u-加密-.txt");
        fs::create_symlink("../victim/secret-加密-.txt", at / "tree/u-加密-.txt");
    };
    struct Case {
        const char* label;
        std::vector<std::string> args;
        std::function<void(const fs::path&)> swap;
        const char* swapped;  // the document left alone
        const char* handled;  // a copy the others give
    };
    const std::vector<std::string> encryptTree = {"encrypt", "-r", "--delete", "tree"};
    const Case cases[] = {
        {"folder swapped for a link", encryptTree, swapFolderForLink, "tree/sub/doc.txt",
         "tree/top-加密-.txt"},
        {"other folder moved in", encryptTree, moveOtherFolderIn, "tree/sub/doc.txt",
         "tree/top-加密-.txt"},
        {"document swapped for a link",
         {"decrypt", "-r", "--delete", "tree"},
         swapDocumentForLink,
         "tree/u-加密-.txt",
         "tree/top_解密_.txt"},
        {"named document's folder swapped for a link",
         {"encrypt", "--delete", "tree/sub/doc.txt", "tree/top.txt"},
         swapFolderForLink,
         "tree/sub/doc.txt",
         "tree/top-加密-.txt"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path at = folder / std::to_string(index++);
        fs::create_directories(at / "tree/sub");
        fs::create_directories(at / "victim");
        WriteTestFile(at / "victim/doc.txt", "victim's");
        WriteTestFile(at / "victim/secret.txt", "victim's secret");
        WriteTestFile(at / "tree/sub/doc.txt", "mine");
        WriteTestFile(at / "tree/top.txt", "top");
        WriteTestFile(at / "tree/u.txt", "mine");
        const fs::path relative = fs::relative(at, folder.path());
        ASSERT_EQ(Run({"encrypt", "--delete", "--password-stdin", relative / "victim/secret.txt",
                       relative / "tree/u.txt", relative / "tree/top.txt"})
                      .exitCode,
                  0);
        const bool encrypt = c.args.front() == "encrypt";
        if (encrypt) {
            ASSERT_EQ(
                Run({"decrypt", "--delete", "--password-stdin", relative / "tree/top-加密-.txt"})
                    .exitCode,
                0);
            fs::rename(at / "tree/top_解密_.txt", at / "tree/top.txt");
        }
        const std::string victimBefore = ReadTestFile(at / "victim/secret-加密-.txt");

        std::vector<std::string> args;
        for (const std::string& arg : c.args) {
            args.push_back(
                arg.starts_with('-') || &arg == &c.args.front() ? arg : (relative / arg).string());
        }
        const ToolRun run = RunWithLatePassword(*this, at / "password", args, [&] { c.swap(at); });
        const std::string line = (relative / c.swapped).string() + ": " +
                                 Row(encrypt ? Text::EncryptFailed : Text::DecryptFailed) + " " +
                                 Row(Text::ReplacedDuringRun) + Bracketed(Text::ClassCannotRead);
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_NE(run.err.find(line), std::string::npos) << line << "\n" << run.err;
        EXPECT_TRUE(Exists(at / c.handled)) << run.out << run.err;
        // Nothing of the victim's was read into a copy, written or deleted.
        const fs::path victim = Exists(at / "victim") ? at / "victim" : at / "tree/sub";
        EXPECT_EQ(ReadTestFile(victim / "doc.txt"), "victim's");
        EXPECT_EQ(ReadTestFile(victim / "secret-加密-.txt"), victimBefore);
        EXPECT_EQ(ruvo::testing::ListEntries(victim),
                  (std::vector<std::string>{"doc.txt", "secret-加密-.txt"}));
        EXPECT_FALSE(Exists(at / "tree/u_解密_.txt"));
    }
}

// A sanitizer reserves terabytes of address space for its own bookkeeping, so a program built
// with one cannot even start under an address-space limit.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer) || __has_feature(thread_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

// Limits a user's shell sets with ulimit, on a batch of a large document between two small ones.
class ShellLimitTest : public CliTest {
protected:
    // The batch, encrypted with --delete under the call's limits, `large` the middle document.
    ToolRun RunBatch(ToolCall limits, const std::string& large) {
        for (const std::string& name : Names()) {
            fs::remove(folder / name);
        }
        WriteTestFile(folder / "小一.txt", "一");
        WriteTestFile(folder / "大.bin", large);
        WriteTestFile(folder / "小二.txt", "二");
        limits.args = {"encrypt", "--delete", "--password-stdin", "小一.txt", "大.bin", "小二.txt"};
        limits.stdinText = kPassword;
        limits.workingFolder = folder.path();
        return RunTool(std::move(limits));
    }

    // The least address space, within a few MiB, in which the tool handles the batch when its
    // middle document is small too: what the program and its libraries take, found rather than
    // guessed, as builds differ. Nothing when the tool cannot run even in a GiB.
    std::optional<long> LeastAddressSpace() {
        constexpr long kMiB = 1L << 20;
        long fails = 16 * kMiB;
        long passes = 1024 * kMiB;
        const auto handled = [this](long limit) {
            ToolCall call;
            call.addressSpaceLimit = limit;
            return RunBatch(call, "三").exitCode == 0;
        };
        if (!handled(passes)) {
            return std::nullopt;
        }
        while (passes - fails > 4 * kMiB) {
            const long middle = fails + (passes - fails) / 2;
            (handled(middle) ? passes : fails) = middle;
        }
        return passes;
    }

    // Runs the batch under the limits with a large document of the size given: it fails for
    // the reason given, in the class given where that is one, and stays as it was; the small
    // ones are handled (their copies decrypt to them) or fail likewise; nothing else is left.
    void ExpectStopped(const ToolCall& limits, std::size_t largeSize, Text reason,
                       std::optional<Text> failureClass, bool smallOnesHandled) {
        const std::string large(largeSize, 'L');
        const ToolRun run = RunBatch(limits, large);
        EXPECT_EQ(run.exitCode, 1) << run.err;
        const auto failure = [&](const std::string& document) {
            return document + ": " + Row(Text::EncryptFailed) + " " + Row(reason) +
                   (failureClass ? Bracketed(*failureClass) + "\n" : "");
        };
        EXPECT_NE(run.err.find(failure("大.bin")), std::string::npos) << run.err;
        EXPECT_EQ(ReadTestFile(folder / "大.bin"), large);
        if (!smallOnesHandled) {
            EXPECT_NE(run.err.find(failure("小一.txt")), std::string::npos) << run.err;
            EXPECT_NE(run.err.find(failure("小二.txt")), std::string::npos) << run.err;
            EXPECT_EQ(Names(), (std::vector<std::string>{"大.bin", "小一.txt", "小二.txt"}));
            return;
        }
        EXPECT_EQ(run.err, failure("大.bin"));
        EXPECT_EQ(Names(),
                  (std::vector<std::string>{"大.bin", "小一-加密-.txt", "小二-加密-.txt"}));
        EXPECT_EQ(Run({"decrypt", "--password-stdin", "小一-加密-.txt", "小二-加密-.txt"}).exitCode,
                  0);
        EXPECT_EQ(ReadTestFile(folder / "小一_解密_.txt"), "一");
        EXPECT_EQ(ReadTestFile(folder / "小二_解密_.txt"), "二");
    }
};

// Each limit stops only the documents it reaches, with a line that names it: memory is never
// "too large", descriptors never a bare "cannot write", and the file size limit never ends
// the run without a word. The run goes on with the other documents and fails at its end;
// nothing is half-written and no document is lost, although deletion was asked for.
TEST_F(ShellLimitTest, FileSizeAndDescriptorLimitsFailTheDocumentsTheyReachAndSaySo) {
    struct Case {
        const char* label;
        ToolCall limits;
        Text reason;
        std::optional<Text> failureClass;  // none: the read or the write, whichever met it first
        bool smallOnesHandled;
    };
    Case cases[] = {
        {"ulimit -f 64", {}, Text::TooLargeForPlace, Text::ClassCannotWrite, true},
        // The standard streams and three more: fewer than any document needs.
        {"ulimit -n 6", {}, Text::TooManyOpenFiles, std::nullopt, false},
    };
    cases[0].limits.fileSizeLimit = 64 * 1024;
    cases[1].limits.openFileLimit = 6;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A sanitizer's runtime needs descriptors of its own (the processor count, its reports):
        // under six it fails on its own account, whatever the tool does.
        if (kSanitized && c.limits.openFileLimit) {
            continue;
        }
        ExpectStopped(c.limits, std::size_t{1} << 20, c.reason, c.failureClass, c.smallOnesHandled);
    }
}

TEST_F(ShellLimitTest, MemoryLimitFailsTheLargeDocumentAndSaysSo) {
    if (kSanitized) {
        GTEST_SKIP() << "a sanitizer's reserved address space leaves the tool no start";
    }
    const std::optional<long> least = LeastAddressSpace();
    ASSERT_TRUE(least) << "the tool cannot handle three small documents in 1 GiB";
    ToolCall limits;
    limits.addressSpaceLimit = *least;
    // As large as a document that was called too large: its pieces need more than is left.
    ExpectStopped(limits, std::size_t{20} << 20, Text::OutOfMemory, Text::ClassOutOfMemory, true);
}

TEST_F(HostileInputTest, NamesThatLookLikeOptionsFollowDoubleDash) {
    WriteTestFile(folder / "-报表.txt", "x");
    const ToolRun refused = Run({"encrypt", "--password-stdin", "-报表.txt"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find(Row(Text::UnknownOption, {"-报"})), std::string::npos)
        << refused.err;
    EXPECT_EQ(Names(), std::vector<std::string>{"-报表.txt"});

    const ToolRun handled = Run({"encrypt", "--password-stdin", "--", "-报表.txt"});
    EXPECT_EQ(handled.exitCode, 0) << handled.err;
    EXPECT_TRUE(Exists(folder / "-报表-加密-.txt"));
}

}  // namespace
}  // namespace ruvo::cli
