/*
 * Tests that WordsFor turns each kind of document outcome into its status lines, its command-line
 * failure class and, for refused names, a message-box text, and that SeveralDocumentsWords does
 * the same for a drop of several documents. The expected lines are built from Source rather than
 * written as bytes, so a change of wording fails only the text test. The Failed and Written
 * helpers fill the DocumentOutcome fields that decide the words and leave every other field at its
 * default. Cancelled flows pass a document name to StatusLines, which fills it into the status
 * text's placeholder.
 */
#include "ruvo/wording/outcome_words.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace ruvo::wording {
namespace {

using documents::Deletion;
using documents::DocumentOutcome;
using documents::Fault;
using documents::FlowEnd;
using documents::FlowFailure;
using documents::Operation;
using platform::CopyNameHolder;
using platform::FileError;
using Lines = std::vector<std::string>;

// An outcome whose flow ended in failure; no copy path, deletion or refusal is set, so only
// operation and failure decide the words.
DocumentOutcome Failed(Operation operation, FlowFailure failure) {
    return {.operation = operation, .end = FlowEnd::Failed, .failure = failure};
}

// An outcome whose copy was written. The fixed copy path appears in none of the expected lines, so
// its value does not affect these checks. deleteError defaults to None; the cases pass one only
// with Deletion::DeleteFailed.
DocumentOutcome Written(Operation operation, Deletion deletion,
                        FileError deleteError = FileError::None) {
    return {.operation = operation,
            .end = FlowEnd::CopyWritten,
            .copyPath = "/d/a-加密-.txt",
            .deletion = deletion,
            .deleteError = deleteError};
}

// A status line as the table's rows make it: a text alone, or a failure and its reason.
std::string Line(Text text) {
    // Copies Source's view into a std::string so that the expected rows have the element type of
    // Lines.
    return std::string(Source(text));
}
// A failure line and its reason joined by one space: Line(Text::EncryptFailed, Text::NotFound) is
// the EncryptFailed bytes, ' ', then the NotFound bytes.
std::string Line(Text failure, Text reason) {
    return Line(failure) + ' ' + Line(reason);
}

// The status lines and the command-line class of every kind of outcome; the bytes of each row
// are the table test's.
TEST(OutcomeWordsTest, EveryOutcomeHasItsStatusLinesAndClass) {
    // Short names keep each case on a few lines.
    constexpr Operation kEncrypt = Operation::Encryption;
    constexpr Operation kDecrypt = Operation::Decryption;
    // One case: the outcome, its expected status lines in order, and its expected class, where an
    // empty optional means the outcome is not a failure. The same FileError can give different
    // words by Fault: NotFound reads as NotFound but writes as FolderMissing; IsFolder as
    // DroppedFolder or FolderInTheWay; InUse as InUse with ClassCannotRead, or CopyInUse with
    // ClassCopyNameTaken; TooLarge has ClassTooLarge as a read fault, ClassCannotWrite as a write
    // fault. A failed deletion picks its reason from deleteError: NoAccess gives ReadOnlyOriginal,
    // NotRegular LinkKept, WriteFailed CannotDelete, InUse InUse.
    const struct {
        DocumentOutcome outcome;
        Lines lines;
        std::optional<Text> failureClass;
    } cases[] = {
        {Written(kEncrypt, Deletion::NotAsked), {Line(Text::Encrypted)}, {}},
        {Written(kDecrypt, Deletion::NotAsked), {Line(Text::Decrypted)}, {}},
        {Written(kEncrypt, Deletion::Deleted),
         {Line(Text::Encrypted), Line(Text::OriginalDeleted)},
         {}},
        {Written(kDecrypt, Deletion::Deleted),
         {Line(Text::Decrypted), Line(Text::EncryptedOriginalDeleted)},
         {}},
        {Written(kEncrypt, Deletion::DeleteFailed, FileError::NoAccess),
         {Line(Text::Encrypted), Line(Text::OriginalNotDeleted, Text::ReadOnlyOriginal)},
         {}},
        {Written(kDecrypt, Deletion::DeleteFailed, FileError::NotRegular),
         {Line(Text::Decrypted), Line(Text::EncryptedOriginalNotDeleted, Text::LinkKept)},
         {}},
        {Written(kEncrypt, Deletion::DeleteFailed, FileError::WriteFailed),
         {Line(Text::Encrypted), Line(Text::OriginalNotDeleted, Text::CannotDelete)},
         {}},
        {Written(kEncrypt, Deletion::DocumentChanged),
         {Line(Text::Encrypted), Line(Text::OriginalNotDeleted, Text::KeptChanged)},
         {}},
        {Written(kDecrypt, Deletion::DocumentMoved),
         {Line(Text::Decrypted), Line(Text::EncryptedOriginalNotDeleted, Text::KeptMoved)},
         {}},
        {Written(kEncrypt, Deletion::FolderMoved),
         {Line(Text::Encrypted), Line(Text::OriginalNotDeleted, Text::KeptFolderMoved)},
         {}},
        {Written(kDecrypt, Deletion::CopyMoved),
         {Line(Text::Decrypted), Line(Text::EncryptedOriginalNotDeleted, Text::KeptCopyMoved)},
         {}},
        {Failed(kEncrypt, {Fault::CheckFailed}),
         {Line(Text::EncryptFailed, Text::CheckFailed)},
         Text::ClassCheckFailed},
        {Failed(kEncrypt, {Fault::ReadFailed, FileError::NotFound}),
         {Line(Text::EncryptFailed, Text::NotFound)},
         Text::ClassCannotRead},
        {Failed(kEncrypt, {Fault::ReadFailed, FileError::IsFolder}),
         {Line(Text::EncryptFailed, Text::DroppedFolder)},
         Text::ClassCannotRead},
        {Failed(kEncrypt, {Fault::ReadFailed, FileError::NoAccess}),
         {Line(Text::EncryptFailed, Text::NoReadAccess)},
         Text::ClassCannotRead},
        {Failed(kEncrypt, {Fault::ReadFailed, FileError::NotRegular}),
         {Line(Text::EncryptFailed, Text::NotRegular)},
         Text::ClassCannotRead},
        {Failed(kEncrypt, {Fault::ReadFailed, FileError::ReadFailed}),
         {Line(Text::EncryptFailed, Text::CannotRead)},
         Text::ClassCannotRead},
        {Failed(kDecrypt, {Fault::ChangedWhileRead}),
         {Line(Text::DecryptFailed, Text::ChangedWhileRead)},
         Text::ClassCannotRead},
        {Failed(kEncrypt, {Fault::TooLarge, FileError::TooLarge}),
         {Line(Text::EncryptFailed, Text::TooLarge)},
         Text::ClassTooLarge},
        // Memory, open files and other programs are the system's, never the document's size.
        {Failed(kEncrypt, {Fault::OutOfMemory}),
         {Line(Text::EncryptFailed, Text::OutOfMemory)},
         Text::ClassOutOfMemory},
        {Failed(kDecrypt, {Fault::OutOfMemory, FileError::OutOfMemory}),
         {Line(Text::DecryptFailed, Text::OutOfMemory)},
         Text::ClassOutOfMemory},
        {Failed(kEncrypt, {Fault::ReadFailed, FileError::TooManyOpenFiles}),
         {Line(Text::EncryptFailed, Text::TooManyOpenFiles)},
         Text::ClassCannotRead},
        {Failed(kEncrypt, {Fault::WriteFailed, FileError::TooManyOpenFiles}),
         {Line(Text::EncryptFailed, Text::TooManyOpenFiles)},
         Text::ClassCannotWrite},
        {Failed(kEncrypt, {Fault::WriteFailed, FileError::TooLargeForPlace}),
         {Line(Text::EncryptFailed, Text::TooLargeForPlace)},
         Text::ClassCannotWrite},
        {Failed(kDecrypt, {Fault::ReadFailed, FileError::InUse}),
         {Line(Text::DecryptFailed, Text::InUse)},
         Text::ClassCannotRead},
        {Failed(kEncrypt, {Fault::WriteFailed, FileError::InUse}),
         {Line(Text::EncryptFailed, Text::CopyInUse)},
         Text::ClassCopyNameTaken},
        {Failed(kEncrypt, {Fault::ReadFailed, FileError::DeviceName}),
         {Line(Text::EncryptFailed, Text::DeviceName)},
         Text::ClassCannotRead},
        {Failed(kDecrypt, {Fault::WriteFailed, FileError::DeviceName}),
         {Line(Text::DecryptFailed, Text::BadCopyName)},
         Text::ClassCannotWrite},
        {Written(kEncrypt, Deletion::DeleteFailed, FileError::InUse),
         {Line(Text::Encrypted), Line(Text::OriginalNotDeleted, Text::InUse)},
         {}},
        {Failed(kDecrypt, {Fault::WrongPassword}),
         {Line(Text::DecryptFailed, Text::WrongPassword)},
         Text::ClassWrongPassword},
        {Failed(kDecrypt, {Fault::Incomplete}),
         {Line(Text::DecryptFailed, Text::Incomplete)},
         Text::ClassIncomplete},
        {Failed(kEncrypt, {Fault::WriteFailed, FileError::NoAccess}),
         {Line(Text::EncryptFailed, Text::NoWriteAccess)},
         Text::ClassCannotWrite},
        {Failed(kEncrypt, {Fault::WriteFailed, FileError::NotFound}),
         {Line(Text::EncryptFailed, Text::FolderMissing)},
         Text::ClassCannotWrite},
        {Failed(kEncrypt, {Fault::WriteFailed, FileError::NoSpace}),
         {Line(Text::EncryptFailed, Text::NoSpace)},
         Text::ClassCannotWrite},
        {Failed(kEncrypt, {Fault::WriteFailed, FileError::InvalidName}),
         {Line(Text::EncryptFailed, Text::BadCopyName)},
         Text::ClassCannotWrite},
        {Failed(kEncrypt, {Fault::WriteFailed, FileError::NameTooLong}),
         {Line(Text::EncryptFailed, Text::CopyNameTooLong)},
         Text::ClassCannotWrite},
        {Failed(kEncrypt, {Fault::WriteFailed, FileError::TooLarge}),
         {Line(Text::EncryptFailed, Text::TooLarge)},
         Text::ClassCannotWrite},
        {Failed(kEncrypt, {Fault::WriteFailed, FileError::WriteFailed}),
         {Line(Text::EncryptFailed, Text::CannotWrite)},
         Text::ClassCannotWrite},
        {Failed(kEncrypt, {Fault::WriteFailed, FileError::Exists}),
         {Line(Text::EncryptFailed, Text::CopyExists)},
         Text::ClassCopyNameTaken},
        {Failed(kEncrypt, {Fault::WriteFailed, FileError::IsFolder}),
         {Line(Text::EncryptFailed, Text::FolderInTheWay)},
         Text::ClassCopyNameTaken},
        {Failed(kDecrypt, {.fault = Fault::CopyNameHeld, .holder = CopyNameHolder::OwnFile}),
         {Line(Text::DecryptFailed, Text::CopyExists)},
         Text::ClassCopyNameTaken},
        {Failed(kEncrypt, {.fault = Fault::CopyNameHeld, .holder = CopyNameHolder::ReadOnlyFile}),
         {Line(Text::EncryptFailed, Text::ReadOnlyCopy)},
         Text::ClassCopyNameTaken},
        {Failed(kEncrypt, {.fault = Fault::CopyNameHeld, .holder = CopyNameHolder::OtherUsersFile}),
         {Line(Text::EncryptFailed, Text::OtherUsersCopy)},
         Text::ClassCopyNameTaken},
        {Failed(kEncrypt, {.fault = Fault::CopyNameHeld, .holder = CopyNameHolder::Folder}),
         {Line(Text::EncryptFailed, Text::FolderInTheWay)},
         Text::ClassCopyNameTaken},
        {Failed(kEncrypt, {.fault = Fault::CopyNameHeld, .holder = CopyNameHolder::OtherEntry}),
         {Line(Text::EncryptFailed, Text::OtherEntryInTheWay)},
         Text::ClassCopyNameTaken},
    };
    // Each written case expects the success line first, then one deletion line unless deletion was
    // NotAsked; each failed case expects one line. SCOPED_TRACE prints the last expected line, so
    // a failing case is named by the line it should end with.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines.back());
        // StatusLines is given only the words here; these cases need no document name, since none
        // of their texts is expected with a name filled in.
        const OutcomeWords words = WordsFor(c.outcome);
        EXPECT_EQ(StatusLines(words), c.lines);
        // Written cases expect an empty class even when deletion failed, so a kept original never
        // gives a failure class.
        EXPECT_EQ(words.failureClass, c.failureClass);
        // No case here ends as Refused, so none may carry a message-box text.
        EXPECT_FALSE(words.refusal);
    }
}

