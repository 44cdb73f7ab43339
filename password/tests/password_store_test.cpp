#include "ruvo/password/password_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <random>
#include <string>

#include "ruvo/password/scramble.h"
#include "ruvo/password/settings_names.h"
#include "ruvo/password/stored_password.h"
#include "ruvo/platform/ini_file.h"
#include "ruvo/testing/child_process.h"
#include "ruvo/testing/settings_home.h"
#include "ruvo/testing/temp_folder.h"

namespace ruvo::password {
namespace {

using platform::FileError;
using ruvo::testing::ReadTestFile;
using ruvo::testing::SettingsHome;
using ruvo::testing::TempFolder;
using ruvo::testing::WriteTestFile;

const std::string kSectionLine = "[" + std::string(kSettingsSection) + "]\n";

std::string StoredValue(const std::string& path) {
    return platform::ReadIniValue(path, kSettingsSection, kPasswordKey).value.value_or("<missing>");
}

struct RoundTripCase {
    const char* name;
    std::string password;
    bool plain;  // stored as the scrambled form itself
};

// The lossless cases: 0x80 + 0x80, 'a' + 0xA9 and 'a' + 0xAC add up to a scrambled zero
// byte, line feed and carriage return.
const RoundTripCase kRoundTripCases[] = {
    {"OneByte", "x", true},
    {"TwoBytes", "\xBC\xD3", true},
    {"ThreeBytes", "abc", true},
    {"Chinese", "\xBC\xD3\xC3\xDC", true},
    {"InnerBlank", "a b", true},
    {"ZeroByteScrambled", "A\x80\x80XYZ", false},
    {"LineFeedScrambled", "a\xA9\xA1z", false},
    {"CarriageReturnScrambled", "a\xAC\xA1z", false},
    {"LeadingBlank", " abc", false},
    {"TrailingBlank", "abc ", false},
    {"LeadingTab", "\tabc", false},
    {"StartsWithTheMarkerByte", "\xFFxy", false},
};

class PasswordRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(PasswordRoundTrip, ComesBackByteForByte) {
    const RoundTripCase& c = GetParam();
    TempFolder folder;
    const std::string path = folder / "RUVO.ini";
    ASSERT_EQ(SavePassword(path, c.password), FileError::None);

