// Copies written on the volumes documents travel on, each a fresh one mounted for the test: a
// tmpfs (with and without unnamed files), a FUSE exFAT volume on a loop device, which has no
// unnamed files, no hard links, no renames that refuse to replace and no marks on files, and
// an NTFS one (ntfs-3g), which counts names in UTF-16 units. On each: a new copy is made and
// never replaces a file; a writer killed midway leaves its content only until the next writer
// of the same user, which removes exactly what it left; the longest Chinese name the volume
// takes gets its copy. Where the machine cannot mount a volume the test says why and skips.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "driver_report.h"
#include "fault_content.h"
#include "fault_runner.h"
#include "ruvo/platform/file_io.h"
#include "ruvo/testing/temp_folder.h"

namespace ruvo::testing {
namespace {

constexpr const char* kImageSize = "64M";
constexpr const char* kTmpfsOptions = "size=16m";
constexpr std::size_t kContentSize = 30000;
constexpr std::size_t kPiece = 1000;
constexpr std::string_view kChinese = "中";  // three bytes, one UTF-16 unit
constexpr std::string_view kKept = "kept by the user";

// Where the tools that make and mount volumes live.
constexpr const char* kToolFolders[] = {"/usr/sbin", "/usr/bin", "/sbin", "/bin"};

std::optional<std::string> FindTool(const std::string& name) {
    for (const char* folder : kToolFolders) {
        const std::string path = std::string(folder) + "/" + name;
        if (::access(path.c_str(), X_OK) == 0) {
            return path;
        }
    }
    return std::nullopt;
}

enum class Kind { Tmpfs, Exfat, Ntfs };

struct Volume {
    const char* name;
    Kind kind;
    bool namedTemporaries;    // unnamed files refused, as by a file system without them
    std::size_t longestName;  // in Chinese characters: bytes, or UTF-16 units
};

void PrintTo(const Volume& volume, std::ostream* out) {
    *out << volume.name;
}

constexpr Volume kVolumes[] = {
    {"tmpfs", Kind::Tmpfs, false, 85},
    {"tmpfs_named_temporaries", Kind::Tmpfs, true, 85},
    {"exfat_fuse", Kind::Exfat, false, 255},
    {"ntfs_3g", Kind::Ntfs, false, 255},
};

// A volume of the kind mounted on a folder of its own; unmounted, and its loop device
// detached, whatever way the test ends.
class MountedVolume {
public:
    explicit MountedVolume(Kind kind) { why_ = Mount(kind); }
    ~MountedVolume() {
        if (mounted_) {
            if (!Run({"umount", point_}) && !Run({"umount", "-l", point_})) {
                ADD_FAILURE() << "cannot unmount " << point_;
            }
        }
        if (!loop_.empty() && !Run({"losetup", "-d", loop_})) {
            ADD_FAILURE() << "cannot detach " << loop_;
        }
    }
    MountedVolume(const MountedVolume&) = delete;
    MountedVolume& operator=(const MountedVolume&) = delete;

    // Why the volume could not be mounted, or nothing when it is.
    [[nodiscard]] const std::optional<std::string>& why() const { return why_; }

    // Takes an exFAT volume away, as a stick pulled out is.
    [[nodiscard]] bool Unmount() {
        mounted_ = mounted_ && !Run({"umount", point_});
        return !mounted_;
    }
    // Mounts it again at another folder, as a stick plugged in again may be.
    [[nodiscard]] bool MountAgain() {
        point_ = work_ / ("volume-" + std::to_string(++mounts_));
        std::filesystem::create_directory(point_);
        mounted_ = Run({"mount.exfat-fuse", loop_, point_});
        return mounted_;
    }
    [[nodiscard]] const std::string& path() const { return point_; }

private:
    std::optional<std::string> Mount(Kind kind) {
        if (::geteuid() != 0) {
            return "mounting a volume needs root";
        }
        if (kind != Kind::Tmpfs && ::access("/dev/fuse", R_OK | W_OK) != 0) {
            return "no usable /dev/fuse on this machine";
        }
        std::filesystem::create_directory(point_);
        const std::string image = work_ / "volume.img";
        switch (kind) {
            case Kind::Tmpfs:
                if (::mount("tmpfs", point_.c_str(), "tmpfs", 0, kTmpfsOptions) != 0) {
                    return "cannot mount a tmpfs here";
                }
                mounted_ = true;
                return std::nullopt;
            case Kind::Exfat: {
                if (auto why = Need({"truncate", "mkfs.exfat", "losetup", "mount.exfat-fuse"})) {
                    return why;
                }
                if (!Run({"truncate", "-s", kImageSize, image}) || !Run({"mkfs.exfat", image})) {
                    return "cannot make an exFAT image: " + lastError_;
                }
                const ProcessEnd loop = RunTool({"losetup", "-f", "--show", image});
                if (!loop.ok()) {
                    return "no loop device to attach the image to: " + loop.err;
                }
                loop_ = loop.out.substr(0, loop.out.find('\n'));
                mounted_ = Run({"mount.exfat-fuse", loop_, point_});
                return mounted_
                           ? std::nullopt
                           : std::optional<std::string>("cannot mount FUSE exFAT: " + lastError_);
            }
            case Kind::Ntfs:
                if (auto why = Need({"truncate", "mkfs.ntfs", "ntfs-3g"})) {
                    return why;
                }
                if (!Run({"truncate", "-s", kImageSize, image}) ||
                    !Run({"mkfs.ntfs", "-F", "-Q", image})) {
                    return "cannot make an NTFS image: " + lastError_;
                }
                mounted_ = Run({"ntfs-3g", image, point_});
                return mounted_
                           ? std::nullopt
                           : std::optional<std::string>("cannot mount with ntfs-3g: " + lastError_);
        }
        return "an unknown kind of volume";
    }

