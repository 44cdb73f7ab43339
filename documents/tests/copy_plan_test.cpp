/*
 * Tests the copy names planned for a dropped path, for encryption and decryption, under Windows
 * and POSIX path rules. The table pairs each dropped path with the copy path expected, or with an
 * empty one and the refusal. Two further tests check the base name and extension the plan also
 * returns: one for text holding several CRLF-separated paths, and one for a refused drop.
 */
#include "ruvo/documents/copy_plan.h"

#include <gtest/gtest.h>

#include <string_view>

namespace ruvo::documents {
namespace {

using platform::PathStyle;

// Picks which planner a table row is run through.
enum class Area { Encryption, Decryption };

struct PlanCase {
    PathStyle style;
    Area area;
    std::string_view dropped;
    std::string_view copy;  // empty when refused
    NameRefusal refusal;
};

// GBK: 资料 D7CA C1CF, 报表 B1A8 B1ED, -加密- 2D BCD3 C3DC 2D, _解密_ 5F BDE2 C3DC 5F.
#define DIR_GBK "D:\\\xD7\xCA\xC1\xCF\\"
#define REPORT_GBK "\xB1\xA8\xB1\xED"
#define ENC_GBK "\x2D\xBC\xD3\xC3\xDC\x2D"
#define DEC_GBK "\x5F\xBD\xE2\xC3\xDC\x5F"
#define PASSWORD "QWERTYUIOPASDFGHJKLZXCVBNM5927384610#"

constexpr NameRefusal kNone = NameRefusal::None;
constexpr NameRefusal kAlready = NameRefusal::AlreadyEncrypted;
constexpr NameRefusal kNot = NameRefusal::NotEncrypted;

constexpr PlanCase kPlanCases[] = {
    // The encrypted copy's name holds no password.
    {PathStyle::Windows, Area::Encryption, DIR_GBK REPORT_GBK ".xlsx",
     DIR_GBK REPORT_GBK ENC_GBK ".xlsx", kNone},
    {PathStyle::Windows, Area::Encryption, DIR_GBK "README", DIR_GBK "README" ENC_GBK, kNone},
    {PathStyle::Windows, Area::Encryption, DIR_GBK REPORT_GBK ENC_GBK PASSWORD ".xlsx", "",
     kAlready},
    {PathStyle::Windows, Area::Encryption, DIR_GBK ENC_GBK REPORT_GBK ".xlsx",
     DIR_GBK ENC_GBK REPORT_GBK ENC_GBK ".xlsx", kNone},
    {PathStyle::Windows, Area::Encryption, DIR_GBK "a" ENC_GBK "b" ENC_GBK ".txt", "", kAlready},
    // The copy above decrypts, so encrypting it again is refused.
    {PathStyle::Windows, Area::Encryption, DIR_GBK ENC_GBK REPORT_GBK ENC_GBK ".xlsx", "",
     kAlready},
    {PathStyle::Windows, Area::Encryption, DIR_GBK ".profile", DIR_GBK ENC_GBK ".profile", kNone},
    // Copies named the old way, with the password after the marker, still decrypt.
    {PathStyle::Windows, Area::Decryption, DIR_GBK REPORT_GBK ENC_GBK PASSWORD ".xlsx",
     DIR_GBK REPORT_GBK DEC_GBK ".xlsx", kNone},
    {PathStyle::Windows, Area::Decryption, DIR_GBK REPORT_GBK ENC_GBK ".xlsx",
     DIR_GBK REPORT_GBK DEC_GBK ".xlsx", kNone},
    {PathStyle::Windows, Area::Decryption, DIR_GBK REPORT_GBK ".xlsx", "", kNot},
    {PathStyle::Windows, Area::Decryption, DIR_GBK ENC_GBK REPORT_GBK ".xlsx", "", kNot},
    // A marker at the very start is passed over for the next one.
    {PathStyle::Windows, Area::Decryption, DIR_GBK ENC_GBK REPORT_GBK ENC_GBK ".xlsx",
     DIR_GBK ENC_GBK REPORT_GBK DEC_GBK ".xlsx", kNone},
    {PathStyle::Windows, Area::Decryption, DIR_GBK ENC_GBK ENC_GBK ".txt",
     DIR_GBK ENC_GBK DEC_GBK ".txt", kNone},
    {PathStyle::Windows, Area::Decryption, DIR_GBK "a" ENC_GBK "b" ENC_GBK ".txt",
     DIR_GBK "a" DEC_GBK ".txt", kNone},
    {PathStyle::Windows, Area::Decryption, "D:\\", "", kNot},
    {PathStyle::Windows, Area::Encryption, "D:\\", "D:\\" ENC_GBK, kNone},

    {PathStyle::Posix, Area::Encryption, "/资料/报表.xlsx", "/资料/报表-加密-.xlsx", kNone},
    {PathStyle::Posix, Area::Encryption, "/资料/README", "/资料/README-加密-", kNone},
    {PathStyle::Posix, Area::Encryption, "/资料/报表-加密-" PASSWORD ".xlsx", "", kAlready},
    {PathStyle::Posix, Area::Encryption, "/资料/-加密-报表.xlsx", "/资料/-加密-报表-加密-.xlsx",
     kNone},
    {PathStyle::Posix, Area::Encryption, "/资料/a-加密-b-加密-.txt", "", kAlready},
    {PathStyle::Posix, Area::Encryption, "/资料/-加密-.txt", "/资料/-加密--加密-.txt", kNone},
    {PathStyle::Posix, Area::Encryption, "/资料/-加密--加密-.txt", "", kAlready},
    {PathStyle::Posix, Area::Encryption, "/资料/-加密-报表-加密-.xlsx", "", kAlready},
    // A hidden file keeps its whole name before the marker, so its copy decrypts again.
    {PathStyle::Posix, Area::Encryption, "/资料/.env", "/资料/.env-加密-", kNone},
    {PathStyle::Posix, Area::Decryption, "/资料/.env-加密-", "/资料/.env_解密_", kNone},
    {PathStyle::Posix, Area::Decryption, "/资料/报表-加密-" PASSWORD ".xlsx",
     "/资料/报表_解密_.xlsx", kNone},
    {PathStyle::Posix, Area::Decryption, "/资料/报表-加密-.xlsx", "/资料/报表_解密_.xlsx", kNone},
    {PathStyle::Posix, Area::Decryption, "/资料/报表.xlsx", "", kNot},
    {PathStyle::Posix, Area::Decryption, "/资料/-加密-报表.xlsx", "", kNot},
    {PathStyle::Posix, Area::Decryption, "/资料/-加密-.txt", "", kNot},
    {PathStyle::Posix, Area::Decryption, "/资料/-加密-报表-加密-.xlsx",
     "/资料/-加密-报表_解密_.xlsx", kNone},
    {PathStyle::Posix, Area::Decryption, "/资料/-加密--加密-.txt", "/资料/-加密-_解密_.txt", kNone},
    {PathStyle::Posix, Area::Decryption, "/资料/-加密-加密-.txt", "/资料/-加密_解密_.txt", kNone},
    {PathStyle::Posix, Area::Decryption, "/资料/a-加密-b-加密-.txt", "/资料/a_解密_.txt", kNone},
};

// In the decryption rows the name is kept up to the first marker found after its first character,
// and everything from there to the extension becomes the decrypted marker, so a-加密-b-加密-.txt gives
// a_解密_.txt. The search may overlap a leading marker: in -加密-加密-.txt the match starts on the first
// marker's closing dash, leaving -加密_解密_.txt. A name whose only marker is at its start is refused
// as not encrypted.
TEST(CopyPlanTest, NamesCopiesOrRefuses) {
    for (const PlanCase& c : kPlanCases) {
        SCOPED_TRACE(testing::Message() << "dropped " << c.dropped);
        const CopyPlan plan = c.area == Area::Encryption ? PlanEncryptedCopy(c.dropped, c.style)
                                                         : PlanDecryptedCopy(c.dropped, c.style);
        // A refused drop is expected to come with an empty copy path.
        EXPECT_EQ(plan.copyPath, c.copy);
        EXPECT_EQ(plan.refusal, c.refusal);
    }
}

TEST(CopyPlanTest, BoxesShowTheLastOfSeveralPaths) {
    // Several paths joined by CRLF: the name fields come from the last one, and its trailing CRLF
    // stays with the extension.
    const std::string_view several = "/d/a.txt\r\n/d/b.txt\r\n";
    const CopyPlan plan = PlanEncryptedCopy(several, PathStyle::Posix);
    EXPECT_EQ(plan.baseName, "b");
    EXPECT_EQ(plan.extension, ".txt\r\n");

    // The refusal follows the last path as well.
    const CopyPlan refused = PlanEncryptedCopy("/d/a.txt\r\n/d/b-加密-x.txt\r\n", PathStyle::Posix);
    EXPECT_EQ(refused.baseName, "b-加密-x");
    EXPECT_EQ(refused.refusal, NameRefusal::AlreadyEncrypted);

    // Without a dot in the last name, the CRLF stays in the base name and the extension is empty.
    const CopyPlan plain = PlanEncryptedCopy("/d/a\r\n/d/README\r\n", PathStyle::Posix);
    EXPECT_EQ(plain.baseName, "README\r\n");
    EXPECT_EQ(plain.extension, "");
}

TEST(CopyPlanTest, RefusedDropStillFillsTheBoxes) {
    // A refusal does not leave the name fields empty.
    const CopyPlan plan = PlanDecryptedCopy("/资料/报表.xlsx", PathStyle::Posix);
    EXPECT_EQ(plan.baseName, "报表");
    EXPECT_EQ(plan.extension, ".xlsx");
    EXPECT_EQ(plan.refusal, NameRefusal::NotEncrypted);
}

}  // namespace
}  // namespace ruvo::documents