    const std::string stored = StoredValue(path);
    if (c.plain) {
        EXPECT_EQ(stored, ScramblePassword(c.password));
    } else {
        EXPECT_EQ(stored.substr(0, 1), "\xFF");
    }
    const SavedPassword loaded = LoadSavedPassword(path);
    EXPECT_TRUE(loaded.Restores());
    EXPECT_EQ(loaded.password, c.password);
}

INSTANTIATE_TEST_SUITE_P(Table, PasswordRoundTrip, ::testing::ValuesIn(kRoundTripCases),
                         [](const auto& p) { return std::string(p.param.name); });

// Random GB18030 text: ASCII, two-byte and four-byte characters mixed.
std::string RandomGb18030(std::mt19937& rng) {
    auto in = [&rng](int low, int high) {
        return static_cast<char>(std::uniform_int_distribution<int>(low, high)(rng));
    };
    std::string text;
    const int characters = std::uniform_int_distribution<int>(1, 20)(rng);
    for (int i = 0; i < characters; ++i) {
        switch (std::uniform_int_distribution<int>(0, 3)(rng)) {
            case 0:
            case 1:
                text += in(0x20, 0x7E);
                break;
            case 2:
                text += in(0x81, 0xFE);
                text += in(0x80, 0xFE);
                break;
            default:
                text += {in(0x81, 0x84), in(0x30, 0x39), in(0x81, 0xFE), in(0x30, 0x39)};
        }
    }
    return text;
}

TEST(StoredPassword, RandomGb18030PasswordsComeBack) {
    std::mt19937 rng(4);
    int lossless = 0;
    for (int round = 0; round < 3000; ++round) {
        const std::string password = RandomGb18030(rng);
        const std::string stored = EncodeStoredPassword(password);
        ASSERT_TRUE(platform::IniCarriesUnchanged(stored));
        ASSERT_EQ(DecodeStoredPassword(stored), password);
        if (stored != ScramblePassword(password)) {
            ASSERT_EQ(stored.front(), '\xFF');
            ++lossless;
        }
    }
    EXPECT_GT(lossless, 30);  // the mixes that need the lossless form do occur
}

TEST(StoredPassword, ShortenedLosslessValueReadsLikeAShortenedScrambledOne) {
    // The marker and three bytes: " ab" scrambled is ' ', 'a' + ' ', 'b' + 'a'; the last byte
    // left stays scrambled, as with a plain value cut short.
    const std::string stored = EncodeStoredPassword(" abcdef");
    EXPECT_EQ(DecodeStoredPassword(stored.substr(0, 7)), " a\xC3");
}

TEST(LoadSavedPassword, WithoutFileRestoresNothing) {
    TempFolder folder;
    const SavedPassword loaded = LoadSavedPassword(folder / "RUVO.ini");
    EXPECT_EQ(loaded.status, SavedPasswordStatus::Missing);
    EXPECT_FALSE(loaded.Restores());
}

// The test folder is open to every user; a settings file is only read from a private one.
void MakePrivate(const TempFolder& folder) {
    ASSERT_EQ(::chmod(folder.path().c_str(), 0700), 0);
}

TEST(LoadSavedPassword, MissingKeyRestoresTheEmptyPassword) {
    TempFolder folder;
    MakePrivate(folder);
    WriteTestFile(folder / "RUVO.ini", kSectionLine + "other=1\n");
    const SavedPassword loaded = LoadSavedPassword(folder / "RUVO.ini");
    EXPECT_EQ(loaded.status, SavedPasswordStatus::NoValue);
    EXPECT_TRUE(loaded.Restores());
    EXPECT_EQ(loaded.password, "");
}

TEST(LoadSavedPassword, OverlongHandEditedValueIsCutThenUnscrambled) {
    TempFolder folder;
    MakePrivate(folder);
    // 'x' then 0xF0 ('x' + 'x') up to the last byte: only the first 10 239 bytes are read,
    // and the last of those stays scrambled.
    const std::string value = ScramblePassword(std::string(20000, 'x'));
    WriteTestFile(folder / "RUVO.ini",
                  kSectionLine + std::string(kPasswordKey) + "=" + value + "\n");
    EXPECT_EQ(LoadSavedPassword(folder / "RUVO.ini").password,
              std::string(platform::kIniValueReadLimit - 1, 'x') + "\xF0");
}

TEST(SavePassword, EmptyPasswordSavesTheDefault) {
    TempFolder folder;
    const std::string path = folder / "RUVO.ini";
    ASSERT_EQ(SavePassword(path, ""), FileError::None);
    EXPECT_EQ(StoredValue(path), ScramblePassword(kBuiltInDefaultPassword));

    // The default named in the file takes the built-in one's place, and stays in the file.
    WriteTestFile(path, kSectionLine + std::string(kDefaultPasswordKey) + "=mine\n");
    ASSERT_EQ(SavePassword(path, ""), FileError::None);
    EXPECT_EQ(StoredValue(path), ScramblePassword("mine"));
    EXPECT_EQ(DefaultPassword(path), "mine");
}

mode_t ModeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST(SavePassword, UsersOwnFileIsPrivate) {
    const SettingsHome home;
    const mode_t old = ::umask(0);
    const std::string saved = "\xBC\xD3\xC3\xDC secret";
    const FileError error = SavePassword(saved);
    ::umask(old);

    ASSERT_EQ(error, FileError::None);
    EXPECT_EQ(ModeOf(home.SettingsFolder()), 0700u);
    EXPECT_EQ(ModeOf(home.SettingsFile()), 0600u);
    EXPECT_EQ(LoadSavedPassword().password, saved);
}

TEST(SavePassword, FailedWriteLeavesTheOldFile) {
    TempFolder folder;
    const std::string path = folder / "RUVO.ini";
    ASSERT_EQ(SavePassword(path, "old password"), FileError::None);
    const std::string before = ReadTestFile(path);

    // The new file would be larger than the child may write.
    const auto failed = ruvo::testing::RunWithFileSizeLimit(64, [&path] {
        return SavePassword(path, std::string(200, 'n')) != FileError::None ? 0 : 1;
    });
    ASSERT_EQ(failed, 0);
    EXPECT_EQ(ReadTestFile(path), before);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"RUVO.ini"});
    EXPECT_EQ(LoadSavedPassword(path).password, "old password");
}

}  // namespace
}  // namespace ruvo::password
