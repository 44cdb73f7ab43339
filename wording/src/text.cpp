/*
 * Holds the untranslated source of each Text value, and Source returns it by looking up the Text
 * in one constant table. Each Chinese row is wrapped in RUVO_TRANSLATE_NOOP, so the translation
 * tool collects it under the "Wording" context while the compiled table keeps only the literal.
 * The Class rows are plain English literals with no such mark, so the tool does not collect them.
 * A static_assert checks the table against the Text enumeration at build time, before RowOf ever
 * reads it.
 */
#include "ruvo/wording/text.h"

#include "ruvo/table_row.h"

// Marks a text for the translators' catalogue: lupdate reads it as QT_TRANSLATE_NOOP
// (-tr-function-alias QT_TRANSLATE_NOOP+=RUVO_TRANSLATE_NOOP); here it is the literal itself.
#define RUVO_TRANSLATE_NOOP(context, text) text

namespace ruvo::wording {
namespace {

// One row: the Text it answers for, and its bytes. source views a string literal, so the view
// stays valid for the whole run.
struct Entry {
    Text text;
    std::string_view source;
};

// RUVO_TRANSLATE_NOOP drops its "Wording" argument at compile time, so each source holds exactly
// the literal's bytes, and the golden list in the text test must repeat those bytes one for one.
constexpr Entry kTable[] = {
    {Text::Encrypted, RUVO_TRANSLATE_NOOP("Wording", "加密文件成功.....")},
    {Text::EncryptFailed, RUVO_TRANSLATE_NOOP("Wording", "加密文件失败！")},
    {Text::OriginalDeleted, RUVO_TRANSLATE_NOOP("Wording", "删除原文件成功...")},
    {Text::OriginalNotDeleted, RUVO_TRANSLATE_NOOP("Wording", "删除原文件失败！")},
    {Text::Decrypted, RUVO_TRANSLATE_NOOP("Wording", "解密文件成功.....")},
    {Text::DecryptFailed, RUVO_TRANSLATE_NOOP("Wording", "解密文件失败！")},
    {Text::EncryptedOriginalDeleted, RUVO_TRANSLATE_NOOP("Wording", "删除加密原文件成功...")},
    {Text::EncryptedOriginalNotDeleted, RUVO_TRANSLATE_NOOP("Wording", "删除加密原文件失败！")},

    {Text::RefusalTitle, RUVO_TRANSLATE_NOOP("Wording", "提示：")},
    {Text::AlreadyEncrypted,
     RUVO_TRANSLATE_NOOP("Wording", "该文件已加密 不需要在次加密 否则将导致文件损坏")},
    {Text::NotEncrypted, RUVO_TRANSLATE_NOOP("Wording", "该文件未加密 不需要解密")},

    {Text::SeveralDocuments, RUVO_TRANSLATE_NOOP("Wording", "一次只能拖放一个文件")},
    {Text::NotFound, RUVO_TRANSLATE_NOOP("Wording", "找不到该文件")},
    {Text::DroppedFolder, RUVO_TRANSLATE_NOOP("Wording", "拖放的是文件夹，不是文件")},
    {Text::NoReadAccess, RUVO_TRANSLATE_NOOP("Wording", "没有读取该文件的权限")},
    {Text::NotRegular, RUVO_TRANSLATE_NOOP("Wording", "不是普通文件")},
    {Text::CannotRead, RUVO_TRANSLATE_NOOP("Wording", "无法读取该文件")},
    {Text::ChangedWhileRead, RUVO_TRANSLATE_NOOP("Wording", "文件在处理过程中被改动，请稍后再试")},
    {Text::TooLarge, RUVO_TRANSLATE_NOOP("Wording", "文件太大，无法处理")},
    {Text::Incomplete, RUVO_TRANSLATE_NOOP("Wording", "不是完整的加密文件")},
    {Text::WrongPassword, RUVO_TRANSLATE_NOOP("Wording", "密码错误，或文件不是用本软件加密的")},
    {Text::NoWriteAccess, RUVO_TRANSLATE_NOOP("Wording", "没有在该文件夹写入的权限")},
    {Text::FolderMissing, RUVO_TRANSLATE_NOOP("Wording", "目标文件夹不存在")},
    {Text::NoSpace, RUVO_TRANSLATE_NOOP("Wording", "磁盘空间不足")},
    {Text::BadCopyName, RUVO_TRANSLATE_NOOP("Wording", "副本文件名无效")},
    {Text::CopyNameTooLong, RUVO_TRANSLATE_NOOP("Wording", "副本文件名太长")},
    {Text::FolderInTheWay, RUVO_TRANSLATE_NOOP("Wording", "已有同名文件夹")},
    {Text::CopyExists, RUVO_TRANSLATE_NOOP("Wording", "已有同名副本，未替换")},
    {Text::ReadOnlyCopy, RUVO_TRANSLATE_NOOP("Wording", "已有同名只读文件，不能替换")},
    {Text::OtherUsersCopy, RUVO_TRANSLATE_NOOP("Wording", "已有他人的同名文件，不能替换")},
    {Text::OtherEntryInTheWay,
     RUVO_TRANSLATE_NOOP("Wording", "已有同名的链接或特殊文件，不能替换")},
    {Text::CannotWrite, RUVO_TRANSLATE_NOOP("Wording", "无法写入副本")},
    {Text::CheckFailed, RUVO_TRANSLATE_NOOP("Wording", "副本读回校验不符，原文件未删除")},
    {Text::ReadOnlyOriginal, RUVO_TRANSLATE_NOOP("Wording", "原文件只读或没有删除权限")},
    {Text::LinkKept, RUVO_TRANSLATE_NOOP("Wording", "拖放的是链接，链接与原文件都未删除")},
    {Text::CannotDelete, RUVO_TRANSLATE_NOOP("Wording", "无法删除原文件")},
    {Text::RunsPasswordFile, RUVO_TRANSLATE_NOOP("Wording", "这是本次运行所用的密码文件，不处理")},
    {Text::SettingsFile, RUVO_TRANSLATE_NOOP("Wording", "这是本软件的设置文件，不处理")},

    {Text::SaveOwnPasswordFirst, RUVO_TRANSLATE_NOOP("Wording", "请先保存自设密码")},
    {Text::SettingsInOtherUsersFolder,
     RUVO_TRANSLATE_NOOP("Wording", "设置文件将位于其他用户的文件夹中，本次运行不保存密码：")},

    {Text::OutputLost, RUVO_TRANSLATE_NOOP("Wording", "无法写入标准输出")},
    // The window's password box takes 38 characters (password::kPasswordBoxLimit).
    {Text::PasswordBeyondWindow,
     RUVO_TRANSLATE_NOOP("Wording", "密码超过38个字符，窗口的密码框无法输入该密码")},

    {Text::ClassCannotRead, "cannot read the document"},
    {Text::ClassWrongPassword, "wrong password"},
    {Text::ClassTooLarge, "the document is too large"},
    {Text::ClassCannotWrite, "cannot write the copy"},
    {Text::ClassCheckFailed, "the copy read back did not match"},
    {Text::ClassCopyNameTaken, "the copy's name is taken"},
    {Text::ClassOwnFile, "the run's own file"},
    {Text::ClassIncomplete, "not a whole encrypted document"},
};

// Stops the build if HasRowPerValue rejects kTable keyed by Entry::text, so RowOf below only ever
// reads a table that passed this check.
static_assert(HasRowPerValue(kTable, &Entry::text));

}  // namespace

// Returns the row's untranslated literal as a view into static storage, so the result can be kept
// past the call without copying.
std::string_view Source(Text text) {
    return RowOf(kTable, text).source;
}

}  // namespace ruvo::wording
