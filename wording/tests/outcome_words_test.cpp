#include "ruvo/wording/outcome_words.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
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

DocumentOutcome Failed(Operation operation, FlowFailure failure) {
    return {.operation = operation, .end = FlowEnd::Failed, .failure = failure};
}

DocumentOutcome Written(Operation operation, Deletion deletion,
                        FileError deleteError = FileError::None) {
    return {.operation = operation,
            .end = FlowEnd::CopyWritten,
            .copyPath = "/d/a-加密-.txt",
            .deletion = deletion,
            .deleteError = deleteError};
}

std::string ClassOf(const OutcomeWords& words) {
    return words.failureClass ? std::string(Source(*words.failureClass)) : std::string();
}

// The status lines and the command-line class of every kind of outcome, byte for byte.
TEST(OutcomeWordsTest, EveryOutcomeHasItsStatusLinesAndClass) {
    constexpr Operation kEncrypt = Operation::Encryption;
    constexpr Operation kDecrypt = Operation::Decryption;
    const struct {
        DocumentOutcome outcome;
        Lines lines;
        std::string failureClass;
    } cases[] = {
        {Written(kEncrypt, Deletion::NotAsked), {"加密文件成功....."}, ""},
        {Written(kDecrypt, Deletion::NotAsked), {"解密文件成功....."}, ""},
        {Written(kEncrypt, Deletion::Deleted), {"加密文件成功.....", "删除原文件成功..."}, ""},
        {Written(kDecrypt, Deletion::Deleted), {"解密文件成功.....", "删除加密原文件成功..."}, ""},
        {Written(kEncrypt, Deletion::DeleteFailed, FileError::NoAccess),
         {"加密文件成功.....", "删除原文件失败！ 原文件只读或没有删除权限"},
         ""},
        {Written(kDecrypt, Deletion::DeleteFailed, FileError::NotRegular),
         {"解密文件成功.....", "删除加密原文件失败！ 拖放的是链接，链接与原文件都未删除"},
         ""},
        {Written(kEncrypt, Deletion::DeleteFailed, FileError::WriteFailed),
         {"加密文件成功.....", "删除原文件失败！ 无法删除原文件"},
         ""},
        {Written(kEncrypt, Deletion::CheckFailed),
         {"加密文件成功.....", "删除原文件失败！ 副本读回校验不符，原文件未删除"},
         "the copy read back did not match"},
        {Failed(kEncrypt, {Fault::ReadFailed, FileError::NotFound}),
         {"加密文件失败！ 找不到该文件"},
         "cannot read the document"},
        {Failed(kEncrypt, {Fault::ReadFailed, FileError::IsFolder}),
         {"加密文件失败！ 拖放的是文件夹，不是文件"},
         "cannot read the document"},
        {Failed(kEncrypt, {Fault::ReadFailed, FileError::NoAccess}),
         {"加密文件失败！ 没有读取该文件的权限"},
         "cannot read the document"},
        {Failed(kEncrypt, {Fault::ReadFailed, FileError::NotRegular}),
         {"加密文件失败！ 不是普通文件"},
         "cannot read the document"},
        {Failed(kEncrypt, {Fault::ReadFailed, FileError::ReadFailed}),
         {"加密文件失败！ 无法读取该文件"},
         "cannot read the document"},
        {Failed(kDecrypt, {Fault::ChangedWhileRead}),
         {"解密文件失败！ 文件在处理过程中被改动，请稍后再试"},
         "cannot read the document"},
        {Failed(kEncrypt, {Fault::TooLarge, FileError::TooLarge}),
         {"加密文件失败！ 文件太大，无法处理"},
         "the document is too large"},
        {Failed(kDecrypt, {Fault::WrongPassword}),
         {"解密文件失败！ 密码错误，或文件不是用本软件加密的"},
         "wrong password"},
        {Failed(kDecrypt, {Fault::Incomplete}),
         {"解密文件失败！ 不是完整的加密文件"},
         "not a whole encrypted document"},
        {Failed(kEncrypt, {Fault::WriteFailed, FileError::NoAccess}),
         {"加密文件失败！ 没有在该文件夹写入的权限"},
         "cannot write the copy"},
        {Failed(kEncrypt, {Fault::WriteFailed, FileError::NotFound}),
         {"加密文件失败！ 目标文件夹不存在"},
         "cannot write the copy"},
        {Failed(kEncrypt, {Fault::WriteFailed, FileError::NoSpace}),
         {"加密文件失败！ 磁盘空间不足"},
         "cannot write the copy"},
        {Failed(kEncrypt, {Fault::WriteFailed, FileError::InvalidName}),
         {"加密文件失败！ 副本文件名无效"},
         "cannot write the copy"},
        {Failed(kEncrypt, {Fault::WriteFailed, FileError::NameTooLong}),
         {"加密文件失败！ 副本文件名太长"},
         "cannot write the copy"},
        {Failed(kEncrypt, {Fault::WriteFailed, FileError::TooLarge}),
         {"加密文件失败！ 文件太大，无法处理"},
         "cannot write the copy"},
        {Failed(kEncrypt, {Fault::WriteFailed, FileError::WriteFailed}),
         {"加密文件失败！ 无法写入副本"},
         "cannot write the copy"},
        {Failed(kEncrypt, {Fault::WriteFailed, FileError::Exists}),
         {"加密文件失败！ 已有同名副本，未替换"},
         "the copy's name is taken"},
        {Failed(kEncrypt, {Fault::WriteFailed, FileError::IsFolder}),
         {"加密文件失败！ 已有同名文件夹"},
         "the copy's name is taken"},
        {Failed(kDecrypt, {.fault = Fault::CopyNameHeld, .holder = CopyNameHolder::OwnFile}),
         {"解密文件失败！ 已有同名副本，未替换"},
         "the copy's name is taken"},
        {Failed(kEncrypt, {.fault = Fault::CopyNameHeld, .holder = CopyNameHolder::ReadOnlyFile}),
         {"加密文件失败！ 已有同名只读文件，不能替换"},
         "the copy's name is taken"},
        {Failed(kEncrypt, {.fault = Fault::CopyNameHeld, .holder = CopyNameHolder::OtherUsersFile}),
         {"加密文件失败！ 已有他人的同名文件，不能替换"},
         "the copy's name is taken"},
        {Failed(kEncrypt, {.fault = Fault::CopyNameHeld, .holder = CopyNameHolder::Folder}),
         {"加密文件失败！ 已有同名文件夹"},
         "the copy's name is taken"},
        {Failed(kEncrypt, {.fault = Fault::CopyNameHeld, .holder = CopyNameHolder::OtherEntry}),
         {"加密文件失败！ 已有同名的链接或特殊文件，不能替换"},
         "the copy's name is taken"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines.back());
        const OutcomeWords words = WordsFor(c.outcome);
        EXPECT_EQ(StatusLines(words), c.lines);
        EXPECT_EQ(ClassOf(words), c.failureClass);
        EXPECT_FALSE(words.refusal);
    }
}

