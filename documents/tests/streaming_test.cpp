#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <future>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "container_stream.h"
#include "copy_check.h"
#include "overlapped_io.h"
#include "random_bytes.h"
#include "ruvo/cipher/container.h"
#include "ruvo/documents/document_flow.h"
#include "ruvo/platform/folder.h"
#include "ruvo/testing/temp_folder.h"

// The flows read and write documents a piece at a time; these tests use pieces of a few
// blocks so that every piece boundary of the container is crossed by small documents.
namespace ruvo::documents {
namespace {

using cipher::testing::RandomContent;

using ruvo::testing::NativePath;
using ruvo::testing::ReadTestFile;
using ruvo::testing::TempFolder;
using ruvo::testing::WriteTestFile;

using Entries = std::vector<std::string>;

constexpr std::size_t kSmallChunk = 32;  // the first piece holds the header and 28 data bytes
constexpr const char* kPassword = "QWERTYUIOPASDFGHJKLZXCVBNM5927384610#";

struct Request {
    std::string path;
    std::string password;
    FlowOptions options;
};

Request MakeRequest(const std::string& path, std::size_t chunkSize, bool deleteOriginal = false,
                    const std::string& password = kPassword) {
    return {path, password, {.deleteOriginal = deleteOriginal, .chunkSize = chunkSize}};
}

DocumentOutcome RunFlow(bool encrypt, const Request& request) {
    return encrypt ? EncryptDocument(request.path, request.password, request.options)
                   : DecryptDocument(request.path, request.password, request.options);
}

std::string Encrypted(const std::string& content, const std::string& password = kPassword) {
    return std::string(AsText(cipher::EncryptData(AsBytes(content), password)));
}

TEST(StreamingTest, CopiesEqualTheWholeDocumentTransformAroundPieceBoundaries) {
    // Data lengths on either side of the first and later piece ends, and container sizes on
    // either side of a piece (25..28 data bytes fill one piece of 32, 29 start a second).
    const std::size_t sizes[] = {1, 4, 5, 12, 13, 27, 28, 29, 36, 37, 59, 60, 61, 92, 93, 1000};
    // Decryption with other pieces than encryption: the two never need to agree.
    const std::size_t decryptChunks[] = {kSmallChunk, 8, 44};
    for (const std::size_t size : sizes) {
        for (const bool deleteOriginal : {false, true}) {
            SCOPED_TRACE(::testing::Message() << size << " bytes, delete " << deleteOriginal);
            const TempFolder folder;
            const std::string content = RandomContent(size, static_cast<unsigned>(size));
            WriteTestFile(folder / "doc.bin", content);

            const DocumentOutcome encrypted =
                RunFlow(true, MakeRequest(folder / "doc.bin", kSmallChunk, deleteOriginal));
            EXPECT_TRUE(encrypted.ok());
            EXPECT_EQ(encrypted.originalDeleted(), deleteOriginal);
            const std::string container = ReadTestFile(folder / "doc-加密-.bin");
            EXPECT_EQ(container, Encrypted(content));

            const DocumentOutcome decrypted = RunFlow(
                false,
                MakeRequest(folder / "doc-加密-.bin", decryptChunks[size % 3], deleteOriginal));
            EXPECT_TRUE(decrypted.ok());
            EXPECT_EQ(decrypted.originalDeleted(), deleteOriginal);
            EXPECT_EQ(ReadTestFile(folder / "doc_解密_.bin"), content);
        }
    }
}

// A piece larger than the check's slices is read back and compared slice by slice; slices
// and pieces end apart, the last slice of a piece shorter than the others.
TEST(StreamingTest, LargePiecesAreCheckedSliceBySlice) {
    const std::string content = RandomContent(3 * CopyCheck::kSliceSize + 13, 5);
    for (const std::size_t chunk : {kDefaultChunkSize, CopyCheck::kSliceSize + 24}) {
        SCOPED_TRACE(chunk);
        const TempFolder folder;
        WriteTestFile(folder / "doc.bin", content);
        EXPECT_TRUE(RunFlow(true, MakeRequest(folder / "doc.bin", chunk, true)).originalDeleted());
        EXPECT_TRUE(
            RunFlow(false, MakeRequest(folder / "doc-加密-.bin", chunk, true)).originalDeleted());
        EXPECT_EQ(ReadTestFile(folder / "doc_解密_.bin"), content);
        EXPECT_EQ(folder.Entries(), Entries{"doc_解密_.bin"});
    }
}

// Progress counts the document's bytes once, also when the document is to be deleted: the
// check of the copy goes along with the transform.
TEST(StreamingTest, ProgressClimbsToTheDocumentSize) {
    for (const bool deleteOriginal : {false, true}) {
        const TempFolder folder;
        WriteTestFile(folder / "doc.bin", RandomContent(100, 1));
        for (const bool encrypt : {true, false}) {
            SCOPED_TRACE(::testing::Message()
                         << "encrypt " << encrypt << ", delete " << deleteOriginal);
            std::vector<std::int64_t> done;
            Request request = MakeRequest(folder / (encrypt ? "doc.bin" : "doc-加密-.bin"),
                                          kSmallChunk, deleteOriginal);
            const std::int64_t total = encrypt ? 100 : 104;
            request.options.progress = [&](std::int64_t bytes, std::int64_t all) {
                EXPECT_EQ(all, total);
                done.push_back(bytes);
            };
            const DocumentOutcome outcome = RunFlow(encrypt, request);
            EXPECT_TRUE(outcome.ok());
            EXPECT_EQ(outcome.originalDeleted(), deleteOriginal);
            ASSERT_GE(done.size(), 3u);  // the start, and a report for each of several pieces
            EXPECT_EQ(done.front(), 0);
            EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
            EXPECT_EQ(done.back(), total);
        }
    }
}

// An earlier copy that may be replaced stays whole when the container is turned away: the
// size and the length are judged before the copy is started.
TEST(StreamingTest, DecryptionRejectsTheLengthBeforeCreatingTheCopy) {
    const std::string content = RandomContent(50, 2);
    const std::string container = Encrypted(content);  // 56 bytes, seven blocks
    struct Case {
        const char* what;
        std::string encrypted;
        std::string password;
        Fault failure;
    };
    const Case cases[] = {
        {"wrong password", container, "wrong", Fault::WrongPassword},
        {"one block short", container.substr(0, 48), kPassword, Fault::WrongPassword},
        {"one block more", container + container.substr(8, 8), kPassword, Fault::WrongPassword},
        {"not whole blocks", container.substr(0, 53), kPassword, Fault::Incomplete},
        {"less than a block", container.substr(0, 5), "any", Fault::Incomplete},
        {"right password", container, kPassword, Fault::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TempFolder folder;
        WriteTestFile(folder / "doc-加密-.txt", c.encrypted);
        WriteTestFile(folder / "doc_解密_.txt", "earlier copy");

        Request request = MakeRequest(folder / "doc-加密-.txt", 16, false, c.password);
        request.options.replaceExisting = true;
        const DocumentOutcome outcome = RunFlow(false, request);
        EXPECT_EQ(outcome.failure.fault, c.failure);
        EXPECT_EQ(folder.Entries(), (Entries{"doc-加密-.txt", "doc_解密_.txt"}));
        EXPECT_EQ(ReadTestFile(folder / "doc-加密-.txt"), c.encrypted);
        EXPECT_EQ(ReadTestFile(folder / "doc_解密_.txt"),
                  c.failure == Fault::None ? content : "earlier copy");
    }
}

// Another program that writes to the document while it is read must not leave a copy that
// silently lacks the document's end or holds a mixture.
TEST(StreamingTest, DocumentChangedWhileReadLeavesEarlierCopyAndDocument) {
    const std::string content = RandomContent(200, 3);
    for (const bool encrypt : {true, false}) {
        for (const bool grow : {true, false}) {
            SCOPED_TRACE(::testing::Message() << "encrypt " << encrypt << ", grow " << grow);
            const TempFolder folder;
            const std::string dropped = folder / (encrypt ? "doc.txt" : "doc-加密-.txt");
            const std::string copy = folder / (encrypt ? "doc-加密-.txt" : "doc_解密_.txt");
            WriteTestFile(dropped, encrypt ? content : Encrypted(content));
            WriteTestFile(copy, "earlier copy");

            Request request = MakeRequest(dropped, kSmallChunk, true);
            request.options.replaceExisting = true;
            bool changed = false;
            request.options.progress = [&](std::int64_t done, std::int64_t) {
                if (done > 0 && !changed) {
                    changed = true;
                    std::filesystem::resize_file(NativePath(dropped), grow ? 1000 : 100);
                }
            };
            const DocumentOutcome outcome = RunFlow(encrypt, request);
            EXPECT_TRUE(changed);
            EXPECT_EQ(outcome.end, FlowEnd::Failed);
            EXPECT_EQ(outcome.failure.fault, Fault::ChangedWhileRead);
            EXPECT_TRUE(outcome.copyPath.empty());
            EXPECT_FALSE(outcome.originalDeleted());
            EXPECT_EQ(ReadTestFile(copy), "earlier copy");
            EXPECT_EQ(folder.Entries().size(), 2u);
        }
    }
}

// The check before a document is deleted, driven as the flows drive it: the copy's file is
// read back piece by piece and must hold the document, whatever the flow believes it wrote.
TEST(StreamingTest, CheckFindsAnyDifferenceBetweenCopyAndDocument) {
    const std::string content = RandomContent(100, 4);
    const std::string container = Encrypted(content);
    std::string flipped = content;
    flipped[70] ^= 1;  // in the third piece
    std::string damaged = container;
    damaged[50] ^= 1;  // a block after the first, which the length check cannot see
    struct Case {
        const char* what;
        bool encrypted;      // an encrypted copy of a document; else a decrypted copy
        std::string source;  // the document as read
        std::string inFile;  // what the copy's file holds
        bool passes;
    };
    const Case cases[] = {
        {"equal", true, content, container, true},
        {"both empty", true, "", "", true},
        {"a changed byte in the document", true, flipped, container, false},
        {"a damaged block", true, content, damaged, false},
        {"a byte more", true, content, container + "x", false},
        {"a byte less", true, content, container.substr(1), false},
        {"another password", true, content, Encrypted(content, "other"), false},
        {"empty copy of a document", true, content, "", false},
        {"decrypted, equal", false, container, content, true},
        {"decrypted, a changed byte", false, container, flipped, false},
        {"decrypted, a byte less", false, container, content.substr(0, 99), false},
    };
    std::vector<std::uint8_t> room(CopyCheck::RoomSize());
    std::vector<std::uint8_t> written(kSmallChunk + cipher::kContainerBlockSize);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TempFolder folder;
        const platform::Folder held = platform::Folder::Open(folder.path());
        platform::AtomicFileWriter copy = platform::AtomicFileWriter::Create(held, "copy");
        ASSERT_EQ(copy.Append(AsBytes(c.inFile)), platform::FileError::None);
        // The pieces a flow writes, from the codec, while the file holds inFile whatever they
        // are.
        cipher::ContainerEncoder encoder(c.source.size(), kPassword);
        cipher::ContainerDecoder decoder(c.source.size(), kPassword);
        CopyCheck check(copy, c.encrypted ? encoder.containerSize() : c.source.size(), kPassword,
                        room);
        for (std::size_t at = 0; at < c.source.size(); at += kSmallChunk) {
            const ByteView piece = AsBytes(std::string_view(c.source).substr(at, kSmallChunk));
            const cipher::CodecStep step =
                c.encrypted ? encoder.Encode(piece, written) : decoder.Decode(piece, written);
            ASSERT_TRUE(step.ok());
            const ByteView put = std::span(written).first(step.written);
            if (c.encrypted) {
                check.TakeEncipheredPiece(piece, put.size());
            } else {
                check.TakeDecipheredPiece(piece, put.size());
            }
        }
        const std::uint64_t dataLength =
            c.encrypted ? c.source.size() : decoder.dataLength().value_or(0);
        // As the flows do it: the whole checked before the copy is named.
        const bool passed = check.Passed(dataLength);
        const bool named = copy.Commit() == platform::FileError::None && copy.NamedIn(held, "copy");
        EXPECT_EQ(passed && named, c.passes);
    }
}

// The checks' thread may hold a job waiting behind the running one, never more: the flows keep
// a piece's buffers only as long as that allows.
TEST(StreamingTest, JobThreadQueuesUpToItsDepthAndRunsInOrder) {
    JobThread thread(2);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::vector<int> order;  // touched only by the thread's jobs, read after Wait
    std::atomic<bool> thirdQueued = false;
    thread.Run([&order, released] {
        released.wait();
        order.push_back(1);
    });
    thread.Run([&order] { order.push_back(2); });  // waits behind the first, Run returns
    std::thread third([&] {
        thread.Run([&order] { order.push_back(3); });
        thirdQueued = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(thirdQueued) << "a third job was queued while two waited or ran";
    release.set_value();
    third.join();
    thread.Wait();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace ruvo::documents