    static std::optional<std::string> Need(const std::vector<std::string>& tools) {
        for (const std::string& tool : tools) {
            if (!FindTool(tool)) {
                return tool + " is not installed (scripts/install-deps.sh installs it)";
            }
        }
        return std::nullopt;
    }

    ProcessEnd RunTool(std::vector<std::string> argv) {
        argv.front() = FindTool(argv.front()).value_or(argv.front());
        return RunProgram(argv);
    }

    bool Run(const std::vector<std::string>& argv) {
        const ProcessEnd end = RunTool(argv);
        lastError_ = end.err;
        return end.ok();
    }

    const TempFolder work_;
    std::string point_ = work_ / "volume";
    int mounts_ = 0;
    std::string loop_;
    bool mounted_ = false;
    std::string lastError_;
    std::optional<std::string> why_;
};

std::string Repeated(std::string_view unit, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += unit;
    }
    return text;
}

class VolumeTest : public ::testing::TestWithParam<Volume> {
protected:
    void SetUp() override {
        if (const auto why = WhyNoFaultInjection()) {
            GTEST_SKIP() << *why;
        }
        if (const auto& why = volume_.why()) {
            GTEST_SKIP() << GetParam().name << ": " << *why;
        }
        if (GetParam().namedTemporaries) {
            environment_ = NamedTemporaries();
        }
    }

    [[nodiscard]] std::string At(const std::string& name) const {
        return volume_.path() + "/" + name;
    }
    [[nodiscard]] std::vector<std::string> Entries() const { return ListEntries(volume_.path()); }

    ProcessEnd Save(std::string_view command, const std::string& name) const {
        return RunDriver({std::string(command), At(name), std::to_string(kContentSize)},
                         environment_);
    }

    MountedVolume volume_{GetParam().kind};
    std::vector<std::string> environment_;
    const std::string content_ = std::string(AsText(NewContent(kContentSize)));
};

TEST_P(VolumeTest, NewCopiesAreMadeAndNeverReplaceAFile) {
    const std::string copy = "合同-加密-.docx";
    const ProcessEnd made = Save("create", copy);
    ASSERT_TRUE(made.ok()) << made.err;
    EXPECT_EQ(Content(At(copy)), content_);

    WriteTestFile(At("报告-加密-.docx"), kKept);
    const ProcessEnd taken = Save("create", "报告-加密-.docx");
    EXPECT_TRUE(taken.failed());
    EXPECT_EQ(taken.err, FileErrorLine(platform::FileError::Exists));  // not a missing right
    EXPECT_EQ(Content(At("报告-加密-.docx")), kKept);

    // Replacing when asked to still works.
    EXPECT_TRUE(Save("write", "报告-加密-.docx").ok());
    EXPECT_EQ(Content(At("报告-加密-.docx")), content_);
    EXPECT_EQ(Entries(), (std::vector<std::string>{copy, "报告-加密-.docx"}));
    EXPECT_FALSE(HoldsLeftoverRecords());
}

// Killed while the content is written and once it is complete: what the writer left holds
// content only until the next writer, which removes exactly that, and not a user's file of
// the same form.
TEST_P(VolumeTest, AKilledWritersLeftoversGoAtTheNextWrite) {
    struct Case {
        bool replacing;
        Fault fault;
    };
    // The 20th write is midway through the pieces; the first fchmod comes once the content is
    // complete and synced, before the copy is named.
    const Case cases[] = {
        {false, {"write", 20, FaultAction::Kill}},
        {false, {"fchmod", 1, FaultAction::Kill}},
        {true, {"fchmod", 1, FaultAction::Kill}},
    };
    const std::string lookalike = ".合同-解密-.docx.ruvo-tmp-Ab12Cd";
    const std::string copy = "合同-解密-.docx";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.replacing ? "replacing, " : "new, ") + Describe(c.fault));
        for (const std::string& name : Entries()) {
            std::filesystem::remove_all(At(name));
        }
        WriteTestFile(At(lookalike), kKept);
        if (c.replacing) {
            WriteTestFile(At(copy), kKept);
        }
        DriverArgs save = {"stream", At(copy), std::to_string(kContentSize),
                           std::to_string(kPiece)};
        if (!c.replacing) {
            save.emplace_back("create");
        }
        ASSERT_TRUE(RunDriverWith(save, c.fault, environment_).killed);
        const std::string left = Content(At(copy));
        // A new copy's name may be held by an empty file of the writer's.
        EXPECT_TRUE(c.replacing ? left == kKept : left == kAbsent || left.empty()) << left;

        ASSERT_TRUE(Save("create", "另一个.txt").ok());
        std::vector<std::string> expected = {lookalike, "另一个.txt"};
        if (c.replacing) {
            expected.push_back(copy);
        }
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Entries(), expected);
        EXPECT_EQ(Content(At(lookalike)), kKept);
        EXPECT_FALSE(HoldsLeftoverRecords());
    }
}

