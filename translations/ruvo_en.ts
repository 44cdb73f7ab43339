<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>MainWindow</name>
    <message>
        <source>欢迎使用‘加/解密软件’</source>
        <translation>Welcome to Ruvo</translation>
    </message>
    <message>
        <source>请选择→</source>
        <translation>Choose→</translation>
    </message>
    <message>
        <source>选择您需要操作的功能</source>
        <translation>Choose the function you need</translation>
    </message>
    <message>
        <source>加/解密软件 Ruvo
用您自己的密码加密和解密文档，
副本写在原文档所在的文件夹。</source>
        <translation>Ruvo
Encrypts and decrypts documents with your own password; copies go beside them.</translation>
    </message>
    <message>
        <source>加密文档</source>
        <translation>Encrypt</translation>
    </message>
    <message>
        <source>本功能可加密您所提供的文档</source>
        <translation>Encrypts the documents you give it</translation>
    </message>
    <message>
        <source>↓ 将文件拖放到此处加密 ↓</source>
        <translation>↓ Drop a file here to encrypt ↓</translation>
    </message>
    <message>
        <source>解密文档</source>
        <translation>Decrypt</translation>
    </message>
    <message>
        <source>本功能可解密您所加密的文档</source>
        <translation>Decrypts the documents you encrypted</translation>
    </message>
    <message>
        <source>↓ 将文件拖放到此处解密 ↓</source>
        <translation>↓ Drop a file here to decrypt ↓</translation>
    </message>
    <message>
        <source>安全设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>设置本软件的各项配置数据</source>
        <translation>Sets up the program&apos;s settings</translation>
    </message>
    <message>
        <source>随机加解密码</source>
        <translation>Random</translation>
    </message>
    <message>
        <source>显示加解密码</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>自设加解密码</source>
        <translation>Set my own</translation>
    </message>
    <message>
        <source>锁    定</source>
        <translation>Lock</translation>
    </message>
    <message>
        <source>↑ 请在上处输入您想要设置的加解密码数据 ↑</source>
        <translation>↑ Type the password you want above ↑</translation>
    </message>
    <message>
        <source>加密后删除原文件</source>
        <translation>Encrypt, delete</translation>
    </message>
    <message>
        <source>解密后删除原文件</source>
        <translation>Decrypt, delete</translation>
    </message>
    <message>
        <source>格式：        请自填格式；如：.txt .xlsx</source>
        <translation>Type:        your own, e.g. .txt .xlsx</translation>
    </message>
    <message>
        <source>准备就绪......</source>
        <translation>Ready......</translation>
    </message>
    <message>
        <source>已选择加密功能...</source>
        <translation>Encryption chosen...</translation>
    </message>
    <message>
        <source>已选择解密功能...</source>
        <translation>Decryption chosen...</translation>
    </message>
    <message>
        <source>已选择设置功能...</source>
        <translation>Settings chosen...</translation>
    </message>
    <message>
        <source>文件已存在</source>
        <translation>File exists</translation>
    </message>
    <message>
        <source>%1 已存在，是否替换？</source>
        <translation>%1 already exists. Replace it?</translation>
    </message>
    <message>
        <source>安全提示</source>
        <translation>Security notice</translation>
    </message>
    <message>
        <source>隐藏加解密码</source>
        <translation>Hide</translation>
    </message>
    <message>
        <source>保存自设密码</source>
        <translation>Save mine</translation>
    </message>
    <message>
        <source>解    锁</source>
        <translation>Unlock</translation>
    </message>
    <message>
        <source>加解密密码不能为空数据</source>
        <translation>The password cannot be empty</translation>
    </message>
    <message>
        <source>错误提示：</source>
        <translation>Error:</translation>
    </message>
    <message>
        <source>设置文件属于其他用户，未使用其中保存的密码：</source>
        <translation>The settings file belongs to another user; its saved password was not used:</translation>
    </message>
    <message>
        <source>其他用户可以修改设置文件，未使用其中保存的密码：</source>
        <translation>Other users can change the settings file; its saved password was not used:</translation>
    </message>
    <message>
        <source>设置文件夹属于其他用户，未使用其中保存的密码：</source>
        <translation>The settings folder belongs to another user; the saved password was not used:</translation>
    </message>
    <message>
        <source>其他用户可以修改设置文件夹，未使用其中保存的密码：</source>
        <translation>Other users can change the settings folder; the saved password was not used:</translation>
    </message>
</context>
<context>
    <name>MessageBox</name>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>是</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>否</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>WelcomeNotice</name>
    <message>
        <source>请仔细阅读</source>
        <translation>Please read carefully</translation>
    </message>
    <message>
        <source>温馨提示：</source>
        <translation>A friendly reminder:</translation>
    </message>
    <message>
        <source>          为了您的文档安全！请注意以下事项：</source>
        <translation>          For your documents&apos; safety, please note:</translation>
    </message>
    <message>
        <source> 请勿使用默认密码进行加密，建议使用随机密码，或自行设置加密密码。</source>
        <translation> Do not encrypt with the default password; use a random password or set your own.</translation>
    </message>
    <message>
        <source> 文档加密后会在原文档所在的文件夹写出加密好的文档；名称不包含加密密码，请您自行牢记加密密码。</source>
        <translation> The encrypted copy is written in the folder of the original; its name does not hold the password, so keep the password in mind yourself.</translation>
    </message>
    <message>
        <source>注：加密的文件密码；只有您独自知晓； 请您自行保存好您所加密的文件密码；丢失密码无法找回。</source>
        <translation>Note: only you know the password of an encrypted file. Keep it safe; a lost password cannot be recovered.</translation>
    </message>
    <message>
        <source>本软件默认加密格式“.xlsx”您也可以在软件设置中；自行设置您当前支持的文档格式。</source>
        <translation>The default document type is “.xlsx”; you can set the type you use in the settings.</translation>
    </message>
