/*
 * Tests reading and writing one INI value under a non-ASCII section and key, in a scratch folder.
 * A table pairs byte strings with whether IniCarriesUnchanged accepts them, and each row checks
 * that WriteIniValue agrees: an accepted value is stored, and a refused one leaves the stored
 * value as it was. A seeded random run checks that each accepted string reads back exactly.
 * Further tests cover keeping other entries and comments, a missing file, section or key, the read
 * limit, the new file's mode, and a folder standing at the file's path.
 */
#include "ruvo/platform/ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <random>
#include <string>

#include "ruvo/testing/temp_folder.h"

namespace ruvo::platform {
namespace {

using ruvo::testing::ReadTestFile;
using ruvo::testing::TempFolder;
using ruvo::testing::WriteTestFile;

// "加密数据" and "加密" in GB18030.
const std::string kSection = "\xBC\xD3\xC3\xDC\xCA\xFD\xBE\xDD";
const std::string kKey = "\xBC\xD3\xC3\xDC";

struct ValueCase {
    const char* name;
    std::string value;
    // Whether the value is expected to be accepted and read back unchanged. When false, the write
    // must be refused with valueRefused set, and the earlier value must stay.
    bool carried;
};

// The refused rows hold a zero byte, a line break, or a blank or tab at either end. The zero-byte
// row is built with an explicit length of 3 because the literal alone would end at the zero.
const ValueCase kValueCases[] = {
    {"Empty", "", true},
    {"HighBytes", "\x80\xFF\xBC\xD3\x01\x7F", true},
    {"InnerBlanks", "a b\tc", true},
    {"IniSyntax", "[x]=;#\"q\"<<<END", true},
    {"ZeroByte", std::string("a\0b", 3), false},
    {"LineFeed", "a\nb", false},
    {"CarriageReturn", "a\rb", false},
    {"LeadingBlank", " ab", false},
    {"TrailingBlank", "ab ", false},
    {"LeadingTab", "\tab", false},
    {"TrailingTab", "ab\t", false},
};

class IniValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(IniValueTest, CarriedValuesComeBackAndOthersAreRefused) {
    const ValueCase& c = GetParam();
    TempFolder folder;
    const std::string path = folder / "RUVO.ini";
    WriteTestFile(path, "[" + kSection + "]\n" + kKey + "=old\n");

    EXPECT_EQ(IniCarriesUnchanged(c.value), c.carried);
    const IniWriteResult written = WriteIniValue(path, kSection, kKey, c.value);
    EXPECT_EQ(written.ok(), c.carried);
    EXPECT_EQ(written.valueRefused, !c.carried);
    // After a refused write the read must still find "old", the value the file was seeded with.
    EXPECT_EQ(ReadIniValue(path, kSection, kKey).value, c.carried ? c.value : "old");
}

INSTANTIATE_TEST_SUITE_P(Table, IniValueTest, ::testing::ValuesIn(kValueCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(IniFile, EveryCarriedByteStringComesBack) {
    TempFolder folder;
    const std::string path = folder / "RUVO.ini";
    // Seed 7, so every run draws the same 100 strings. Lengths cycle from 1 to 40 (1 + round %
    // 40).
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> byte(0, 255);
    int carried = 0;
    for (int round = 0; round < 100; ++round) {
        std::string value(1 + round % 40, '\0');
        for (char& b : value) {
            b = static_cast<char>(byte(rng));
        }
        // Strings the writer would refuse are skipped, so only accepted ones are written and
        // compared.
        if (!IniCarriesUnchanged(value)) {
            continue;
        }
        ++carried;
        ASSERT_TRUE(WriteIniValue(path, kSection, kKey, value).ok());
        ASSERT_EQ(ReadIniValue(path, kSection, kKey).value, value);
    }
    // Without this floor the filter could pass almost nothing and the loop would test nothing, so
    // more than 30 of the 100 strings must be carried.
    EXPECT_GT(carried, 30);
}

TEST(IniFile, RewritingKeepsEveryOtherEntry) {
    TempFolder folder;
    const std::string path = folder / "RUVO.ini";
    // A comment line, an entry in another section and a second key in the same section must all
    // survive the rewrite of one key.
    WriteTestFile(path, "; kept\n[other]\nname=1\n[" + kSection + "]\nmore=2\n" + kKey + "=old\n");

    ASSERT_TRUE(WriteIniValue(path, kSection, kKey, "new").ok());
    EXPECT_EQ(ReadIniValue(path, kSection, kKey).value, "new");
    EXPECT_EQ(ReadIniValue(path, "other", "name").value, "1");
    EXPECT_EQ(ReadIniValue(path, kSection, "more").value, "2");
    EXPECT_NE(ReadTestFile(path).find("; kept"), std::string::npos);
}

TEST(IniFile, ReadsMissingFileSectionKeyAndOverlongValue) {
    TempFolder folder;
    const std::string path = folder / "RUVO.ini";
    EXPECT_EQ(ReadIniValue(path, kSection, kKey).error, FileError::NotFound);

    // The key's value is 20000 bytes long, with no line break after it.
    WriteTestFile(path, "[" + kSection + "]\nother=1\n" + kKey + "=" + std::string(20000, 'v'));
    // A missing section is not an error: the error is None and there is no value.
    EXPECT_EQ(ReadIniValue(path, "missing", kKey).error, FileError::None);
    EXPECT_FALSE(ReadIniValue(path, "missing", kKey).value.has_value());
    EXPECT_FALSE(ReadIniValue(path, kSection, "missing").value.has_value());
    // Only the first kIniValueReadLimit bytes of the long value come back.
    EXPECT_EQ(ReadIniValue(path, kSection, kKey).value, std::string(kIniValueReadLimit, 'v'));
}

TEST(IniFile, NewFileIsPrivateWhateverTheUmask) {
    TempFolder folder;
    const std::string path = folder / "RUVO.ini";
    WriteTestFile(path, "x=1\n");
    ::chmod(path.c_str(), 0644);

    // With umask 0 and an existing file of mode 0644, the expected 0600 can only come from the
    // writer itself, not from the umask or the old file's mode.
    const mode_t old = ::umask(0);
    const IniWriteResult written = WriteIniValue(path, kSection, kKey, "v");
    ::umask(old);
    ASSERT_TRUE(written.ok());
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST(IniFile, DoesNotReplaceWhatItCannotRead) {
    TempFolder folder;
    const std::string path = folder / "RUVO.ini";
    // A folder sits where the file should be. The write must fail with IsFolder and leave the
    // folder in place.
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
    EXPECT_EQ(WriteIniValue(path, kSection, kKey, "v").fileError, FileError::IsFolder);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
}

}  // namespace
}  // namespace ruvo::platform
