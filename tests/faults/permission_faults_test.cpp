// Permission faults that bind root too, as CI runs as root: a folder on a read-only bind
// mount, and immutable files (chattr +i).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "fault_runner.h"
#include "ruvo/documents/document_flow.h"
#include "ruvo/testing/temp_folder.h"

namespace ruvo::testing {
namespace {

using documents::Fault;
using Entries = std::vector<std::string>;

constexpr std::string_view kDocument = "a document that must stay";
constexpr std::string_view kOlderCopy = "older copy";

// Sets or clears the immutable flag; gives the reason when the file system refuses.
std::optional<std::string> SetImmutable(const std::string& path, bool immutable) {
    // Opening read-only is enough, since the flag ioctls act on any open descriptor, and an
    // immutable file could not be opened for writing when the flag is cleared.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    int flags = 0;
    std::optional<std::string> refusal;
    // A failed open skips the ioctl, so errno then still holds the open's reason; either failure
    // leaves the flags unchanged.
    if (fd < 0 || ::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
        refusal = std::string("cannot read the file's attributes: ") + std::strerror(errno);
    } else {
        // Only the immutable bit changes: every other attribute flag just read is written back as
        // it was.
        flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0) {
            refusal = std::string("cannot make a file immutable here (") + std::strerror(errno) +
                      "); it needs root and ext4, xfs, btrfs or tmpfs";
        }
    }
    // The descriptor is closed only when the open succeeded; an empty result means the flag now
    // has the asked value.
    if (fd >= 0) {
        ::close(fd);
    }
    return refusal;
}

// Makes a file immutable for the life of the object.
class Immutable {
public:
    // A refusal is kept rather than thrown, so a test can skip with its reason.
    explicit Immutable(std::string path) : path_(std::move(path)) {
        refusal_ = SetImmutable(path_, true);
    }
    // Cleared only when this object set it. An immutable file cannot be deleted, and each test
    // declares this after its TempFolder, so the flag is gone before the folder is removed.
    ~Immutable() {
        if (!refusal_) {
            (void)SetImmutable(path_, false);
        }
    }
    // Not copyable, so the flag is cleared once.
    Immutable(const Immutable&) = delete;
    Immutable& operator=(const Immutable&) = delete;
    [[nodiscard]] const std::optional<std::string>& refusal() const { return refusal_; }

private:
    std::string path_;
    std::optional<std::string> refusal_;
};

// Binds a folder onto itself read-only for the life of the object.
class ReadOnlyBind {
public:
    explicit ReadOnlyBind(std::string folder) : folder_(std::move(folder)) {
        // The folder is bound onto itself so that the remount below marks only this new mount
        // read-only, not the file system under it.
        if (::mount(folder_.c_str(), folder_.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            refusal_ = std::string("cannot bind-mount a folder here (") + std::strerror(errno) +
                       "); it needs root with CAP_SYS_ADMIN";
            return;
        }
        // The read-only flag is applied by a second, remounting call on the bind.
        if (::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) !=
            0) {
            // The bind made above is undone here, because the destructor unmounts only when no
            // refusal was recorded.
            refusal_ = std::string("cannot make a bind mount read-only: ") + std::strerror(errno);
            ::umount2(folder_.c_str(), MNT_DETACH);
        }
    }
    ~ReadOnlyBind() {
        if (!refusal_) {
            ::umount2(folder_.c_str(), MNT_DETACH);
        }
    }
    ReadOnlyBind(const ReadOnlyBind&) = delete;
    ReadOnlyBind& operator=(const ReadOnlyBind&) = delete;
    [[nodiscard]] const std::optional<std::string>& refusal() const { return refusal_; }

private:
    std::string folder_;
    std::optional<std::string> refusal_;
};

// Always asks for the original to be deleted; replacing an existing copy is off unless asked.
documents::DocumentOutcome EncryptAndDelete(const std::string& path, bool replaceExisting = false) {
    return documents::EncryptDocument(path, "permissions",
                                      {.deleteOriginal = true, .replaceExisting = replaceExisting});
}

TEST(PermissionFaults, ReadOnlyFolderGetsNoCopyAndKeepsTheDocument) {
    const TempFolder folder;
    WriteTestFile(folder / "doc.txt", kDocument);
    // Mounted after the document is written, as the folder takes no new file afterwards, and
    // dropped before the TempFolder is removed.
    const ReadOnlyBind readOnly(folder.path());
    if (readOnly.refusal()) {
        GTEST_SKIP() << *readOnly.refusal();
    }
    const documents::DocumentOutcome outcome = EncryptAndDelete(folder / "doc.txt");
    EXPECT_EQ(outcome.failure.fault, Fault::WriteFailed);
    EXPECT_EQ(outcome.failure.error, platform::FileError::NoAccess);
    EXPECT_FALSE(outcome.originalDeleted());
    EXPECT_EQ(ReadTestFile(folder / "doc.txt"), kDocument);
    // Only the document is listed: no copy and no temporary was left behind.
    EXPECT_EQ(folder.Entries(), Entries{"doc.txt"});
}

TEST(PermissionFaults, ImmutableDocumentIsCopiedButNotDeleted) {
    const TempFolder folder;
    WriteTestFile(folder / "doc.txt", kDocument);
    const Immutable immutable(folder / "doc.txt");
    if (immutable.refusal()) {
        GTEST_SKIP() << *immutable.refusal();
    }
    const documents::DocumentOutcome outcome = EncryptAndDelete(folder / "doc.txt");
    // The copy is still made, since an immutable file can be read and its folder stays writable.
    EXPECT_EQ(outcome.copyPath, folder / "doc-加密-.txt");
    EXPECT_FALSE(outcome.originalDeleted());
    // Deleting fails because an immutable file cannot be unlinked, even by root.
    EXPECT_EQ(outcome.deletion, documents::Deletion::DeleteFailed);
    EXPECT_EQ(outcome.deleteError, platform::FileError::NoAccess);
    EXPECT_EQ(ReadTestFile(folder / "doc.txt"), kDocument);
    EXPECT_EQ(folder.Entries(), (Entries{"doc-加密-.txt", "doc.txt"}));
}

TEST(PermissionFaults, ImmutableOlderCopyStaysAndNothingIsDeleted) {
    const TempFolder folder;
    WriteTestFile(folder / "doc.txt", kDocument);
    WriteTestFile(folder / "doc-加密-.txt", kOlderCopy);
    const Immutable immutable(folder / "doc-加密-.txt");
    if (immutable.refusal()) {
        GTEST_SKIP() << *immutable.refusal();
    }
    // Read-only whatever its mode says, so never replaced, even when asked to.
    const documents::DocumentOutcome outcome = EncryptAndDelete(folder / "doc.txt", true);
    // The immutable older copy holds the copy's name, so the save stops before any deletion.
    EXPECT_EQ(outcome.failure.fault, Fault::CopyNameHeld);
    EXPECT_EQ(outcome.failure.holder, platform::CopyNameHolder::ReadOnlyFile);
    EXPECT_FALSE(outcome.originalDeleted());
    EXPECT_EQ(ReadTestFile(folder / "doc.txt"), kDocument);
    // The older copy is unchanged, and no temporary remains beside it.
    EXPECT_EQ(ReadTestFile(folder / "doc-加密-.txt"), kOlderCopy);
    EXPECT_FALSE(HoldsTemporaries(folder.path()));
}

}  // namespace
}  // namespace ruvo::testing
