/*
 * Runs the built ruvo-cli as a child process in a temporary folder and checks its exit status, its
 * lines and the files it leaves. Each test goes through the fixture's Run, which feeds kPassword
 * on standard input unless given other text and sets a Chinese UTF-8 locale, so Row gives the
 * expected words. Encrypting a.txt yields a-加密-.txt and decrypting that yields a_解密_.txt. A copy
 * whose name is taken fails, so loops remove or overwrite earlier copies. Status 0 means every
 * document succeeded, 1 that some document failed, and 2 a usage or password error.
 */
#include <gtest/gtest.h>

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

    // The path is given whole, so the line names the copy by the same whole path; the decrypt
    // below gives a bare name and gets a bare name back.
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
    // Standard input is tried bare, with \n and after a byte-order mark; the file bare, with \n,
    // with \r\n through the attached --password-file=pw spelling, and with both mark and \r\n.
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
    // Encrypted once with kPassword, the fixture's default standard input; each source then only
    // decrypts.
    ASSERT_EQ(Run({"encrypt", "--password-stdin", "a.txt"}).exitCode, 0);
    for (const Source& source : sources) {
        SCOPED_TRACE(source.options.front() + " " + source.fileContent + source.stdinText);
        // The previous round's copy goes first, else this decrypt would fail on a taken copy name.
        std::filesystem::remove(testing::NativePath(folder / "a_解密_.txt"));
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
    // The box counts UTF-16 code units, not bytes: limit copies of '口' pass although they take
    // three times as many UTF-8 bytes, while each emoji counts twice.
    const std::size_t limit = password::kPasswordBoxLimit;
    const auto repeated = [](const std::string& piece, std::size_t times) {
        std::string text;
        for (std::size_t i = 0; i < times; ++i) {
            text += piece;
        }
        return text;
    };
    // The last case shows the count is taken after the byte-order mark and line end are dropped.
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
        // --overwrite lets each case replace the previous case's copy, since a.txt and its copy
        // stay from one case to the next.
        const ToolRun run =
            Run({"encrypt", "--overwrite", "--password-stdin", "a.txt"}, c.password);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // The warning is the only standard-error line, and only for passwords past the limit; the
        // encrypt still succeeds.
        EXPECT_EQ(run.err, c.warned ? kWarning : "");
        const ToolRun check =
            Run({"decrypt", "--overwrite", "--password-stdin", "a-加密-.txt"}, c.password);
        EXPECT_EQ(check.exitCode, 0) << check.err;
        EXPECT_EQ(ReadTestFile(folder / "a_解密_.txt"), SampleContent());
    }
}

