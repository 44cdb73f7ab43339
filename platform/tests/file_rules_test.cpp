// The file functions' rules that hold alike on every platform.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "file_rules_fixture.h"
#include "ruvo/platform/document_place.h"
#include "ruvo/platform/existing_copy.h"
#include "ruvo/platform/file_io.h"
#include "ruvo/platform/file_stream.h"
#include "ruvo/platform/folder.h"

namespace ruvo::platform {
namespace {

// Writing the same name three times shows that replaceExisting = false refuses a name already
// taken with FileError::Exists and leaves the first content in place, while replaceExisting = true
// puts the new content there.
TEST_F(FileRulesTest, WritesReadsAndReplacesOnlyOnTheUsersWord) {
    const std::string copy = At("报表-加密-.xlsx");
    EXPECT_EQ(WriteWholeFile(copy, View("first"), {.replaceExisting = false}), FileError::None);
    EXPECT_EQ(Content(copy), "first");
    EXPECT_EQ(WriteWholeFile(copy, View("second"), {.replaceExisting = false}), FileError::Exists);
    EXPECT_EQ(Content(copy), "first");
    EXPECT_EQ(WriteWholeFile(copy, View("third"), {.replaceExisting = true}), FileError::None);
    EXPECT_EQ(Content(copy), "third");
    EXPECT_EQ(EntryCount(), 1u);  // no temporary file left beside it
}

TEST_F(FileRulesTest, TellsWhatHoldsACopysNameAndRefusesBadTargets) {
    const std::string kept = At("只读.txt");
    Plant(kept, "kept");
    MakeReadOnly(kept);
    // A read-only file asked about under its own name is reported as ReadOnlyFile, while a
    // writable file gives OwnFile, a free name Nothing and a folder Folder.
    EXPECT_EQ(FindCopyNameHolder(kept, kept), CopyNameHolder::ReadOnlyFile);
    Plant(At("own.txt"), "own");
    EXPECT_EQ(FindCopyNameHolder(At("own.txt"), kept), CopyNameHolder::OwnFile);
    EXPECT_EQ(FindCopyNameHolder(At("文件夹"), kept), CopyNameHolder::Nothing);
    fs::create_directory(Native(At("文件夹")));
    EXPECT_EQ(FindCopyNameHolder(At("文件夹"), kept), CopyNameHolder::Folder);
    // Three targets are refused before anything is written: a folder, a name holding a control
    // character, and a path whose parent folder does not exist.
    EXPECT_EQ(WriteWholeFile(At("文件夹"), View("new")), FileError::IsFolder);
    EXPECT_EQ(WriteWholeFile(At("a\x01.txt"), View("new")), FileError::InvalidName);
    EXPECT_EQ(WriteWholeFile(At("missing/a.txt"), View("new")), FileError::NotFound);
    // Three entries are left: the read-only file, own.txt and the folder, so none of the refused
    // writes created a file.
    EXPECT_EQ(EntryCount(), 3u);
}

TEST_F(FileRulesTest, ReadingTellsEmptyFromUnreadable) {
    Plant(At("空.txt"), "");
    fs::create_directory(Native(At("文件夹")));
    const ReadResult empty = ReadWholeFile(At("空.txt"));
    // An empty file reads as success with no data, so an empty result never stands for an error.
    EXPECT_TRUE(empty.ok());
    EXPECT_TRUE(empty.data.empty());
    EXPECT_EQ(ReadWholeFile(At("missing")).error, FileError::NotFound);
    EXPECT_EQ(ReadWholeFile(At("文件夹")).error, FileError::IsFolder);
    Plant(At("大.bin"), "0123456789");
    // The file holds 10 bytes and the limit is 9, so the read is refused as TooLarge and no part
    // of it is returned.
    EXPECT_EQ(ReadWholeFile(At("大.bin"), 9).error, FileError::TooLarge);
}

TEST_F(FileRulesTest, DeletesOnlyWritableDocuments) {
    Plant(At("文档.txt"), "x");
    Plant(At("只读.txt"), "x");
    MakeReadOnly(At("只读.txt"));
    fs::create_directory(Native(At("文件夹")));
    EXPECT_EQ(DeleteDocument(At("文档.txt")), FileError::None);
    // The read-only file is refused with NoAccess and is still there afterwards.
    EXPECT_EQ(DeleteDocument(At("只读.txt")), FileError::NoAccess);
    EXPECT_EQ(DeleteDocument(At("文件夹")), FileError::IsFolder);
    EXPECT_EQ(DeleteDocument(At("missing")), FileError::NotFound);
    EXPECT_FALSE(fs::exists(Native(At("文档.txt"))));
    EXPECT_TRUE(fs::exists(Native(At("只读.txt"))));
}

TEST_F(FileRulesTest, StreamedCopyIsUnnamedUntilCommitAndReadsBack) {
    const std::string copy = At("副本.bin");
    {
        AtomicFileWriter abandoned = AtomicFileWriter::Create(copy);
        ASSERT_EQ(abandoned.Append(View("half")), FileError::None);
    }
    EXPECT_EQ(EntryCount(), 0u);  // a writer given up leaves nothing

    // Nothing is named copy yet, since the abandoned writer left nothing, so the non-replacing
    // writer may go ahead.
    AtomicFileWriter writer = AtomicFileWriter::Create(copy, {.replaceExisting = false});
    ASSERT_EQ(writer.Append(View("hello ")), FileError::None);
    ASSERT_EQ(writer.Append(View("world")), FileError::None);
    std::uint8_t back[5] = {};
    // "hello " is 6 bytes, so reading back from offset 6 starts at "world", and its 5 bytes fill
    // the buffer exactly.
    const DocumentReader::Piece piece = writer.ReadBack(6, back);
    EXPECT_EQ(piece.count, 5u);
    EXPECT_EQ(std::string(back, back + 5), "world");
    // The appended bytes live in an unnamed file until Commit, so the target name does not exist
    // yet.
    EXPECT_FALSE(fs::exists(Native(copy)));
    ASSERT_EQ(writer.Commit(), FileError::None);
    // At("") names the test's folder itself; NamedIn confirms the committed file is the one now
    // listed there under the copy's name.
    EXPECT_TRUE(writer.NamedIn(Folder::Open(At("")), "副本.bin"));
    EXPECT_EQ(Content(copy), "hello world");
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(FileRulesTest, ReaderSeesItsDocumentChangeOrMove) {
    const std::string document = At("文档.txt");
    Plant(document, "abc");
    DocumentReader reader = DocumentReader::Open(document);
    ASSERT_EQ(reader.error(), FileError::None);
    std::uint8_t buffer[8] = {};
    // The 8-byte buffer is larger than the 3-byte file, so one read returns it whole.
    EXPECT_EQ(reader.Read(buffer).count, 3u);
    const Folder folder = Folder::Open(At(""));
    EXPECT_TRUE(reader.UnchangedIn(folder, "文档.txt"));
    EXPECT_FALSE(reader.UnchangedIn(folder, "other.txt"));
    fs::rename(Native(document), Native(At("moved.txt")));
    Plant(document, "abc");
    // The new file has the same content under the same name, yet it is reported as changed, so the
    // check compares the file's identity, not its bytes.
    EXPECT_FALSE(reader.UnchangedIn(folder, "文档.txt"));
    // Moved: the file open is away from its name (and its change time tells the move).
    EXPECT_FALSE(reader.OpenIn(folder, "文档.txt"));
    EXPECT_TRUE(reader.OpenIn(folder, "moved.txt"));
}

TEST_F(FileRulesTest, PathsLongerThanTheOldLimitWork) {
    std::string folder = At(std::string(120, 'a'));
    fs::create_directories(Native(folder + "/" + std::string(120, 'b')));
    const std::string path = folder + "/" + std::string(120, 'b') + "/长路径.txt";
    ASSERT_GT(path.size(), 260u);
    EXPECT_EQ(WriteWholeFile(path, View("deep")), FileError::None);
    EXPECT_EQ(Content(path), "deep");
    EXPECT_EQ(DeleteDocument(path), FileError::None);
}

// A walk notes what a folder lists; opened again through the folders noted, each is the file
// noted, until another file is put in its place.
TEST_F(FileRulesTest, WhatAFolderListsIsWhatOpensThereUntilReplaced) {
    fs::create_directory(Native(At("子文件夹")));
    Plant(At("子文件夹/文档.txt"), "listed");
    Plant(At("另一个.txt"), "another");
    const Folder top = Folder::Open(At(""));
    ASSERT_EQ(top.error(), FileError::None);
    // The lambda lists the folder and returns the entry with the given name. If the name is
    // missing, it records a failure and returns an empty entry so the test can go on.
    const auto find = [](const Folder& folder, const std::string& name) {
        const FolderListing listing = folder.List();
        EXPECT_FALSE(listing.error);
        for (const FolderEntry& entry : listing.entries) {
            if (entry.name == name) {
                return entry;
            }
        }
        ADD_FAILURE() << name << " not listed";
        return FolderEntry{};
    };
    const FolderEntry sub = find(top, "子文件夹");
    EXPECT_EQ(sub.kind, FolderEntry::Kind::Folder);
    const FolderEntry document = find(top.Child("子文件夹"), "文档.txt");
    EXPECT_EQ(document.kind, FolderEntry::Kind::Document);
    // The place is built only from what the walk noted: the start folder's identity, one step into
    // the subfolder with its listed identity, and the document's listed identity.
    const DocumentPlace place{.path = At("子文件夹/文档.txt"),
                              .start = At(""),
                              .startIdentity = top.identity(),
                              .below = std::make_shared<std::vector<FolderStep>>(
                                  std::vector<FolderStep>{{"子文件夹", sub.identity}}),
                              .name = "文档.txt",
                              .identity = document.identity,
                              .named = false};

    const Folder held = OpenPlaceFolder(place);
    EXPECT_EQ(held.error(), FileError::None);
    EXPECT_EQ(DocumentReader::Open(held, place).error(), FileError::None);
    fs::rename(Native(At("另一个.txt")), Native(At("子文件夹/文档.txt")));
    // The rename puts a different file under the same name. Opening through the held folder now
    // fails with Replaced because the identity no longer matches the one noted.
    EXPECT_EQ(DocumentReader::Open(held, place).error(), FileError::Replaced);
    EXPECT_EQ(Content(At("子文件夹/文档.txt")), "another");
}

}  // namespace
}  // namespace ruvo::platform