TEST(OutcomeWordsTest, RefusedNamesGetAMessageBoxAndNoStatus) {
    const struct {
        Operation operation;
        documents::NameRefusal refusal;
        std::string text;
    } cases[] = {
        {Operation::Encryption, documents::NameRefusal::AlreadyEncrypted,
         "该文件已加密 不需要在次加密 否则将导致文件损坏"},
        {Operation::Decryption, documents::NameRefusal::NotEncrypted, "该文件未加密 不需要解密"},
    };
    for (const auto& c : cases) {
        const OutcomeWords words =
            WordsFor({.operation = c.operation, .end = FlowEnd::Refused, .refusal = c.refusal});
        ASSERT_TRUE(words.refusal);
        EXPECT_EQ(Source(*words.refusal), c.text);
        EXPECT_TRUE(StatusLines(words).empty());
    }
    EXPECT_EQ(Source(Text::RefusalTitle), "提示：");
}

TEST(OutcomeWordsTest, SeveralDocumentsFailWithTheirOwnReason) {
    EXPECT_EQ(StatusLines(SeveralDocumentsWords(Operation::Encryption)),
              Lines{"加密文件失败！ 一次只能拖放一个文件"});
    EXPECT_EQ(StatusLines(SeveralDocumentsWords(Operation::Decryption)),
              Lines{"解密文件失败！ 一次只能拖放一个文件"});
}

// The rows no document outcome above shows, byte for byte: the front ends' own notices and
// the command-line tool's lines about a run.
TEST(OutcomeWordsTest, TextsBesideTheOutcomesAreAsWritten) {
    const struct {
        Text text;
        std::string_view words;
    } rows[] = {
        {Text::RunsPasswordFile, "这是本次运行所用的密码文件，不处理"},
        {Text::SettingsFile, "这是本软件的设置文件，不处理"},
        {Text::SaveOwnPasswordFirst, "请先保存自设密码"},
        {Text::SettingsInOtherUsersFolder,
         "设置文件将位于其他用户的文件夹中，本次运行不保存密码："},
        {Text::SettingsFileNotOwned, "设置文件属于其他用户，未使用其中保存的密码："},
        {Text::SettingsFileWritableByOthers, "其他用户可以修改设置文件，未使用其中保存的密码："},
        {Text::SettingsFolderNotOwned, "设置文件夹属于其他用户，未使用其中保存的密码："},
        {Text::SettingsFolderWritableByOthers,
         "其他用户可以修改设置文件夹，未使用其中保存的密码："},
        {Text::OutputLost, "无法写入标准输出"},
        {Text::PasswordBeyondWindow, "密码超过38个字符，窗口的密码框无法输入该密码"},
        {Text::ClassOwnFile, "the run's own file"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Source(row.text), row.words);
    }
}

}  // namespace
}  // namespace ruvo::wording
