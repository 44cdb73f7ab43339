// The strong format from the command line. Every key derivation takes about a second and 256 MiB,
// so each case derives as few times as it can: a refused password derives nothing, and one run
// derives once whatever number of documents it handles.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "ruvo/cipher/strong_format.h"
#include "ruvo/documents/document_flow.h"
#include "ruvo/documents/strong_keys.h"
#include "ruvo/password/password_store.h"
#include "ruvo/platform/encoding.h"
#include "ruvo/platform/secret_store.h"
#include "ruvo/testing/scoped_env.h"
#include "ruvo/testing/secret_store_session.h"

namespace ruvo::cli {
namespace {

// As a Chinese input method types it: the digits full-width.
constexpr const char* kStrongPassword = "季度密码１２３４";
// The same password with ASCII digits: the strong format keys both alike.
constexpr const char* kStrongPasswordAscii = "季度密码1234";

std::string Keyed(const std::string& utf8) {
    return platform::Utf8ToGb18030(utf8).value();
}

bool IsStrongCopy(const std::string& path) {
    const std::string bytes = ReadTestFile(path);
    const auto& magic = cipher::strong::kMagic;
    return bytes.size() >= magic.size() &&
           std::equal(magic.begin(), magic.end(), bytes.begin(),
                      [](std::uint8_t m, char b) { return m == static_cast<std::uint8_t>(b); });
}

// Chinese names, a password from a file that ends in CR LF, full-width digits: the copies are in
// the strong format and open with the ASCII spelling of the password, typed on standard input.
TEST_F(CliTest, StrongCopiesRoundTripUnderTheNormalisedPassword) {
    const std::string content = SampleContent();
    WriteTestFile(folder / "季度报表.docx", content);
    WriteTestFile(folder / "空白.txt", "");
    WriteTestFile(folder / "pw", std::string(kStrongPassword) + "\r\n");

    const ToolRun encrypted =
        Run({"encrypt", "--strong", "--password-file", "pw", "季度报表.docx", "空白.txt"}, "");
    ASSERT_EQ(encrypted.exitCode, 0) << encrypted.err;
    EXPECT_EQ(encrypted.out, Row(Text::StrongEncrypted) + " 季度报表-加密-.docx\n" +
                                 Row(Text::StrongEncrypted) + " 空白-加密-.txt\n");
    EXPECT_EQ(encrypted.err, "");
    EXPECT_TRUE(IsStrongCopy(folder / "季度报表-加密-.docx"));
    EXPECT_TRUE(IsStrongCopy(folder / "空白-加密-.txt"));

    const ToolRun decrypted =
        Run({"decrypt", "--password-stdin", "季度报表-加密-.docx", "空白-加密-.txt"},
            std::string(kStrongPasswordAscii) + "\n");
    ASSERT_EQ(decrypted.exitCode, 0) << decrypted.err;
    EXPECT_EQ(decrypted.out, Row(Text::Decrypted) + " 季度报表_解密_.docx\n" +
                                 Row(Text::Decrypted) + " 空白_解密_.txt\n");
    EXPECT_EQ(ReadTestFile(folder / "季度报表_解密_.docx"), content);
    EXPECT_EQ(ReadTestFile(folder / "空白_解密_.txt"), "");
}

// Verification reads each copy through and writes nothing; a good copy passes, and a damaged, a
// cut and a wrongly keyed one each fail with their own words, as a decryption's exit status.
TEST_F(CliTest, VerifyTellsGoodStrongCopiesFromDamagedOnesAndWritesNothing) {
    WriteTestFile(folder / "报表.bin", SampleContent());
    documents::StrongKeys keys;
    ASSERT_TRUE(
        documents::EncryptDocument(folder / "报表.bin", Keyed(kStrongPassword),
                                   {.format = documents::Format::Strong, .strongKeys = &keys})
            .ok());
    const std::string good = ReadTestFile(folder / "报表-加密-.bin");
    constexpr std::size_t kFirstChunk = cipher::strong::kPreambleSize;
    std::string damaged = good;
    damaged[kFirstChunk + 10] = static_cast<char>(damaged[kFirstChunk + 10] ^ 0x01);
    WriteTestFile(folder / "损坏-加密-.bin", damaged);
    WriteTestFile(folder / "截断-加密-.bin", good.substr(0, kFirstChunk + 5));
    const std::vector<std::string> before = Names();

    const ToolRun passed = Run({"verify", "--password-stdin", "报表-加密-.bin"}, kStrongPassword);
    EXPECT_EQ(passed.exitCode, 0) << passed.err;
    EXPECT_EQ(passed.out, Row(Text::Verified) + " 报表-加密-.bin\n");
    EXPECT_EQ(passed.err, "");

    const ToolRun mixed =
        Run({"verify", "--password-stdin", "报表-加密-.bin", "损坏-加密-.bin", "截断-加密-.bin"},
            kStrongPassword);
    EXPECT_EQ(mixed.exitCode, 1);
    EXPECT_EQ(mixed.out, Row(Text::Verified) + " 报表-加密-.bin\n");
    EXPECT_EQ(mixed.err, "损坏-加密-.bin: " + Row(Text::VerifyFailed) + " " +
                             Row(Text::DamagedAt, {std::to_string(kFirstChunk)}) +
                             Bracketed(Text::ClassDamaged) + "\n" +
                             "截断-加密-.bin: " + Row(Text::VerifyFailed) + " " +
                             Row(Text::Incomplete) + Bracketed(Text::ClassIncomplete) + "\n");

    const ToolRun wrong = Run({"verify", "--password-stdin", "报表-加密-.bin"}, "季度密码1235");
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_NE(wrong.err.find(Bracketed(Text::ClassWrongPassword)), std::string::npos) << wrong.err;
    EXPECT_EQ(wrong.out, "");

    EXPECT_EQ(Names(), before);
}

// Before anything is touched, a strong encryption refuses the default passwords, in any
// spelling that keys alike, and passwords that would not give the same key everywhere; each
// reason has its own line and a usage failure's exit status.
TEST_F(CliTest, StrongEncryptionRefusesUnfitPasswordsBeforeTouchingAnything) {
    const std::string builtIn(password::kBuiltInDefaultPassword);
    const std::string settingsDefault = "OurOfficeDefault2026";
    // Saved as the window saves it, so that the settings folder is the user's own; then with a
    // default of the user's.
    ASSERT_EQ(home.SavePassword(Keyed(builtIn)), platform::FileError::None);
    WriteTestFile(home.SettingsFile(), testing::SettingsText(Keyed(builtIn), settingsDefault));
    const std::vector<std::string> fromStdin = {"encrypt", "--strong", "--password-stdin", "a.txt"};
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string stdinText;
        Text refusal;
    };
    const Case cases[] = {
        {"built-in default", fromStdin, builtIn, Text::StrongDefaultPassword},
        {"built-in default, full-width", fromStdin,
         "ＱＷＥＲＴＹＵＩＯＰＡＳＤＦＧＨＪＫＬＺＸＣＶＢＮＭ５９２７３８４６１０＃",
         Text::StrongDefaultPassword},
        {"the settings' default", fromStdin, settingsDefault + "\n", Text::StrongDefaultPassword},
        {"saved, and the default",
         {"encrypt", "--strong", "--saved-password", "a.txt"},
         "",
         Text::StrongDefaultPassword},
        {"tab", fromStdin, "季度\t密码", Text::StrongPasswordControl},
        {"a second line end", fromStdin, "季度密码\n\n", Text::StrongPasswordControl},
        {"unassigned", fromStdin, "密码\xcd\xb8", Text::StrongPasswordUnassigned},
        {"replacement", fromStdin, "密码\xef\xbf\xbd", Text::StrongPasswordReplacement},
        {"empty", fromStdin, "\r\n", Text::EmptyPasswordRefused},
    };
    WriteTestFile(folder / "a.txt", "a");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ToolRun run = Run(c.args, c.stdinText);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, "ruvo-cli: " + Row(c.refusal) + "\n");
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(Names(), std::vector<std::string>{"a.txt"});
    }
    // The exchange format keeps the default password, as the window does.
    const ToolRun exchange = Run({"encrypt", "--password-stdin", "a.txt"}, builtIn);
    EXPECT_EQ(exchange.exitCode, 0) << exchange.err;
    EXPECT_FALSE(IsStrongCopy(folder / "a-加密-.txt"));
}

