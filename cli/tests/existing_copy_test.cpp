// A file that already has the copy's name is the user's work: it is replaced only with
// --overwrite, and never when it is read-only, another user's, or a folder.

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "ordinary_user.h"

namespace ruvo::cli {
namespace {

namespace fs = std::filesystem;

// The marker each occupying file holds; Held() compares against it to tell whether the tool left
// the user's file in place or wrote its copy over it.
constexpr const char* kUsersWork = "the user's own work";

// What can sit at the copy's name; in the cases below only Regular is ever expected to be
// replaced, and only with --overwrite.
enum class Holder { Regular, ReadOnly, OtherOwner, Folder };

class ExistingCopyTest : public CliTest {
protected:
    // Set in the constructor, before SetUp, so every Run in this fixture starts the tool as the
    // ordinary user.
    ExistingCopyTest() { asOrdinaryUser = true; }

    void SetUp() override {
        // Without an ordinary user the ownership and permission cases cannot be set up, so the
        // whole fixture is skipped with the reason given.
        if (const std::optional<std::string> why = OrdinaryUserUnavailable()) {
            GTEST_SKIP() << *why;
        }
    }

    // Gives a prepared file to the user the tool runs as (nobody when the tests run as root).
    void GiveToToolUser(const std::string& path) {
        // An unprivileged process may not chown a file to another user, and the tool already runs
        // as this process's user here, so nothing needs changing.
        if (::geteuid() != 0) {
            return;
        }
        const passwd* nobody = ::getpwnam("nobody");
        ASSERT_NE(nobody, nullptr);
        ASSERT_EQ(::lchown(path.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    }

    // Puts something at the name the copy of a.txt would take.
    void Occupy(Holder holder) {
        // The copy of a.txt takes "-加密-" before the extension; if the tool chose another name,
        // this would occupy the wrong place and every case would go wrong.
        const std::string copy = folder / "a-加密-.txt";
        if (holder == Holder::Folder) {
            // For a folder, the user's work is a file inside it, which Held() reads instead.
            fs::create_directory(copy);
            WriteTestFile(copy + "/inside.txt", kUsersWork);
            return;
        }
        WriteTestFile(copy, kUsersWork);
        // OtherOwner keeps the test process's owner; the loop runs that case only when
        // CanRunAsAnotherUser, so that owner differs from the tool's.
        if (holder != Holder::OtherOwner) {
            GiveToToolUser(copy);
        }
        // Mode 0666 leaves the other-owner file writable by anyone, so a refusal there must come
        // from ownership; ReadOnly belongs to the tool's user, so only its mode can stop it.
        fs::permissions(copy, holder == Holder::ReadOnly ? fs::perms(0444) : fs::perms(0666));
    }

    std::string Held() const {
        const std::string copy = folder / "a-加密-.txt";
        return fs::is_directory(copy) ? ReadTestFile(copy + "/inside.txt") : ReadTestFile(copy);
    }
};

TEST_F(ExistingCopyTest, IsReplacedOnlyWithOverwriteAndOnlyWhenTheUsersToReplace) {
    struct Case {
        const char* label;
        Holder holder;
        bool overwrite;
        bool replaced;
    };
    // Fields: label, what occupies the name, whether --overwrite is passed, and whether the user's
    // work should be gone afterwards.
    const Case cases[] = {
        {"regular", Holder::Regular, false, false},
        {"regular --overwrite", Holder::Regular, true, true},
        {"read-only", Holder::ReadOnly, false, false},
        {"read-only --overwrite", Holder::ReadOnly, true, false},
        {"other owner", Holder::OtherOwner, false, false},
        {"other owner --overwrite", Holder::OtherOwner, true, false},
        {"folder", Holder::Folder, false, false},
        {"folder --overwrite", Holder::Folder, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Only this case is skipped, with a printed reason, so the remaining cases still run.
        if (c.holder == Holder::OtherOwner && !testing::CanRunAsAnotherUser()) {
            std::cout << "skipped " << c.label << ": needs root and the user nobody\n";
            continue;
        }
        // remove_all because the previous case may have left a folder at this name.
        fs::remove_all(folder / "a-加密-.txt");
        fs::remove(folder / "b-加密-.txt");
        // b.txt rides along in every run; its copy must appear even when a.txt is refused, showing
        // that one refusal does not stop the batch.
        WriteTestFile(folder / "a.txt", SampleContent());
        WriteTestFile(folder / "b.txt", "b");
        Occupy(c.holder);

        std::vector<std::string> args = {"encrypt", "--password-stdin", "a.txt", "b.txt"};
        if (c.overwrite) {
            // Goes right after the command, giving encrypt --overwrite --password-stdin a.txt
            // b.txt.
            args.insert(args.begin() + 1, "--overwrite");
        }
        const ToolRun run = Run(args);

        EXPECT_NE(run.out.find("b-加密-.txt"), std::string::npos) << run.out << run.err;
        EXPECT_TRUE(Exists(folder / "b-加密-.txt"));
        EXPECT_TRUE(Exists(folder / "a.txt"));
        if (c.replaced) {
            EXPECT_EQ(run.exitCode, 0) << run.err;
            EXPECT_FALSE(Held() == kUsersWork) << "the file at the copy's name was kept";
            continue;
        }
        // A refused document fails the run with exit code 1 only after the rest is handled.
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(Held() == kUsersWork) << "the file at the copy's name was replaced";
        // rfind at position 0 returning 0 means standard error begins with a.txt's failure line.
        EXPECT_EQ(run.err.rfind(std::string("a.txt: ") + Row(Text::EncryptFailed), 0), 0u)
            << run.err;
        // The exact reason is checked only for a regular file; the other holders may be refused
        // with another reason.
        if (c.holder == Holder::Regular) {
            EXPECT_NE(run.err.find(Row(Text::CopyExists) + Bracketed(Text::ClassCopyNameTaken)),
                      std::string::npos)
                << run.err;
        }
    }
}

// The losses users met: an edited decrypted copy, and the only copy of an earlier version
// whose document had been deleted.
TEST_F(ExistingCopyTest, EarlierWorkSurvivesARepeatedRun) {
    WriteTestFile(folder / "报表.xlsx", SampleContent());
    ASSERT_EQ(Run({"encrypt", "--password-stdin", "报表.xlsx"}).exitCode, 0);
    ASSERT_EQ(Run({"decrypt", "--password-stdin", "报表-加密-.xlsx"}).exitCode, 0);
    // Stands for the user editing the decrypted copy, which a second decrypt without --overwrite
    // must leave alone.
    WriteTestFile(folder / "报表_解密_.xlsx", "edited");
    const ToolRun again = Run({"decrypt", "--password-stdin", "报表-加密-.xlsx"});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_NE(again.err.find(Row(Text::CopyExists)), std::string::npos) << again.err;
    EXPECT_TRUE(ReadTestFile(folder / "报表_解密_.xlsx") == "edited") << "the edits are gone";

    WriteTestFile(folder / "k.txt", "v1");
    GiveToToolUser(folder / "k.txt");  // its own document, which --delete may remove
    // --delete removes k.txt once it is encrypted, leaving k-加密-.txt as the only copy of "v1".
    const ToolRun first = Run({"encrypt", "--delete", "--password-stdin", "k.txt"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::string firstCopy = ReadTestFile(folder / "k-加密-.txt");
    WriteTestFile(folder / "k.txt", "other");
    GiveToToolUser(folder / "k.txt");
    // The second encrypt must refuse the existing copy and, having made none, must also keep k.txt
    // despite --delete.
    const ToolRun other = Run({"encrypt", "--delete", "--password-stdin", "k.txt"});
    EXPECT_EQ(other.exitCode, 1);
    EXPECT_EQ(ReadTestFile(folder / "k-加密-.txt"), firstCopy);
    EXPECT_EQ(ReadTestFile(folder / "k.txt"), "other");

    const ToolRun replaced = Run({"decrypt", "--overwrite", "--password-stdin", "报表-加密-.xlsx"});
    EXPECT_EQ(replaced.exitCode, 0) << replaced.err;
    EXPECT_EQ(ReadTestFile(folder / "报表_解密_.xlsx"), SampleContent());

    // Two versions whose decrypted copies take one name, in one run that may replace: the
    // first version's copy, whose original is gone, is not replaced by the second.
    fs::create_directory(folder / "合同");
    // 0777 lets the ordinary user create copies in the folder and delete files from it.
    fs::permissions(folder / "合同", fs::perms(0777));
    for (const char* version : {"v1", "v2"}) {
        WriteTestFile(folder / "合同/合同.docx", version);
        ASSERT_EQ(Run({"encrypt", "--password-stdin", "合同/合同.docx"}).exitCode, 0);
        // Moving each copy aside frees the name for the next version; both v1 and v2 then decrypt
        // to 合同_解密_.docx.
        fs::rename(folder / "合同/合同-加密-.docx",
                   folder / (std::string("合同/合同-加密-") + version + ".docx"));
    }
    fs::remove(folder / "合同/合同.docx");
    const ToolRun versions =
        Run({"decrypt", "-r", "--delete", "--overwrite", "--password-stdin", "合同"});
    EXPECT_EQ(versions.exitCode, 1);
    // Only v2 fails: the copy made from v1 earlier in this run is not replaced, even with
    // --overwrite.
    EXPECT_EQ(versions.err, std::string("合同/合同-加密-v2.docx: ") + Row(Text::DecryptFailed) +
                                " " + Row(Text::CopyExists) + Bracketed(Text::ClassCopyNameTaken) +
                                "\n");
    EXPECT_EQ(ReadTestFile(folder / "合同/合同_解密_.docx"), "v1");
    // v2 stays, as its decryption failed even though --delete was asked for.
    EXPECT_TRUE(Exists(folder / "合同/合同-加密-v2.docx"));
}

}  // namespace
}  // namespace ruvo::cli