// The tool and the window run the same flow: each reads the other's copies.
TEST_F(CliTest, CopiesAreInterchangeableWithTheWindowsFlow) {
    const std::string content = SampleContent();
    WriteTestFile(folder / "tool.bin", content);
    WriteTestFile(folder / "window.bin", content);
    // The tool keys with the typed UTF-8 password converted to GB18030, so the library calls are
    // given those bytes directly.
    const std::string keyed = platform::Utf8ToGb18030(kPassword).value();

    ASSERT_EQ(Run({"encrypt", "--password-stdin", "tool.bin"}).exitCode, 0);
    // The library reads the tool's copy here, and below the tool reads the library's, with default
    // options.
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

// A password source's bytes key the cipher as they are, a carriage return and a Ctrl+Z inside
// the password included: only a byte-order mark and one line end at its end are dropped.
TEST_F(CliTest, PasswordSourcesKeyTheirBytesAsTheyAre) {
    // Only the \r\n written after the password in the file, or the \n after it on standard input,
    // is to be dropped; the inner \r\n and Ctrl+Z stay.
    const std::string password = std::string(kPassword) + "\r\n中\x1a间";
    const std::string keyed = platform::Utf8ToGb18030(password).value();
    WriteTestFile(folder / "pw", password + "\r\n");
    for (const std::vector<std::string>& source :
         {std::vector<std::string>{"--password-file", "pw"},
          std::vector<std::string>{"--password-stdin"}}) {
        SCOPED_TRACE(source.front());
        WriteTestFile(folder / "a.txt", SampleContent());
        std::vector<std::string> args = {"encrypt", "--delete"};
        args.insert(args.end(), source.begin(), source.end());
        args.push_back("a.txt");
        // Both runs are fed the password plus \n on standard input; with --password-file the key
        // must come from pw.
        ASSERT_EQ(Run(args, password + "\n").exitCode, 0);
        // --delete removed a.txt, which each round writes again; the library's decrypt is also
        // asked to delete its original.
        EXPECT_TRUE(
            documents::DecryptDocument(folder / "a-加密-.txt", keyed, {.deleteOriginal = true})
                .ok());
        EXPECT_EQ(ReadTestFile(folder / "a_解密_.txt"), SampleContent());
        // Removed so the next round's library decrypt does not meet a taken copy name.
        std::filesystem::remove(testing::NativePath(folder / "a_解密_.txt"));
    }
}

TEST_F(CliTest, RefusedNamesTouchNoFile) {
    struct Case {
        const char* command;
        const char* name;
        Text message;
        Text failureClass;
    };
    // Encryption refuses a name already marked as encrypted, decryption a name without the marker;
    // a name starting with the marker, rather than carrying it before the extension, counts as
    // unmarked.
    const Case cases[] = {
        {"encrypt", "a-加密-.txt", Text::AlreadyEncrypted, Text::ClassAlreadyEncrypted},
        {"decrypt", "plain.txt", Text::NotEncrypted, Text::ClassNotEncrypted},
        {"decrypt", "-加密-x.txt", Text::NotEncrypted, Text::ClassNotEncrypted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteTestFile(folder / c.name, "content");
        const std::vector<std::string> before = Names();
        // -- ends the options, so a name beginning with '-' is read as a path.
        ToolRun run = Run({c.command, "--password-stdin", "--", c.name});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err,
                  std::string(c.name) + ": " + Row(c.message) + Bracketed(c.failureClass) + "\n");
        EXPECT_EQ(run.out, "");
        // Refusal comes before any file is written: the folder's entries are unchanged.
        EXPECT_EQ(Names(), before);
    }
}

// A wrong password and a document that cannot be read fail differently, and neither leaves
// a copy or loses the document, even when deletion was asked for.
TEST_F(CliTest, WrongPasswordAndUnreadableDocumentAreToldApart) {
    WriteTestFile(folder / "a.txt", SampleContent());
    // --delete removes a.txt, so the encrypted copy is the only place the content lives.
    ASSERT_EQ(Run({"encrypt", "--password-stdin", "--delete", "a.txt"}).exitCode, 0);
    ASSERT_FALSE(Exists(folder / "a.txt"));

    // Even with --delete, a failed decrypt must leave the encrypted document in place.
    ToolRun wrong = Run({"decrypt", "--password-stdin", "--delete", "a-加密-.txt"}, "wrong");
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_NE(wrong.err.find(std::string("a-加密-.txt: ") + Row(Text::DecryptFailed)),
              std::string::npos)
        << wrong.err;
    EXPECT_NE(wrong.err.find(Row(Text::ClassWrongPassword)), std::string::npos) << wrong.err;

    // A missing document gets the cannot-read class and never the wrong-password one.
    ToolRun missing = Run({"decrypt", "--password-stdin", "gone-加密-.txt"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find(Row(Text::DecryptFailed)), std::string::npos) << missing.err;
    EXPECT_NE(missing.err.find(Row(Text::ClassCannotRead)), std::string::npos) << missing.err;
    EXPECT_EQ(missing.err.find(Row(Text::ClassWrongPassword)), std::string::npos) << missing.err;

    EXPECT_EQ(Names(), std::vector<std::string>{"a-加密-.txt"});
}

// A path's length is counted as the system counts it, in UTF-16 units on Windows: a Chinese
// tree of 130 characters is walked although its UTF-8 bytes are far more than 260.
TEST_F(CliTest, RecursiveWalkCountsAPathsLengthAsTheSystemDoes) {
    std::string first;
    std::string second;
    // Sixty characters per folder: first/second/报表.txt is 128 characters, while the two folder
    // names alone take 360 UTF-8 bytes.
    for (int i = 0; i < 60; ++i) {
        first += "季";
        second += "度";
    }
    const std::string inner = first + "/" + second;
    std::filesystem::create_directories(testing::NativePath(folder / inner));
    WriteTestFile(folder / (inner + "/报表.txt"), "report");
    // Only the top folder is named; -r must reach the document two levels down.
    const ToolRun run = Run({"encrypt", "-r", "--password-stdin", first});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find(Row(Text::Encrypted)), std::string::npos) << run.out;
    EXPECT_EQ(ReadTestFile(folder / (inner + "/报表.txt")), "report");
    EXPECT_TRUE(Exists(folder / (inner + "/报表-加密-.txt")));
}

TEST_F(CliTest, OneFailingDocumentDoesNotStopTheOthers) {
    WriteTestFile(folder / "a.txt", "first");
    WriteTestFile(folder / "c.txt", "third");
    ToolRun run = Run({"encrypt", "--password-stdin", "a.txt", "missing.txt", "c.txt"});
    // One failed document makes the status 1, not 2: it is not a usage error.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out,
              Row(Text::Encrypted) + " a-加密-.txt\n" + Row(Text::Encrypted) + " c-加密-.txt\n");
    EXPECT_NE(run.err.find(std::string("missing.txt: ") + Row(Text::EncryptFailed)),
              std::string::npos)
        << run.err;
    EXPECT_EQ(Names(), (std::vector<std::string>{"a-加密-.txt", "a.txt", "c-加密-.txt", "c.txt"}));

    // -q silences the success lines; with no failure both streams stay empty.
    ToolRun quiet = Run({"decrypt", "-q", "--password-stdin", "a-加密-.txt", "c-加密-.txt"});
    EXPECT_EQ(quiet.exitCode, 0) << quiet.err;
    EXPECT_EQ(quiet.out + quiet.err, "");
    EXPECT_EQ(ReadTestFile(folder / "c_解密_.txt"), "third");
}

