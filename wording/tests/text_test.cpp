/*
 * Pins the exact bytes of every Text value: kGolden pairs each key with the bytes Source must
 * return, a static_assert checks at build time that the list fits the Text enumeration, and one
 * test compares every pair with Source. The bytes are written out here once, so the other wording
 * tests build their expected lines through Source and need no literals of their own. A change to a
 * literal in the wording table fails here until the matching row is changed too; a change here
 * alone fails in the same way. No row is translated: Source returns the table's literal as it
 * stands.
 */
#include "ruvo/wording/text.h"

#include <gtest/gtest.h>

#include <string_view>

#include "ruvo/table_row.h"

namespace ruvo::wording {
namespace {

// One golden row. Its bytes are written apart from the wording table's, so the test compares two
// copies kept by hand, not the table with itself.
struct Golden {
    // The key; HasRowPerValue is applied to kGolden through this field just as it is applied to
    // the wording table through Entry::text.
    Text text;
    // Exactly what Source must return. Adjacent literals join at compile time, so a row split over
    // lines, as in SecretKeptByOtherWindow's three pieces, is compared as one joined string, and
    // the split point changes nothing. Rows keep their placeholders unfilled: Encrypting holds
    // "%1", then "%2" followed by a literal percent sign. Rows with \n hold real line breaks, and
    // the help rows carry the spaces that align their columns, so reflowing any help text means
    // editing it here as well.
    std::string_view bytes;
};

// Every row of the table, byte for byte as the window and the command-line tool show it where
// no catalogue translates it. The one list of these bytes: every other test looks its texts up.
constexpr Golden kGolden[] = {
    {Text::Encrypted, "加密文件成功....."},
    {Text::EncryptFailed, "加密文件失败！"},
    {Text::OriginalDeleted, "删除原文件成功..."},
    {Text::OriginalNotDeleted, "删除原文件失败！"},
    {Text::Decrypted, "解密文件成功....."},
    {Text::DecryptFailed, "解密文件失败！"},
    {Text::EncryptedOriginalDeleted, "删除加密原文件成功..."},
    {Text::EncryptedOriginalNotDeleted, "删除加密原文件失败！"},
    {Text::Encrypting, "正在加密 %1 … %2%"},
    {Text::Decrypting, "正在解密 %1 … %2%"},
    {Text::EncryptionCancelled, "已取消加密 %1"},
    {Text::DecryptionCancelled, "已取消解密 %1"},
    {Text::StrongEncrypted, "强加密文件成功....."},
    {Text::Verified, "校验文件成功....."},
    {Text::VerifyFailed, "校验文件失败！"},
    {Text::Verifying, "正在校验 %1 … %2%"},
    {Text::VerificationCancelled, "已取消校验 %1"},
    {Text::DerivingKey, "正在计算强加密密钥……"},
    {Text::RefusalTitle, "提示："},
    {Text::AlreadyEncrypted, "该文件已加密 不需要在次加密 否则将导致文件损坏"},
    {Text::NotEncrypted, "该文件未加密 不需要解密"},
    {Text::SeveralDocuments, "一次只能拖放一个文件"},
    {Text::NotFound, "找不到该文件"},
    {Text::DroppedFolder, "拖放的是文件夹，不是文件"},
    {Text::NoReadAccess, "没有读取该文件的权限"},
    {Text::NotRegular, "不是普通文件"},
    {Text::CannotRead, "无法读取该文件"},
    {Text::ChangedWhileRead, "文件在处理过程中被改动，请稍后再试"},
    {Text::TooLarge, "文件太大，无法处理"},
    {Text::Incomplete, "不是完整的加密文件"},
    {Text::WrongPassword, "密码错误，或文件不是用本软件加密的"},
    {Text::StrongWrongPassword, "密码错误"},
    {Text::Damaged, "文件已损坏或被改动"},
    {Text::DamagedAt, "文件在第 %1 字节附近损坏或被改动"},
    {Text::NewerVersion, "文件由更新版本的 Ruvo 加密，请升级 Ruvo"},
    {Text::KeyOutOfMemory, "内存不足，无法计算密钥（需要 256 MiB）"},
    {Text::UnfitPassword, "密码含有不能用于强加密的字符"},
    {Text::NoWriteAccess, "没有在该文件夹写入的权限"},
    {Text::FolderMissing, "目标文件夹不存在"},
    {Text::NoSpace, "磁盘空间不足"},
    {Text::OutOfMemory, "内存不足，无法处理"},
    {Text::TooManyOpenFiles, "同时打开的文件太多"},
    {Text::TooLargeForPlace, "副本超出此处允许的文件大小"},
    {Text::InUse, "文件正被其他程序使用"},
    {Text::CopyInUse, "同名文件正被其他程序使用，不能替换"},
    {Text::DeviceName, "这是 Windows 保留的设备名，不是文件"},
    {Text::BadCopyName, "副本文件名无效"},
    {Text::CopyNameTooLong, "副本文件名太长"},
    {Text::FolderInTheWay, "已有同名文件夹"},
    {Text::CopyExists, "已有同名副本，未替换"},
    {Text::ReadOnlyCopy, "已有同名只读文件，不能替换"},
    {Text::OtherUsersCopy, "已有他人的同名文件，不能替换"},
    {Text::OtherEntryInTheWay, "已有同名的链接或特殊文件，不能替换"},
    {Text::CannotWrite, "无法写入副本"},
    {Text::CheckFailed, "副本读回校验不符，原文件未删除"},
    {Text::KeptChanged, "原文件在处理过程中被改动，未删除"},
    {Text::KeptMoved, "原文件在处理过程中被移走或替换，未删除"},
    {Text::KeptFolderMoved, "文件夹在处理过程中被移走，副本在其中，原文件未删除"},
    {Text::KeptCopyMoved, "副本写出后被移走或替换，原文件未删除"},
    {Text::ReadOnlyOriginal, "原文件只读或没有删除权限"},
    {Text::LinkKept, "拖放的是链接，链接与原文件都未删除"},
    {Text::OtherNamesKept, "原文件另有硬链接，删除后内容仍在，故未删除"},
    {Text::CannotDelete, "无法删除原文件"},
    {Text::ReplacedDuringRun, "文件在运行期间被替换，未作处理"},
    {Text::RunsPasswordFile, "这是本次运行所用的密码文件，不处理"},
    {Text::SettingsFile, "这是本软件的设置文件，不处理"},
    {Text::SaveOwnPasswordFirst, "请先保存自设密码"},
    {Text::SettingsInOtherUsersFolder, "设置文件将位于其他用户的文件夹中，本次运行不保存密码："},
    {Text::SettingsNotWritable,
     "无法写入设置文件，本次运行的密码不会保存，加密后也不会删除原文件："},
    {Text::PasswordNotSaved, "新密码未能保存到设置文件，用它加密后不会删除原文件："},
    {Text::PasswordSavedByOtherWindow,
     "另一个窗口已在设置文件中保存了其他密码，本窗口的密码不会覆盖它，用本窗口的密码加密后不会删除"
     "原文件："},
    {Text::OtherWindowRunning,
     "另一个加/解密窗口正在运行。两个窗口共用一个设置文件，本窗口不会覆盖另一个窗口保存的密码："},
    {Text::EncryptionNeedsPassword,
     "密码为空，不能加密。请先在“安全设置”页选择随机密码或自设密码。"},
    {Text::PasswordNotSavedOriginalKept, "密码未能保存，原文件未删除"},
    {Text::StrongNeedsOwnPassword,
     "强加密不使用默认密码。请先在“安全设置”页选择随机密码或自设密码。"},
    {Text::SecretStoreUnavailable, "系统密钥库不可用，密码不会保存"},
    {Text::SecretKeptByOtherWindow,
     "另一个窗口已在系统密钥库中保存了其他密码，本窗口的密码不会覆盖它，用本窗口的密码加密后不会删"
     "除"
     "原文件。"},
    {Text::Ready, "准备就绪......"},
    {Text::WelcomeTitle, "欢迎使用‘加/解密软件’"},
    {Text::EncryptionChosen, "已选择加密功能..."},
    {Text::DecryptionChosen, "已选择解密功能..."},
    {Text::SettingsChosen, "已选择设置功能..."},
    {Text::ReplaceTitle, "文件已存在"},
    {Text::ReplaceQuestion, "%1 已存在，是否替换？"},
    {Text::CloseDuringFlowTitle, "文件正在处理"},
    {Text::CloseDuringFlowQuestion,
     "文件还在处理中，是否取消？\n是：取消处理并关闭窗口\n否：处理完成后再关闭窗口"},
    {Text::UntrustedSettingsTitle, "安全提示"},
    {Text::EmptyPassword, "加解密密码不能为空数据"},
    {Text::EmptyPasswordTitle, "错误提示："},
    {Text::ShowPassword, "显示加解密码"},
    {Text::HidePassword, "隐藏加解密码"},
    {Text::OwnPassword, "自设加解密码"},
    {Text::SaveOwnPassword, "保存自设密码"},
    {Text::Lock, "锁    定"},
    {Text::Unlock, "解    锁"},
    {Text::Ok, "确定"},
    {Text::Yes, "是"},
    {Text::No, "否"},
    {Text::WelcomeNoticeTitle, "请仔细阅读"},
    {Text::WelcomeNotice,
     "温馨提示：\n"
     "          为了您的文档安全！请注意以下事项：\n"
     "\n"
     " 请勿使用默认密码进行加密，建议使用随机密码，或自行设置加密密码。\n"
     " \n"
     " 文档加密后会在原文档所在的文件夹写出加密好的文档；名称不包含加密密码，请您自行牢记加密密码。"
     "\n"
     "\n"
     "注：加密的文件密码；只有您独自知晓； 请您自行保存好您所加密的文件密码；丢失密码无法找回。\n"
     "\n"
     "本软件默认加密格式“.xlsx”您也可以在软件设置中；自行设置您当前支持的文档格式。"},
    {Text::PasswordBoxName, "加解密码"},
    {Text::PasswordBoxDescription, "加密和解密文档所用的密码，最多 38 个字符"},
    {Text::NameBoxName, "文档名称"},
    {Text::NameBoxDescription, "最近拖放或选择的文档的名称，不含扩展名"},
    {Text::ExtensionBoxName, "文档格式"},
    {Text::ExtensionBoxDescription, "最近拖放或选择的文档的扩展名"},
    {Text::ProgressName, "进度"},
    {Text::ProgressDescription, "正在加密或解密的文档已处理的部分"},
    {Text::StatusLineDescription, "状态行：最近一次操作的结果"},
    {Text::DeleteAfterEncryptDescription, "勾选后，加密副本写好并核对无误，即删除原文档"},
    {Text::DeleteAfterDecryptDescription, "勾选后，解密副本写好并核对无误，即删除原文档"},
    {Text::RandomPasswordDescription, "在密码框中换上由 38 个字母组成的随机密码"},
    {Text::OwnPasswordDescription, "清空密码框以输入您自己的密码；输入后再按一次保存"},
    {Text::LockDescription, "锁定或解锁另外三个密码按钮"},
    {Text::ChooseDocumentToEncrypt, "选择要加密的文档"},
    {Text::ChooseDocumentToDecrypt, "选择要解密的文档"},
    {Text::DropAreaDescription, "将文档拖放到窗口上，或按回车键或 Ctrl+O 选择文档"},
    {Text::StrongEncryptionDescription,
     "勾选后，加密写出只有 Ruvo 能解密的强加密格式，密码保存在系统密钥库中"},
    {Text::StrongRandomPasswordDescription, "在密码框中换上由三组六个字母和数字组成的随机密码"},
    {Text::OutputLost, "无法写入标准输出"},
    {Text::PasswordBeyondWindow, "密码超过38个字符，窗口的密码框无法输入该密码"},
    {Text::RunInterrupted, "运行被中断：未完成的副本已丢弃，其后的文档未处理"},
    {Text::FolderNotRecursive, "是文件夹；加上 --recursive 才处理其中的文件"},
    {Text::PathTooLong, "路径超过系统允许的长度，不处理"},
    {Text::KindUnknown, "无法确定它是什么：%1"},
    {Text::FolderUnlisted, "无法列出该文件夹：%1"},
    {Text::FolderPartlyListed, "未能列出整个文件夹：%1"},
    {Text::PasswordOnCommandLine,
     "命令行上的密码一概不接受，本机的其他用户能看到它；请用 --password-file "
     "FILE、--password-stdin、--saved-password，或在询问时输入"},
    {Text::PasswordFileNameMissing, "--password-file 需要一个文件名"},
    {Text::UnknownOption, "%1：未知选项；以 - 开头的文件名请放在 -- 之后"},
    {Text::CommandMissing, "缺少命令：encrypt、decrypt 或 verify"},
    {Text::UnknownCommand, "未知命令“%1”：请用 encrypt、decrypt 或 verify"},
    {Text::SeveralPasswordSources,
     "--password-file、--password-stdin 和 --saved-password 只能选用一个"},
    {Text::NoDocumentGiven, "没有给出文件"},
    {Text::HelpHint, "运行“ruvo-cli --help”查看详细说明。"},
    {Text::OptionNotForCommand, "%1 不能与 %2 一起使用"},
    {Text::PasswordPrompt, "密码："},
    {Text::PasswordPromptAgain, "再次输入密码："},
    {Text::NoTerminal,
     "没有可以询问密码的终端；请用 --password-file FILE、--password-stdin 或 --saved-password"},
    {Text::NoPasswordTyped, "没有输入密码"},
    {Text::PasswordsDiffer, "两次输入的密码不一致"},
    {Text::PasswordFileUnreadable, "无法读取密码文件 %1：%2"},
    {Text::PasswordInputUnreadable, "无法从标准输入读取密码：%1"},
    {Text::PasswordSourceTooLarge, "内容超过 1 MiB，远远多于任何密码"},
    {Text::PasswordHoldsZeroByte, "密码中含有零字节"},
    {Text::PasswordNotUtf8, "密码不是有效的 UTF-8 文本"},
    {Text::EmptyPasswordRefused, "不能用空密码加密"},
    {Text::NoHomeFolder, "没有主文件夹，无法找到已保存的密码"},
    {Text::StrongDefaultPassword,
     "强加密不用默认密码，人人都可能知道它；请用您自己的密码，或 Ruvo 窗口给出的随机密码"},
    {Text::StrongPasswordUnassigned, "密码含有 Unicode 尚未分配的字符，不能用于强加密"},
    {Text::StrongPasswordControl, "密码含有控制字符（制表符、换行等），不能用于强加密"},
    {Text::StrongPasswordReplacement, "密码含有替换字符 U+FFFD（有字符已丢失），不能用于强加密"},
    {Text::KeptPasswordUnavailable, "已开启强加密，但系统的密钥存储不可用，无法取得窗口保存的密码"},
    {Text::KeptPasswordMissing,
     "已开启强加密，但系统的密钥存储中没有窗口保存的密码（窗口在选定密码时保存）"},
    {Text::SavedPasswordMissing,
     "没有已保存的密码，设置文件不存在（窗口在启动和选定密码时保存密码）："},
    {Text::SettingsUnreadable, "无法读取已保存的密码，设置文件不能读取："},
    {Text::SettingsIsFolder, "无法读取已保存的密码，设置文件是文件夹："},
    {Text::SettingsIsFifo, "无法读取已保存的密码，设置文件是 FIFO（命名管道）："},
    {Text::SettingsIsDevice, "无法读取已保存的密码，设置文件是设备："},
    {Text::SettingsNotRegular, "无法读取已保存的密码，设置文件不是普通文件："},
    {Text::SettingsTooLarge, "无法读取已保存的密码，设置文件超过 64 KiB，不可能是设置文件："},
    {Text::SettingsCorrupt, "无法读取已保存的密码，设置文件已损坏（不是 INI 文本）："},
    {Text::SavedPasswordEmpty, "没有已保存的密码，设置文件中没有密码："},
    {Text::SettingsFileNotOwned, "设置文件属于其他用户，未使用其中保存的密码："},
    {Text::SettingsFileWritableByOthers, "其他用户可以修改设置文件，未使用其中保存的密码："},
    {Text::SettingsFolderNotOwned, "设置文件夹属于其他用户，未使用其中保存的密码："},
    {Text::SettingsFolderWritableByOthers, "其他用户可以修改设置文件夹，未使用其中保存的密码："},
    {Text::HelpUsage,
     "用法：ruvo-cli encrypt [选项] 路径...\n"
     "      ruvo-cli decrypt [选项] 路径...\n"
     "      ruvo-cli verify [选项] 路径..."},
    {Text::HelpDescription,
     "用密码加密或解密文件，与拖放到 Ruvo 窗口上完全相同：每个副本写在原文件\n"
     "旁边，名称与窗口所起的相同（报表.xlsx -> 报表-加密-.xlsx ->\n"
     "报表_解密_.xlsx），因此两个工具能读取对方的副本。每次同时处理两个文件；\n"
     "每个文件输出一行，按给出的顺序说明结果。\n"
     "\n"
     "encrypt --strong 写出强加密格式：只有 Ruvo 能解密，能抵御有决心的攻击者，\n"
     "任何改动都会被发现。decrypt 按文件开头自行识别两种格式。verify 用密码检查\n"
     "加密文件能否解开、是否完好（交换格式只能检查长度和填充），不写出任何文件。"},
    {Text::HelpOptions,
     "选项：\n"
     "  -r, --recursive          处理所给文件夹中的每个普通文件（跳过符号\n"
     "                           链接）；不加此选项时拒绝处理文件夹\n"
     "      --strong             按强加密格式加密（仅用于 encrypt）\n"
     "      --delete             副本完整并校验无误后删除原文件\n"
     "      --overwrite          替换您自己的、与副本同名的文件；不加此选项\n"
     "                           时拒绝处理该文件并保留同名文件（只读文件、\n"
     "                           他人的文件、文件夹、本次运行写出的副本和\n"
     "                           本次运行的密码文件从不替换）\n"
     "  -q, --quiet              只输出失败\n"
     "      --password-file FILE 从 FILE 读取密码\n"
     "      --password-stdin     从标准输入读取密码\n"
     "      --saved-password     使用 Ruvo 窗口为本用户保存的密码；窗口选了\n"
     "                           强加密时，密码取自系统的密钥存储，加密也按\n"
     "                           强加密格式\n"
     "  -h, --help               显示本说明\n"
     "  -V, --version            显示版本"},
    {Text::HelpPassword,
     "不给密码选项时，在终端上询问密码，输入不回显；加密时询问两次。密码从不\n"
     "取自命令行，因为本机的其他用户能看到命令行。密码是 UTF-8 文本，像在窗口\n"
     "中一样按 GB18030 作为密钥。从文件或标准输入读取时，开头的 UTF-8 字节\n"
     "顺序标记（记事本会写入）和末尾的一个换行不算密码的一部分。加密时拒绝\n"
     "空密码。超过窗口密码框长度（38 个字符）的密码照常使用，但会给出警告：\n"
     "在窗口中无法输入该密码。强加密拒绝默认密码，以及含控制字符或 Unicode\n"
     "尚未分配的字符的密码；全角字母和数字与半角的相同（NFKC）。"},
    {Text::HelpOwnFiles,
     "一次运行从不处理它自己的密码文件和窗口的设置文件，无论以何种方式遇到；\n"
     "它们各有一行说明。"},
    {Text::HelpDashes, "以 - 开头的文件名放在 -- 之后，-- 表示选项结束。"},
    {Text::HelpExitStatus,
     "退出状态：每个文件都成功时为 0；有文件失败或被拒绝，或有一行无法输出时\n"
     "为 1（每个文件仍会处理完毕）；用法错误或无法读取密码时为 2（此时不动\n"
     "任何文件）；被 Ctrl+C 或系统中断时为 130（未完成的副本不留下）。"},
    {Text::WindowHelp,
     "用法：ruvo [--encrypt | --decrypt] [--] [文件...]\n"
     "\n"
     "不带参数时打开加/解密窗口。带 --encrypt 或 --decrypt 时，窗口打开在“加密文档”\n"
     "或“解密文档”页上，所给的文件逐个按拖放到窗口上的文件处理，每个结果依次显示\n"
     "在窗口中；用的是“安全设置”页上的密码。\n"
     "\n"
     "选项：\n"
     "  --encrypt 文件...  加密所给的文件\n"
     "  --decrypt 文件...  解密所给的文件\n"
     "  -h, --help         显示本说明后退出\n"
     "  --                 其后的参数都是文件名，以 - 开头的也是\n"
     "\n"
     "退出状态：窗口关闭后为 0；用法错误时为 2，此时不打开窗口。"},
    {Text::WindowHelpHint, "运行“ruvo --help”查看用法。"},
    {Text::WindowOperationMissing, "请在文件前用 --encrypt 或 --decrypt 指明加密还是解密"},
    {Text::WindowOperationsMixed, "--encrypt 和 --decrypt 只能选用一个"},
    {Text::StartMenuEntry, "Ruvo 加/解密软件"},
    {Text::ExplorerEncrypt, "用 Ruvo 加密"},
    {Text::ExplorerDecrypt, "用 Ruvo 解密"},
    {Text::InstallerRuvoRunning,
     "Ruvo 正在运行。请关闭所有 Ruvo 窗口和 "
     "ruvo-cli，然后点击“重试”；点击“取消”则不安装也不卸载任何文件。"},
    {Text::InstallerKeepSettings, "是否保留 Ruvo 的设置和保存的密码？选择“否”将删除它们。"},
    {Text::InstallerAllUsersNeedAdmin,
     "为所有用户安装需要管理员权限。请以管理员身份运行安装程序，或只为自己安装。"},
    {Text::ClassCannotRead, "cannot read the document"},
    {Text::ClassWrongPassword, "wrong password"},
    {Text::ClassTooLarge, "the document is too large"},
    {Text::ClassOutOfMemory, "not enough memory"},
    {Text::ClassCannotWrite, "cannot write the copy"},
    {Text::ClassCheckFailed, "the copy read back did not match"},
    {Text::ClassCopyNameTaken, "the copy's name is taken"},
    {Text::ClassOwnFile, "the run's own file"},
    {Text::ClassIncomplete, "not a whole encrypted document"},
    {Text::ClassFolder, "a folder, not a document"},
    {Text::ClassAlreadyEncrypted, "already encrypted"},
    {Text::ClassNotEncrypted, "not encrypted"},
    {Text::ClassCancelled, "cancelled"},
    {Text::ClassDamaged, "damaged"},
    {Text::ClassNewerVersion, "made by a newer Ruvo"},
    {Text::ClassUnfitPassword, "password unfit for strong encryption"},
};

// A row added to the table does not build until its bytes are written here.
static_assert(HasRowPerValue(kGolden, &Golden::text));

// Numbers written into rows, such as 38 characters, 64 KiB, 1 MiB and 256 MiB, are pinned here
// only as bytes: this test fails when a row's number changes, not when a constant it describes
// changes. Of these, only the 64 KiB settings limit is also tied to a constant, by the
// static_assert on kSettingsFileSizeLimit beside the saved-password words. The other numbers must
// be kept in step by hand with whatever code they describe.
TEST(TextTest, EveryRowHoldsItsBytes) {
    // The loop walks every golden row. EXPECT_EQ does not stop the test, so one run reports every
    // row that differs, not just the first.
    for (const Golden& row : kGolden) {
        // Comparing string_views checks length and every byte, so a full-width "！" against an
        // ASCII "!", or a lost trailing "：", fails even where the two look alike on screen. The
        // message gives the key's integer value, which names the failing row in the test output.
        EXPECT_EQ(Source(row.text), row.bytes) << "row " << static_cast<int>(row.text);
    }
}

}  // namespace
}  // namespace ruvo::wording