// With the window's strong encryption on, --saved-password takes the password the window keeps
// in the system's secret store, never the settings file's, and encrypts in the strong format;
// without a store, or with nothing in it, the tool says so and touches nothing. Run with and
// without a private secret store (see the CMake file).
TEST_F(CliTest, SavedPasswordFollowsTheWindowsStrongChoice) {
    ASSERT_EQ(home.SavePassword(Keyed("设置文件里的口令")), platform::FileError::None);
    ASSERT_EQ(password::SaveStrongChoice(home.SettingsFile(), true), platform::FileError::None);
    WriteTestFile(folder / "季度报表.docx", SampleContent());
    const std::vector<std::string> args = {"encrypt", "--saved-password", "季度报表.docx"};

    if (!testing::SecretStoreRuns()) {
        const testing::ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS",
                                     "unix:path=/nonexistent/ruvo-test-bus");
        const testing::ScopedEnv display("DISPLAY", nullptr);
        const ToolRun run = Run(args, "");
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, "ruvo-cli: " + Row(Text::KeptPasswordUnavailable) + "\n");
        EXPECT_EQ(Names(), std::vector<std::string>{"季度报表.docx"});
        return;
    }
    ASSERT_EQ(platform::ForgetSecret(), platform::SecretStatus::Kept);
    const ToolRun missing = Run(args, "");
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_EQ(missing.err, "ruvo-cli: " + Row(Text::KeptPasswordMissing) + "\n");
    EXPECT_EQ(Names(), std::vector<std::string>{"季度报表.docx"});

    ASSERT_EQ(password::KeepPassword(Keyed(kStrongPassword)), platform::SecretStatus::Kept);
    const ToolRun run = Run(args, "");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, Row(Text::StrongEncrypted) + " 季度报表-加密-.docx\n");
    ASSERT_TRUE(IsStrongCopy(folder / "季度报表-加密-.docx"));
    EXPECT_TRUE(
        documents::DecryptDocument(folder / "季度报表-加密-.docx", Keyed(kStrongPassword), {})
            .ok());
    EXPECT_EQ(ReadTestFile(folder / "季度报表_解密_.docx"), SampleContent());
    EXPECT_EQ(platform::ForgetSecret(), platform::SecretStatus::Kept);
}

}  // namespace
}  // namespace ruvo::cli