// A refused name ends the flow before any copy: the words carry only the refusal text, shown in a
// message box, and StatusLines gives nothing.
TEST(OutcomeWordsTest, RefusedNamesGetAMessageBoxAndNoStatus) {
    const struct {
        Operation operation;
        documents::NameRefusal refusal;
        Text text;
    } cases[] = {
        {Operation::Encryption, documents::NameRefusal::AlreadyEncrypted, Text::AlreadyEncrypted},
        {Operation::Decryption, documents::NameRefusal::NotEncrypted, Text::NotEncrypted},
    };
    for (const auto& c : cases) {
        const OutcomeWords words =
            WordsFor({.operation = c.operation, .end = FlowEnd::Refused, .refusal = c.refusal});
        // ASSERT_TRUE leaves the test on an empty refusal, so the dereference below is never
        // reached on an empty optional.
        ASSERT_TRUE(words.refusal);
        EXPECT_EQ(*words.refusal, c.text);
        EXPECT_TRUE(StatusLines(words).empty());
    }
}

// A flow the user stopped names the document in its own status, with no reason of a failure
// beside it.
TEST(OutcomeWordsTest, CancelledFlowsNameTheDocument) {
    // Each operation pairs with its own cancelled text, whose %1 takes the document name.
    const struct {
        Operation operation;
        Text status;
    } cases[] = {
        {Operation::Encryption, Text::EncryptionCancelled},
        {Operation::Decryption, Text::DecryptionCancelled},
    };
    for (const auto& c : cases) {
        // Fault::Cancelled is built through Failed like any failure, yet it must not give the
        // failure-plus-reason line of the other faults.
        const OutcomeWords words = WordsFor(Failed(c.operation, {Fault::Cancelled}));
        // The expected single line is the cancelled text with %1 filled by the name, so "报表.xlsx"
        // must appear in the line StatusLines returns.
        EXPECT_EQ(StatusLines(words, {}, "报表.xlsx"),
                  Lines{Fill(Source(c.status), {"报表.xlsx"})});
        EXPECT_EQ(words.failureClass, Text::ClassCancelled);
        // No reason is set, so nothing is joined after the cancelled line.
        EXPECT_FALSE(words.reason);
    }
}

// A drop of several documents has no DocumentOutcome; SeveralDocumentsWords still gives the
// failure-plus-reason line, with SeveralDocuments as the reason for either operation.
TEST(OutcomeWordsTest, SeveralDocumentsFailWithTheirOwnReason) {
    EXPECT_EQ(StatusLines(SeveralDocumentsWords(Operation::Encryption)),
              Lines{Line(Text::EncryptFailed, Text::SeveralDocuments)});
    EXPECT_EQ(StatusLines(SeveralDocumentsWords(Operation::Decryption)),
              Lines{Line(Text::DecryptFailed, Text::SeveralDocuments)});
}

}  // namespace
}  // namespace ruvo::wording
