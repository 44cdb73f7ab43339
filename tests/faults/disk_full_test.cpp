// Copies and settings written into a file system that fills up part way (a small tmpfs):
// the failure is reported, the document stays even with the delete option, and neither a
// partial copy nor a temporary file is left.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "fault_runner.h"
#include "ruvo/cipher/container.h"
#include "ruvo/documents/document_flow.h"
#include "ruvo/password/password_store.h"
#include "ruvo/testing/temp_folder.h"

namespace ruvo::testing {
namespace {

using documents::Fault;
using Entries = std::vector<std::string>;

constexpr std::string_view kPassword = "disk-full";
// There is room for one 160 KiB document but not for the document and its copy together: 2 × 160 =
// 320 KiB, which exceeds 256 KiB, so the copy runs out of space part way.
constexpr std::size_t kFileSystemSize = 256 * 1024;
constexpr std::size_t kDocumentSize = 160 * 1024;  // no room for a second one beside it

// A tmpfs of a given size mounted on a fresh folder for the life of the object.
class SmallFileSystem {
public:
    // A failed mount is kept in refusal_ instead of being thrown, so each test can skip with the
    // reason.
    explicit SmallFileSystem(std::size_t size) {
        const std::string options = "size=" + std::to_string(size) + ",mode=0777";
        if (::mount("tmpfs", folder_.path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                    options.c_str()) != 0) {
            refusal_ = std::string("cannot mount a small tmpfs here (") + std::strerror(errno) +
                       "); mounting needs root with CAP_SYS_ADMIN";
        }
    }
    // Only a mounted tmpfs is detached; the TempFolder member is destroyed after this body, so its
    // folder is removed once the tmpfs is gone.
    ~SmallFileSystem() {
        if (!refusal_) {
            ::umount2(folder_.path().c_str(), MNT_DETACH);
        }
    }
    // A copy would detach the same mount twice.
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    [[nodiscard]] const std::optional<std::string>& refusal() const { return refusal_; }
    [[nodiscard]] std::string operator/(std::string_view name) const { return folder_ / name; }
    [[nodiscard]] std::vector<std::string> Entries() const { return folder_.Entries(); }

private:
    TempFolder folder_;
    std::optional<std::string> refusal_;
};

// Each byte is derived from its index, so the document is the same on every run.
std::string Document() {
    std::string document(kDocumentSize, '\0');
    for (std::size_t i = 0; i < document.size(); ++i) {
        document[i] = static_cast<char>(i * 7 + i / 251);
    }
    return document;
}

struct Case {
    const char* name;
    bool encrypt;
    bool olderCopy;  // a copy of the same name exists already
};

class DiskFull : public ::testing::TestWithParam<Case> {};

TEST_P(DiskFull, ReportsTheFailureAndKeepsTheDocument) {
    const Case& c = GetParam();
    SmallFileSystem disk(kFileSystemSize);
    if (disk.refusal()) {
        GTEST_SKIP() << *disk.refusal();
    }
    const std::string plain = Document();
    // The document is plain when encrypting and encrypted when decrypting, and the copy takes the
    // other name, so an older copy sits exactly where the flow writes.
    const std::string documentName = c.encrypt ? "doc.txt" : "doc-加密-.txt";
    const std::string copyName = c.encrypt ? "doc-加密-.txt" : "doc_解密_.txt";
    const std::string document =
        c.encrypt ? plain : std::string(AsText(cipher::EncryptData(AsBytes(plain), kPassword)));
    WriteTestFile(disk / documentName, document);
    if (c.olderCopy) {
        WriteTestFile(disk / copyName, "older copy");
    }

    // The delete option is requested so the test shows it is not carried out on failure; replacing
    // is allowed only when there is an older copy to replace.
    const documents::FlowOptions options{
        .deleteOriginal = true, .replaceExisting = c.olderCopy, .chunkSize = 16 * 1024};
    const std::string path = disk / documentName;
    const documents::DocumentOutcome outcome =
        c.encrypt ? documents::EncryptDocument(path, kPassword, options)
                  : documents::DecryptDocument(path, kPassword, options);

    EXPECT_EQ(outcome.end, documents::FlowEnd::Failed);
    EXPECT_EQ(outcome.failure.fault, Fault::WriteFailed);
    EXPECT_EQ(outcome.failure.error, platform::FileError::NoSpace);
    EXPECT_FALSE(outcome.originalDeleted());
    EXPECT_EQ(ReadTestFile(disk / documentName), document);
    // Only the document and any older copy may remain: no partial copy and no temporary file.
    Entries expected = {documentName};
    if (c.olderCopy) {
        expected.push_back(copyName);
        EXPECT_EQ(ReadTestFile(disk / copyName), "older copy");
    }
    // Entries() comes back sorted, so the expected list is sorted too.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(disk.Entries(), expected);
}

// Each case's name field becomes its test name, e.g.
// Table/DiskFull.ReportsTheFailureAndKeepsTheDocument/EncryptOverOlderCopy.
INSTANTIATE_TEST_SUITE_P(Table, DiskFull,
                         ::testing::Values(Case{"Encrypt", true, false},
                                           Case{"EncryptOverOlderCopy", true, true},
                                           Case{"Decrypt", false, false},
                                           Case{"DecryptOverOlderCopy", false, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(DiskFullSettings, FailedSaveKeepsThePreviousPassword) {
    SmallFileSystem disk(kFileSystemSize);
    if (disk.refusal()) {
        GTEST_SKIP() << *disk.refusal();
    }
    const std::string path = disk / "RUVO.ini";
    // The first save fits easily and creates the file that must be kept.
    ASSERT_EQ(password::SavePassword(path, "old password"), platform::FileError::None);
    // Fill what is left; tmpfs hands out whole pages, so not even a small file fits now.
    const std::string filler(kFileSystemSize, 'f');
    const std::string fillerPath = disk / "filler";
    // fwrite's count is ignored: a short write still leaves the disk full.
    if (FILE* out = std::fopen(fillerPath.c_str(), "wb")) {
        std::fwrite(filler.data(), 1, filler.size(), out);
        std::fclose(out);
    }

    // The new save must fail with NoSpace and leave the old password loadable from the same file.
    EXPECT_EQ(password::SavePassword(path, "a new password"), platform::FileError::NoSpace);
    EXPECT_EQ(password::LoadSavedPassword(path).password, "old password");
    // Bytewise order puts "RUVO.ini" before "filler", since 'R' sorts before 'f'; no temporary
    // file may remain.
    EXPECT_EQ(disk.Entries(), (Entries{"RUVO.ini", "filler"}));
}

}  // namespace
}  // namespace ruvo::testing
