/*
 * These tests cover the POSIX file-stream code. AtomicFileWriter collects appended pieces in a
 * file with no name and puts it in place of the target only at Commit; a writer that is dropped,
 * moved and then dropped, or refused at Create leaves the folder as it was. DocumentReader reads a
 * file in pieces no larger than the caller's buffer. It refuses oversized, missing, folder and
 * non-regular paths, and a refused reader's Read still fails.
 */
#include "ruvo/platform/file_stream.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "ruvo/testing/temp_folder.h"

namespace ruvo::platform {
namespace {

using ruvo::testing::ReadTestFile;
using ruvo::testing::TempFolder;
using ruvo::testing::WriteTestFile;

using Entries = std::vector<std::string>;

TEST(AtomicFileWriterTest, PiecesReplaceTheTargetOnlyAtCommit) {
    const TempFolder folder;
    const std::string target = folder / "copy.bin";
    WriteTestFile(target, "old content");

    AtomicFileWriter writer = AtomicFileWriter::Create(target);
    ASSERT_EQ(writer.error(), FileError::None);
    EXPECT_EQ(writer.Append(AsBytes("new ")), FileError::None);
    // An empty piece is accepted and adds nothing, as the final content "new content" shows.
    EXPECT_EQ(writer.Append(AsBytes("")), FileError::None);
    EXPECT_EQ(writer.Append(AsBytes("content")), FileError::None);
    EXPECT_EQ(ReadTestFile(target), "old content");
    EXPECT_EQ(folder.Entries(), Entries{"copy.bin"});  // the file being written has no name

    EXPECT_EQ(writer.Commit(), FileError::None);
    EXPECT_EQ(ReadTestFile(target), "new content");
    EXPECT_EQ(folder.Entries(), Entries{"copy.bin"});
}

TEST(AtomicFileWriterTest, AbandonedOrRefusedWriterLeavesNothingBehind) {
    const TempFolder folder;
    const std::string target = folder / "copy.bin";
    WriteTestFile(target, "old content");
    {
        AtomicFileWriter writer = AtomicFileWriter::Create(target);
        ASSERT_EQ(writer.Append(AsBytes("half a copy")), FileError::None);
        AtomicFileWriter moved = std::move(writer);  // the temporary follows the move
        EXPECT_EQ(moved.Append(AsBytes(" more")), FileError::None);
    }
    // The writer never reached Commit, so the target keeps its old content.
    EXPECT_EQ(ReadTestFile(target), "old content");
    EXPECT_EQ(folder.Entries(), Entries{"copy.bin"});

    // The newline makes the name invalid. Append and Commit report the same error again, so a
    // refused writer never writes anything.
    AtomicFileWriter refused = AtomicFileWriter::Create(folder / "bad\nname");
    EXPECT_EQ(refused.error(), FileError::InvalidName);
    EXPECT_EQ(refused.Append(AsBytes("x")), FileError::InvalidName);
    EXPECT_EQ(refused.Commit(), FileError::InvalidName);
    EXPECT_EQ(folder.Entries(), Entries{"copy.bin"});
}

TEST(DocumentReaderTest, ReadsInPiecesAndRefusesWhatCannotBeRead) {
    const TempFolder folder;
    WriteTestFile(folder / "doc", "abcdefghij");
    // The FIFO provides a path that exists but is not a regular file.
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);

    DocumentReader reader = DocumentReader::Open(folder / "doc");
    ASSERT_EQ(reader.error(), FileError::None);
    EXPECT_EQ(reader.size(), 10u);
    std::vector<std::uint8_t> buffer(4);
    std::string read;
    // Ten bytes read through a 4-byte buffer come back as 4, 4 and 2, and a count of 0 then marks
    // the end.
    for (const std::size_t expected : {4u, 4u, 2u, 0u}) {
        const DocumentReader::Piece piece = reader.Read(buffer);
        EXPECT_EQ(piece.error, FileError::None);
        ASSERT_EQ(piece.count, expected);
        // Only the first count bytes of the buffer are new, so only they are added.
        read += AsText(std::span(buffer).first(piece.count));
    }
    EXPECT_EQ(read, "abcdefghij");

    struct Case {
        std::string path;
        std::uint64_t maxSize;
        FileError error;
    };
    const Case cases[] = {
        {folder / "doc", 9, FileError::TooLarge},
        {folder / "missing", UINT64_MAX, FileError::NotFound},
        {"", UINT64_MAX, FileError::NotFound},
        {folder.path(), UINT64_MAX, FileError::IsFolder},
        {folder / "fifo", UINT64_MAX, FileError::NotRegular},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        DocumentReader refused = DocumentReader::Open(c.path, c.maxSize);
        EXPECT_EQ(refused.error(), c.error);
        // Each refused reader also fails on Read instead of returning bytes.
        EXPECT_NE(refused.Read(buffer).error, FileError::None);
    }
}

}  // namespace
}  // namespace ruvo::platform