</context>
<context>
    <name>Wording</name>
    <message>
        <source>加密文件成功.....</source>
        <translation>File encrypted.....</translation>
    </message>
    <message>
        <source>加密文件失败！</source>
        <translation>Encryption failed!</translation>
    </message>
    <message>
        <source>删除原文件成功...</source>
        <translation>Original deleted...</translation>
    </message>
    <message>
        <source>删除原文件失败！</source>
        <translation>Original not deleted!</translation>
    </message>
    <message>
        <source>解密文件成功.....</source>
        <translation>File decrypted.....</translation>
    </message>
    <message>
        <source>解密文件失败！</source>
        <translation>Decryption failed!</translation>
    </message>
    <message>
        <source>删除加密原文件成功...</source>
        <translation>Encrypted original deleted...</translation>
    </message>
    <message>
        <source>删除加密原文件失败！</source>
        <translation>Encrypted original not deleted!</translation>
    </message>
    <message>
        <source>提示：</source>
        <translation>Note:</translation>
    </message>
    <message>
        <source>该文件已加密 不需要在次加密 否则将导致文件损坏</source>
        <translation>This file is already encrypted. Encrypting it again would damage it.</translation>
    </message>
    <message>
        <source>该文件未加密 不需要解密</source>
        <translation>This file is not encrypted; it needs no decryption.</translation>
    </message>
    <message>
        <source>一次只能拖放一个文件</source>
        <translation>Drop one file at a time</translation>
    </message>
    <message>
        <source>找不到该文件</source>
        <translation>File not found</translation>
    </message>
    <message>
        <source>拖放的是文件夹，不是文件</source>
        <translation>A folder, not a file</translation>
    </message>
    <message>
        <source>没有读取该文件的权限</source>
        <translation>No permission to read the file</translation>
    </message>
    <message>
        <source>不是普通文件</source>
        <translation>Not a regular file</translation>
    </message>
    <message>
        <source>无法读取该文件</source>
        <translation>Cannot read the file</translation>
    </message>
    <message>
        <source>文件在处理过程中被改动，请稍后再试</source>
        <translation>The file changed while being read; try again later</translation>
    </message>
    <message>
        <source>文件太大，无法处理</source>
        <translation>The file is too large</translation>
    </message>
    <message>
        <source>不是完整的加密文件</source>
        <translation>Not a complete encrypted file</translation>
    </message>
    <message>
        <source>密码错误，或文件不是用本软件加密的</source>
        <translation>Wrong password, or not encrypted by this program</translation>
    </message>
    <message>
        <source>没有在该文件夹写入的权限</source>
        <translation>No permission to write in the folder</translation>
    </message>
    <message>
        <source>目标文件夹不存在</source>
        <translation>The folder does not exist</translation>
    </message>
    <message>
        <source>磁盘空间不足</source>
        <translation>Not enough disk space</translation>
    </message>
    <message>
        <source>副本文件名无效</source>
        <translation>The copy&apos;s name is not valid</translation>
    </message>
    <message>
        <source>副本文件名太长</source>
        <translation>The copy&apos;s name is too long</translation>
    </message>
    <message>
        <source>已有同名文件夹</source>
        <translation>A folder has the copy&apos;s name</translation>
    </message>
    <message>
        <source>已有同名副本，未替换</source>
        <translation>A copy of that name exists; not replaced</translation>
    </message>
    <message>
        <source>已有同名只读文件，不能替换</source>
        <translation>A read-only file has that name; not replaced</translation>
    </message>
    <message>
        <source>已有他人的同名文件，不能替换</source>
        <translation>Another user&apos;s file has that name; not replaced</translation>
    </message>
    <message>
        <source>已有同名的链接或特殊文件，不能替换</source>
        <translation>A link or special file has that name; not replaced</translation>
    </message>
    <message>
        <source>无法写入副本</source>
        <translation>Cannot write the copy</translation>
    </message>
    <message>
        <source>副本读回校验不符，原文件未删除</source>
        <translation>The copy read back did not match; original kept</translation>
    </message>
    <message>
        <source>原文件只读或没有删除权限</source>
        <translation>The original is read-only or may not be deleted</translation>
    </message>
    <message>
        <source>拖放的是链接，链接与原文件都未删除</source>
        <translation>A link was dropped; neither it nor its file was deleted</translation>
    </message>
    <message>
        <source>无法删除原文件</source>
        <translation>Cannot delete the original</translation>
    </message>
    <message>
        <source>这是本次运行所用的密码文件，不处理</source>
        <translation>This is the password file of this run; not handled</translation>
    </message>
    <message>
        <source>这是本软件的设置文件，不处理</source>
        <translation>This is Ruvo's settings file; not handled</translation>
    </message>
    <message>
        <source>请先保存自设密码</source>
        <translation>Save your own password first</translation>
    </message>
    <message>
        <source>设置文件将位于其他用户的文件夹中，本次运行不保存密码：</source>
        <translation>The settings file would lie in another user&apos;s folder; this run saves no password:</translation>
    </message>
    <message>
        <source>无法写入标准输出</source>
        <translation>cannot write to standard output</translation>
    </message>
    <message>
        <source>密码超过38个字符，窗口的密码框无法输入该密码</source>
        <translation>the password is longer than 38 characters; the window&apos;s password box cannot take it</translation>
    </message>
</context>
</TS>