ino_t InodeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Killed midway, then the volume taken away and mounted again elsewhere, where FUSE exFAT
// numbers its files afresh: a write elsewhere meanwhile keeps the record; the next write on
// the volume removes exactly what the killed writer left, and not a file given one of its
// names since: a document at the copy's name, an older file at the temporary's.
TEST_P(VolumeTest, LeftoversAreFoundAfterARemountAndNothingElse) {
    if (GetParam().kind != Kind::Exfat) {
        GTEST_SKIP() << "FUSE exFAT is the volume here that numbers its files afresh";
    }
    enum class Since { Nothing, CopyNameGivenToADocument, TemporaryNameGivenToAnOlderFile };
    const std::string copy = "大_解密_.bin";
    const std::string lookalike = ".大_解密_.bin.ruvo-tmp-Ab12Cd";
    for (const Since since : {Since::Nothing, Since::CopyNameGivenToADocument,
                              Since::TemporaryNameGivenToAnOlderFile}) {
        SCOPED_TRACE(static_cast<int>(since));
        for (const std::string& name : Entries()) {
            std::filesystem::remove_all(At(name));
        }
        WriteTestFile(At("先.txt"), kKept);
        WriteTestFile(At(lookalike), kKept);
        const DriverArgs save = {"stream", At(copy), std::to_string(kContentSize),
                                 std::to_string(kPiece), "create"};
        ASSERT_TRUE(RunDriverWith(save, {"write", 20, FaultAction::Kill}, environment_).killed);
        std::string temporary;
        for (const std::string& name : Entries()) {
            if (platform::IsTemporaryName(name) && name != lookalike) {
                temporary = name;
            }
        }
        ASSERT_FALSE(temporary.empty());
        const ino_t numbered = InodeOf(At(temporary));

        ASSERT_TRUE(volume_.Unmount());
        const TempFolder elsewhere;
        ASSERT_TRUE(RunDriver({"create", elsewhere / "别处.txt", "10"}).ok());
        EXPECT_TRUE(HoldsLeftoverRecords()) << "a record dropped while its volume was away";
        ASSERT_TRUE(volume_.MountAgain());
        // Looked up first, so that the leftovers are numbered after it.
        ASSERT_NE(InodeOf(At("先.txt")), 0u);
        EXPECT_NE(InodeOf(At(temporary)), numbered);

        std::vector<std::string> expected = {"先.txt", lookalike, "另一个.txt"};
        if (since == Since::CopyNameGivenToADocument) {
            std::filesystem::remove(At(copy));
            WriteTestFile(At(copy), kKept);
            expected.push_back(copy);
        }
        if (since == Since::TemporaryNameGivenToAnOlderFile) {
            std::filesystem::remove(At(temporary));
            WriteTestFile(At(temporary), kKept);
            const struct timespec past[2] = {{.tv_sec = 1000000000, .tv_nsec = 0},
                                             {.tv_sec = 1000000000, .tv_nsec = 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, At(temporary).c_str(), past, 0), 0);
            expected.push_back(temporary);
        }
        ASSERT_TRUE(Save("create", "另一个.txt").ok());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Entries(), expected);
        for (const std::string& kept : expected) {
            if (kept != "另一个.txt") {
                EXPECT_EQ(Content(At(kept)), kKept) << kept;
            }
        }
        EXPECT_FALSE(HoldsLeftoverRecords());
    }
}

// The longest name of Chinese characters the volume takes, and its temporary names, which
// keep a part of it cut between characters; one character more is a name too long.
TEST_P(VolumeTest, TheLongestChineseNamesGetCopies) {
    const std::size_t longest = GetParam().longestName;
    const std::string name = Repeated(kChinese, longest);
    const ProcessEnd made = Save("create", name);
    ASSERT_TRUE(made.ok()) << made.err;
    EXPECT_EQ(Content(At(name)), content_);
    const ProcessEnd replaced = Save("write", name);
    EXPECT_TRUE(replaced.ok()) << replaced.err;

    const ProcessEnd tooLong = Save("create", Repeated(kChinese, longest + 1));
    EXPECT_TRUE(tooLong.failed());
    EXPECT_EQ(tooLong.err, FileErrorLine(platform::FileError::NameTooLong));
    EXPECT_EQ(Entries(), std::vector<std::string>{name});
}

INSTANTIATE_TEST_SUITE_P(Volumes, VolumeTest, ::testing::ValuesIn(kVolumes),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace ruvo::testing