// Several documents are handled at once, yet every line comes in the order of the paths
// and a document given twice finds its copy in place the second time, as one after the other.
TEST_F(CliTest, LinesFollowThePathsWhileSeveralDocumentsAreHandledAtOnce) {
    std::filesystem::create_directory(testing::NativePath(folder / "sub"));
    // d00.txt leads, then a folder given without -r, then d01 to d19, then d00.txt again and a
    // missing name.
    std::vector<std::string> args = {"encrypt", "--password-stdin", "d00.txt", "sub"};
    std::vector<std::string> names;
    std::string expectedOut;
    for (int i = 0; i < 20; ++i) {
        // Zero-padded stems, d00 to d19, so the expected lines follow i.
        const std::string stem = (i < 10 ? "d0" : "d") + std::to_string(i);
        WriteTestFile(folder / (stem + ".txt"), SampleContent() + stem);
        names.push_back(stem + ".txt");
        // Only the first d00.txt succeeds, so the twenty success lines are exactly d00 to d19 in
        // order.
        expectedOut += Row(Text::Encrypted) + " " + stem + "-加密-.txt\n";
    }
    args.insert(args.end(), names.begin() + 1, names.end());
    args.insert(args.end(), {"d00.txt", "missing.txt"});

    ToolRun run = Run(args);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, expectedOut);
    const std::size_t folderLine =
        run.err.find("sub: " + Row(Text::FolderNotRecursive) + Bracketed(Text::ClassFolder) + "\n");
    // The first d00.txt went to standard output, so this finds the second one's failure.
    const std::size_t againLine = run.err.find("d00.txt: ");
    const std::size_t missingLine = run.err.find("missing.txt: ");
    // A line not found gives npos, which these ordering checks and the one for missingLine below
    // catch.
    EXPECT_LT(folderLine, againLine) << run.err;
    EXPECT_LT(againLine, missingLine) << run.err;
    // The second d00.txt fails because the first already made its copy.
    EXPECT_NE(run.err.find(Bracketed(Text::ClassCopyNameTaken)), std::string::npos) << run.err;
    EXPECT_NE(missingLine, std::string::npos) << run.err;
}

TEST_F(CliTest, DeleteRemovesEachOriginalAfterItsCopy) {
    WriteTestFile(folder / "a.txt", SampleContent());
    ToolRun run = Run({"encrypt", "--delete", "--password-stdin", "a.txt"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The deletion is reported on the copy's own line, after a semicolon.
    EXPECT_EQ(run.out, Row(Text::Encrypted) + " a-加密-.txt; " + Row(Text::OriginalDeleted) + "\n");
    EXPECT_EQ(Names(), std::vector<std::string>{"a-加密-.txt"});
}

TEST_F(CliTest, UsageErrorsExitWithTwo) {
    WriteTestFile(folder / "a.txt", "a");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Each case must stop before any document is touched, with status 2; empty standard input
    // makes --password-stdin yield an empty password, and plain encrypt has no terminal to ask.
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
        {{"decrypt", "--strong", "a.txt"}, Row(Text::OptionNotForCommand, {"--strong", "decrypt"})},
        {{"verify", "--strong", "a.txt"}, Row(Text::OptionNotForCommand, {"--strong", "verify"})},
        {{"verify", "--delete", "a.txt"}, Row(Text::OptionNotForCommand, {"--delete", "verify"})},
        {{"verify", "--overwrite", "a.txt"},
         Row(Text::OptionNotForCommand, {"--overwrite", "verify"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Every case gets empty standard input; the fresh settings home holds no saved password.
        ToolRun run = Run(c.args, "");
        EXPECT_EQ(run.exitCode, 2);
        // Searched rather than compared whole, since some errors add a help-hint line, as
        // NoDocumentGiven does.
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(Names(), std::vector<std::string>{"a.txt"});
    }
}

TEST_F(CliTest, NoPasswordIsEverTakenFromTheCommandLine) {
    WriteTestFile(folder / "a.txt", "a");
    // Long, short, attached and abbreviated spellings are all refused, even alongside
    // --password-stdin.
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
    // Saved as GB18030 bytes, the form the window keys with, into the settings home the tool
    // reads.
    ASSERT_EQ(home.SavePassword(platform::Utf8ToGb18030(kPassword).value()),
              platform::FileError::None);
    WriteTestFile(folder / "a.txt", SampleContent());

    // Empty standard input: the key can only come from the settings file.
    ToolRun encrypted = Run({"encrypt", "--saved-password", "a.txt"}, "");
    EXPECT_EQ(encrypted.exitCode, 0) << encrypted.err;
    // Decrypting with kPassword given in UTF-8 shows both sources reach the same key.
    ToolRun decrypted = Run({"decrypt", "--password-stdin", "a-加密-.txt"});
    EXPECT_EQ(decrypted.exitCode, 0) << decrypted.err;
    EXPECT_EQ(ReadTestFile(folder / "a_解密_.txt"), SampleContent());
}

// The lines speak the language the locale asks for, the tool's own messages too; the bracketed
// classes stay English in every one.
TEST_F(CliTest, LinesSpeakTheLocalesLanguage) {
    // No locale of its own leaves RunTool's Chinese defaults; an English LANG turns the lines
    // English.
    ExpectLanguage({}, false);
    ExpectLanguage({{"LANG", "zh_CN.UTF-8"}}, false);
    ExpectLanguage({{"LANG", "en_US.UTF-8"}}, true);
}

TEST_F(CliTest, HelpAndVersion) {
    ToolRun help = Run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option :
         {"--recursive", "--strong", "--delete", "--overwrite", "--quiet", "--password-file",
          "--password-stdin", "--saved-password", "--help", "--version", "ruvo-cli verify"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }
    ToolRun version = Run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // rfind from position 0 checks only that the output starts with "ruvo-cli ".
    EXPECT_EQ(version.out.rfind("ruvo-cli ", 0), 0u) << version.out;
}

}  // namespace
}  // namespace ruvo::cli
