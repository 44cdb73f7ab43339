<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>MainWindow</name>
    <message>
        <source>请选择→</source>
        <translation>Choose →</translation>
    </message>
    <message>
        <source>选择您需要操作的功能</source>
        <translation>Choose what to do: encrypt, decrypt, or change the settings</translation>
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
        <translation>Encrypt a document: drop it on the window</translation>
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
        <translation>Decrypt a document encrypted with Ruvo: drop it on the window</translation>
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
        <translation>The password and what happens to the documents you drop</translation>
    </message>
    <message>
        <source>随机加解密码</source>
        <translation>Random</translation>
    </message>
    <message>
        <source>↑ 请在上处输入您想要设置的加解密码数据 ↑</source>
        <translation>↑ Type your password, then Save ↑</translation>
    </message>
    <message>
        <source>加密后删除原文件</source>
        <translation>Delete original</translation>
    </message>
    <message>
        <source>解密后删除原文件</source>
        <translation>Delete encrypted</translation>
    </message>
    <message>
        <source>格式：        请自填格式；如：.txt .xlsx</source>
        <translation>Type:        of the last dropped file</translation>
    </message>
    <message>
        <source>强加密（仅 Ruvo 可解密）</source>
        <translation>Strong encryption (Ruvo only)</translation>
    </message>
</context>
<context>
    <name>Wording</name>
    <message>
        <source>加密文件成功.....</source>
        <translation>File encrypted.</translation>
    </message>
    <message>
        <source>加密文件失败！</source>
        <translation>Encryption failed!</translation>
    </message>
    <message>
        <source>删除原文件成功...</source>
        <translation>Original deleted.</translation>
    </message>
    <message>
        <source>删除原文件失败！</source>
        <translation>Original not deleted!</translation>
    </message>
    <message>
        <source>解密文件成功.....</source>
        <translation>File decrypted.</translation>
    </message>
    <message>
        <source>解密文件失败！</source>
        <translation>Decryption failed!</translation>
    </message>
    <message>
        <source>删除加密原文件成功...</source>
        <translation>Encrypted file deleted.</translation>
    </message>
    <message>
        <source>删除加密原文件失败！</source>
        <translation>Encrypted file not deleted!</translation>
    </message>
    <message>
        <source>正在加密 %1 … %2%</source>
        <translation>Encrypting %1 … %2%</translation>
    </message>
    <message>
        <source>正在解密 %1 … %2%</source>
        <translation>Decrypting %1 … %2%</translation>
    </message>
    <message>
        <source>已取消加密 %1</source>
        <translation>Encryption of %1 cancelled</translation>
    </message>
    <message>
        <source>已取消解密 %1</source>
        <translation>Decryption of %1 cancelled</translation>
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
        <source>内存不足，无法处理</source>
        <translation>Not enough memory to handle it</translation>
    </message>
    <message>
        <source>同时打开的文件太多</source>
        <translation>Too many files are open</translation>
    </message>
    <message>
        <source>副本超出此处允许的文件大小</source>
        <translation>The copy is larger than this place allows</translation>
    </message>
    <message>
        <source>文件正被其他程序使用</source>
        <translation>The file is in use by another program</translation>
    </message>
    <message>
        <source>同名文件正被其他程序使用，不能替换</source>
        <translation>A file of that name is in use by another program; not replaced</translation>
    </message>
    <message>
        <source>这是 Windows 保留的设备名，不是文件</source>
        <translation>A name Windows keeps for a device, not a file</translation>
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
        <source>原文件在处理过程中被改动，未删除</source>
        <translation>The original changed while it was handled; kept</translation>
    </message>
    <message>
        <source>原文件在处理过程中被移走或替换，未删除</source>
        <translation>The original was moved or replaced while it was handled; kept</translation>
    </message>
    <message>
        <source>文件夹在处理过程中被移走，副本在其中，原文件未删除</source>
        <translation>The folder was moved while it was handled; the copy is in it, the original kept</translation>
    </message>
    <message>
        <source>副本写出后被移走或替换，原文件未删除</source>
        <translation>The copy was moved or replaced once written; original kept</translation>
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
        <source>原文件另有硬链接，删除后内容仍在，故未删除</source>
        <translation>The original has other names (hard links) that would keep its content, so it was not deleted</translation>
    </message>
    <message>
        <source>无法删除原文件</source>
        <translation>Cannot delete the original</translation>
    </message>
    <message>
        <source>文件在运行期间被替换，未作处理</source>
        <translation>The file was replaced during the run and left alone</translation>
    </message>
    <message>
        <source>这是本次运行所用的密码文件，不处理</source>
        <translation>This is the password file of this run; not handled</translation>
    </message>
    <message>
        <source>这是本软件的设置文件，不处理</source>
        <translation>This is Ruvo&apos;s settings file; not handled</translation>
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
        <source>无法写入设置文件，本次运行的密码不会保存，加密后也不会删除原文件：</source>
        <translation>The settings file cannot be written; this run&apos;s password will not be saved, and no original will be deleted after encryption:</translation>
    </message>
    <message>
        <source>新密码未能保存到设置文件，用它加密后不会删除原文件：</source>
        <translation>The new password could not be saved in the settings file; originals encrypted with it will not be deleted:</translation>
    </message>
    <message>
        <source>另一个窗口已在设置文件中保存了其他密码，本窗口的密码不会覆盖它，用本窗口的密码加密后不会删除原文件：</source>
        <translation>Another window has saved a different password in the settings file; this window&apos;s password will not replace it, and originals encrypted with it will not be deleted:</translation>
    </message>
    <message>
        <source>另一个加/解密窗口正在运行。两个窗口共用一个设置文件，本窗口不会覆盖另一个窗口保存的密码：</source>
        <translation>Another Ruvo window is running. Both windows share one settings file; this window will not replace a password the other one saved:</translation>
    </message>
    <message>
        <source>密码为空，不能加密。请先在“安全设置”页选择随机密码或自设密码。</source>
        <translation>The password is empty, so nothing can be encrypted. First draw a random password or set your own on the settings page.</translation>
    </message>
    <message>
        <source>密码未能保存，原文件未删除</source>
        <translation>the password could not be saved, so the original was kept</translation>
    </message>
    <message>
        <source>无法写入标准输出</source>
        <translation>cannot write to standard output</translation>
    </message>
    <message>
        <source>密码超过38个字符，窗口的密码框无法输入该密码</source>
        <translation>the password is longer than 38 characters; the window&apos;s password box cannot take it</translation>
    </message>
    <message>
        <source>运行被中断：未完成的副本已丢弃，其后的文档未处理</source>
        <translation>interrupted: the unfinished copy was dropped and the documents after it were not handled</translation>
    </message>
    <message>
        <source>是文件夹；加上 --recursive 才处理其中的文件</source>
        <translation>is a folder; add --recursive to handle the documents in it</translation>
    </message>
    <message>
        <source>路径超过系统允许的长度，不处理</source>
        <translation>the path is longer than the system allows; not handled</translation>
    </message>
    <message>
        <source>无法确定它是什么：%1</source>
        <translation>cannot read what it is: %1</translation>
    </message>
    <message>
        <source>无法列出该文件夹：%1</source>
        <translation>cannot list the folder: %1</translation>
    </message>
    <message>
        <source>未能列出整个文件夹：%1</source>
        <translation>could not list the whole folder: %1</translation>
    </message>
    <message>
        <source>命令行上的密码一概不接受，本机的其他用户能看到它；请用 --password-file FILE、--password-stdin、--saved-password，或在询问时输入</source>
        <translation>a password is never accepted on the command line, where other users of this machine can read it; use --password-file FILE, --password-stdin, --saved-password, or type it when asked</translation>
    </message>
    <message>
        <source>--password-file 需要一个文件名</source>
        <translation>--password-file needs a file name</translation>
    </message>
    <message>
        <source>%1：未知选项；以 - 开头的文件名请放在 -- 之后</source>
        <translation>%1: unknown option; use -- before names that start with -</translation>
    </message>
    <message>
        <source>缺少命令：encrypt、decrypt 或 verify</source>
        <translation>missing command: encrypt, decrypt or verify</translation>
    </message>
    <message>
        <source>未知命令“%1”：请用 encrypt、decrypt 或 verify</source>
        <translation>unknown command &apos;%1&apos;: use encrypt, decrypt or verify</translation>
    </message>
    <message>
        <source>--password-file、--password-stdin 和 --saved-password 只能选用一个</source>
        <translation>choose one of --password-file, --password-stdin and --saved-password</translation>
    </message>
    <message>
        <source>没有给出文件</source>
        <translation>no document given</translation>
    </message>
    <message>
        <source>运行“ruvo-cli --help”查看详细说明。</source>
        <translation>Try &apos;ruvo-cli --help&apos; for more information.</translation>
    </message>
    <message>
        <source>%1 不能与 %2 一起使用</source>
        <translation>%1 cannot be used with %2</translation>
    </message>
    <message>
        <source>密码：</source>
        <translation>Password: </translation>
    </message>
    <message>
        <source>再次输入密码：</source>
        <translation>Password again: </translation>
    </message>
    <message>
        <source>没有可以询问密码的终端；请用 --password-file FILE、--password-stdin 或 --saved-password</source>
        <translation>no terminal to ask for the password; use --password-file FILE, --password-stdin or --saved-password</translation>
    </message>
    <message>
        <source>没有输入密码</source>
        <translation>no password typed</translation>
    </message>
    <message>
        <source>两次输入的密码不一致</source>
        <translation>the two passwords typed differ</translation>
    </message>
    <message>
        <source>无法读取密码文件 %1：%2</source>
        <translation>cannot read the password file %1: %2</translation>
    </message>
    <message>
        <source>无法从标准输入读取密码：%1</source>
        <translation>cannot read the password from standard input: %1</translation>
    </message>
    <message>
        <source>内容超过 1 MiB，远远多于任何密码</source>
        <translation>holds more than 1 MiB, far more than any password</translation>
    </message>
    <message>
        <source>密码中含有零字节</source>
        <translation>the password holds a zero byte</translation>
    </message>
    <message>
        <source>密码不是有效的 UTF-8 文本</source>
        <translation>the password is not valid UTF-8 text</translation>
    </message>
    <message>
        <source>不能用空密码加密</source>
        <translation>refusing to encrypt with an empty password</translation>
    </message>
    <message>
        <source>没有主文件夹，无法找到已保存的密码</source>
        <translation>no home folder in which to find the saved password</translation>
    </message>
    <message>
        <source>强加密不用默认密码，人人都可能知道它；请用您自己的密码，或 Ruvo 窗口给出的随机密码</source>
        <translation>strong encryption never uses the default password, which anyone may know: use a password of your own, or a random one from the Ruvo window</translation>
    </message>
    <message>
        <source>密码含有 Unicode 尚未分配的字符，不能用于强加密</source>
        <translation>the password holds a character Unicode has not assigned, so it cannot key strong encryption</translation>
    </message>
    <message>
        <source>密码含有控制字符（制表符、换行等），不能用于强加密</source>
        <translation>the password holds a control character (a tab, a line end, ...), so it cannot key strong encryption</translation>
    </message>
    <message>
        <source>密码含有替换字符 U+FFFD（有字符已丢失），不能用于强加密</source>
        <translation>the password holds U+FFFD, which stands where a character was lost, so it cannot key strong encryption</translation>
    </message>
    <message>
        <source>已开启强加密，但系统的密钥存储不可用，无法取得窗口保存的密码</source>
        <translation>strong encryption is on, but the system&apos;s secret store does not answer: the password the window saved cannot be had</translation>
    </message>
    <message>
        <source>已开启强加密，但系统的密钥存储中没有窗口保存的密码（窗口在选定密码时保存）</source>
        <translation>strong encryption is on, but the system&apos;s secret store holds no password the window saved (the window saves it when a password is chosen)</translation>
    </message>
    <message>
        <source>没有已保存的密码，设置文件不存在（窗口在启动和选定密码时保存密码）：</source>
        <translation>no saved password; the settings file does not exist (the Ruvo window saves the password when it starts and whenever one is chosen):</translation>
    </message>
    <message>
        <source>无法读取已保存的密码，设置文件不能读取：</source>
        <translation>cannot read the saved password; the settings file cannot be read:</translation>
    </message>
    <message>
        <source>无法读取已保存的密码，设置文件是文件夹：</source>
        <translation>cannot read the saved password; the settings file is a folder:</translation>
    </message>
    <message>
        <source>无法读取已保存的密码，设置文件是 FIFO（命名管道）：</source>
        <translation>cannot read the saved password; the settings file is a FIFO (named pipe):</translation>
    </message>
    <message>
        <source>无法读取已保存的密码，设置文件是设备：</source>
        <translation>cannot read the saved password; the settings file is a device:</translation>
    </message>
    <message>
        <source>无法读取已保存的密码，设置文件不是普通文件：</source>
        <translation>cannot read the saved password; the settings file is not a regular file:</translation>
    </message>
    <message>
        <source>无法读取已保存的密码，设置文件超过 64 KiB，不可能是设置文件：</source>
        <translation>cannot read the saved password; the settings file is larger than 64 KiB, too large for a settings file:</translation>
    </message>
    <message>
        <source>无法读取已保存的密码，设置文件已损坏（不是 INI 文本）：</source>
        <translation>cannot read the saved password; the settings file is corrupt (not INI text):</translation>
    </message>
    <message>
        <source>没有已保存的密码，设置文件中没有密码：</source>
        <translation>no saved password; the settings file holds none:</translation>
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
    <message>
        <source>用法：ruvo-cli encrypt [选项] 路径...
      ruvo-cli decrypt [选项] 路径...
      ruvo-cli verify [选项] 路径...</source>
        <translation>Usage: ruvo-cli encrypt [options] PATH...
       ruvo-cli decrypt [options] PATH...
       ruvo-cli verify [options] PATH...</translation>
    </message>
    <message>
        <source>用密码加密或解密文件，与拖放到 Ruvo 窗口上完全相同：每个副本写在原文件
旁边，名称与窗口所起的相同（报表.xlsx -&gt; 报表-加密-.xlsx -&gt;
报表_解密_.xlsx），因此两个工具能读取对方的副本。每次同时处理两个文件；
每个文件输出一行，按给出的顺序说明结果。

encrypt --strong 写出强加密格式：只有 Ruvo 能解密，能抵御有决心的攻击者，
任何改动都会被发现。decrypt 按文件开头自行识别两种格式。verify 用密码检查
加密文件能否解开、是否完好（交换格式只能检查长度和填充），不写出任何文件。</source>
        <translation>Encrypts or decrypts documents with a password, exactly as a drop on the Ruvo window does:
each copy is written beside its document under the same name the window gives it
(report.xlsx -&gt; report-加密-.xlsx -&gt; report_解密_.xlsx), so the two tools read each
other&apos;s copies. Documents are handled two at a time; one line per document, in the order
they were given, tells what happened.

encrypt --strong writes the strong format: only Ruvo decrypts it, it resists a determined
attacker and any change to it shows. decrypt tells the two formats apart by their first
bytes. verify checks with the password that encrypted documents open and are whole (of
the exchange format only the length and padding can be checked), and writes nothing.</translation>
    </message>
    <message>
        <source>选项：
  -r, --recursive          处理所给文件夹中的每个普通文件（跳过符号
                           链接）；不加此选项时拒绝处理文件夹
      --strong             按强加密格式加密（仅用于 encrypt）
      --delete             副本完整并校验无误后删除原文件
      --overwrite          替换您自己的、与副本同名的文件；不加此选项
                           时拒绝处理该文件并保留同名文件（只读文件、
                           他人的文件、文件夹、本次运行写出的副本和
                           本次运行的密码文件从不替换）
  -q, --quiet              只输出失败
      --password-file FILE 从 FILE 读取密码
      --password-stdin     从标准输入读取密码
      --saved-password     使用 Ruvo 窗口为本用户保存的密码；窗口选了
                           强加密时，密码取自系统的密钥存储，加密也按
                           强加密格式
  -h, --help               显示本说明
  -V, --version            显示版本</source>
        <translation>Options:
  -r, --recursive          handle every regular file in the folders given (symbolic
                           links are skipped); without it a folder is refused
      --strong             encrypt in the strong format (encrypt only)
      --delete             delete each document once its copy is complete and checked
      --overwrite          replace a file of yours that already has the copy&apos;s name;
                           without it such a document is refused and the file kept
                           (a read-only file, another user&apos;s file, a folder, a copy
                           this run wrote and this run&apos;s password file are never
                           replaced)
  -q, --quiet              print only failures
      --password-file FILE read the password from FILE
      --password-stdin     read the password from standard input
      --saved-password     use the password the Ruvo window saved for this user; with
                           the window&apos;s strong encryption on, it comes from the
                           system&apos;s secret store and encryption writes the strong format
  -h, --help               show this text
  -V, --version            show the version</translation>
    </message>
    <message>
        <source>不给密码选项时，在终端上询问密码，输入不回显；加密时询问两次。密码从不
取自命令行，因为本机的其他用户能看到命令行。密码是 UTF-8 文本，像在窗口
中一样按 GB18030 作为密钥。从文件或标准输入读取时，开头的 UTF-8 字节
顺序标记（记事本会写入）和末尾的一个换行不算密码的一部分。加密时拒绝
空密码。超过窗口密码框长度（38 个字符）的密码照常使用，但会给出警告：
在窗口中无法输入该密码。强加密拒绝默认密码，以及含控制字符或 Unicode
尚未分配的字符的密码；全角字母和数字与半角的相同（NFKC）。</source>
        <translation>Without a password option the password is asked on the terminal without echo, twice
when encrypting. A password is never taken from the command line, where other users of
the machine can read it. Passwords are UTF-8 text and are keyed as GB18030, as in the
window. From a file or standard input, a leading UTF-8 byte-order mark (as Notepad
writes one) and one trailing line end are not part of the password. Encryption refuses
an empty password. A password longer than the window&apos;s password box takes (38
characters) is used, with a warning: it cannot be typed in the window. Strong
encryption refuses the default password and passwords holding control characters or
characters Unicode has not assigned; full-width letters and digits count as the ASCII
ones (NFKC).</translation>
    </message>
    <message>
        <source>一次运行从不处理它自己的密码文件和窗口的设置文件，无论以何种方式遇到；
它们各有一行说明。</source>
        <translation>A run never handles its own password file or the window&apos;s settings file, however
it meets them; each gets a line of its own.</translation>
    </message>
    <message>
        <source>以 - 开头的文件名放在 -- 之后，-- 表示选项结束。</source>
        <translation>Names that start with - follow --, which ends the options.</translation>
    </message>
    <message>
        <source>退出状态：每个文件都成功时为 0；有文件失败或被拒绝，或有一行无法输出时
为 1（每个文件仍会处理完毕）；用法错误或无法读取密码时为 2（此时不动
任何文件）；被 Ctrl+C 或系统中断时为 130（未完成的副本不留下）。</source>
        <translation>Exit status: 0 when every document succeeded, 1 when any failed or was refused or
when a line could not be written out (every document is still handled to its end),
2 for bad usage or when no password could be read (no document is touched then),
130 when Ctrl+C or the system stopped the run (no unfinished copy is left).</translation>
    </message>
    <message>
        <source>Ruvo 加/解密软件</source>
        <translation>Ruvo Encryption</translation>
    </message>
    <message>
        <source>用 Ruvo 加密</source>
        <translation>Encrypt with Ruvo</translation>
    </message>
    <message>
        <source>用 Ruvo 解密</source>
        <translation>Decrypt with Ruvo</translation>
    </message>
    <message>
        <source>Ruvo 正在运行。请关闭所有 Ruvo 窗口和 ruvo-cli，然后点击“重试”；点击“取消”则不安装也不卸载任何文件。</source>
        <translation>Ruvo is running. Close every Ruvo window and ruvo-cli, then choose Retry; Cancel leaves every file as it is.</translation>
    </message>
    <message>
        <source>是否保留 Ruvo 的设置和保存的密码？选择“否”将删除它们。</source>
        <translation>Keep Ruvo&apos;s settings and saved password? No deletes them.</translation>
    </message>
    <message>
        <source>为所有用户安装需要管理员权限。请以管理员身份运行安装程序，或只为自己安装。</source>
        <translation>Installing for every user needs an administrator. Run the installer as an administrator, or install for yourself only.</translation>
    </message>
    <message>
        <source>准备就绪......</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>欢迎使用‘加/解密软件’</source>
        <translation>Welcome to Ruvo</translation>
    </message>
    <message>
        <source>已选择加密功能...</source>
        <translation>Ruvo: encrypt documents</translation>
    </message>
    <message>
        <source>已选择解密功能...</source>
        <translation>Ruvo: decrypt documents</translation>
    </message>
    <message>
        <source>已选择设置功能...</source>
        <translation>Ruvo: settings</translation>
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
        <source>文件正在处理</source>
        <translation>Still working</translation>
    </message>
    <message>
        <source>文件还在处理中，是否取消？
是：取消处理并关闭窗口
否：处理完成后再关闭窗口</source>
        <translation>The document is still being processed. Cancel it?
Yes: cancel, then close the window
No: close the window once it is done</translation>
    </message>
    <message>
        <source>安全提示</source>
        <translation>Security notice</translation>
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
        <source>显示加解密码</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>隐藏加解密码</source>
        <translation>Hide</translation>
    </message>
    <message>
        <source>自设加解密码</source>
        <translation>Own password</translation>
    </message>
    <message>
        <source>保存自设密码</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>锁    定</source>
        <translation>Lock</translation>
    </message>
    <message>
        <source>解    锁</source>
        <translation>Unlock</translation>
    </message>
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
    <message>
        <source>请仔细阅读</source>
        <translation>Please read</translation>
    </message>
    <message>
        <source>温馨提示：
          为了您的文档安全！请注意以下事项：

 请勿使用默认密码进行加密，建议使用随机密码，或自行设置加密密码。
 
 文档加密后会在原文档所在的文件夹写出加密好的文档；名称不包含加密密码，请您自行牢记加密密码。

注：加密的文件密码；只有您独自知晓； 请您自行保存好您所加密的文件密码；丢失密码无法找回。

本软件默认加密格式“.xlsx”您也可以在软件设置中；自行设置您当前支持的文档格式。</source>
        <translation>Before you start:
For the safety of your documents, please note:

Do not encrypt with the default password: on the Settings page, press Random or Own password.

The encrypted copy is written in the same folder as the document. Its name does not contain the password, so remember the password yourself.

Only you know the password of an encrypted file. Keep it safe: a lost password cannot be recovered.

Documents of any type can be encrypted; the Settings page shows the type of the last one dropped.</translation>
    </message>
    <message>
        <source>用法：ruvo [--encrypt | --decrypt] [--] [文件...]

不带参数时打开加/解密窗口。带 --encrypt 或 --decrypt 时，窗口打开在“加密文档”
或“解密文档”页上，所给的文件逐个按拖放到窗口上的文件处理，每个结果依次显示
在窗口中；用的是“安全设置”页上的密码。

选项：
  --encrypt 文件...  加密所给的文件
  --decrypt 文件...  解密所给的文件
  -h, --help         显示本说明后退出
  --                 其后的参数都是文件名，以 - 开头的也是

退出状态：窗口关闭后为 0；用法错误时为 2，此时不打开窗口。</source>
        <translation>Usage: ruvo [--encrypt | --decrypt] [--] [FILE...]

Without arguments, opens the encryption window. With --encrypt or --decrypt, the
window opens on its Encrypt or Decrypt page and handles the files one after another
as if each had been dropped on it, showing each outcome in turn; the password is
the one on the Settings page.

Options:
  --encrypt FILE...  encrypt the files given
  --decrypt FILE...  decrypt the files given
  -h, --help         show this help and exit
  --                 every argument after it is a file name, also one starting with -

Exit status: 0 once the window is closed; 2 for a usage error, when no window opens.</translation>
    </message>
    <message>
        <source>运行“ruvo --help”查看用法。</source>
        <translation>Try &apos;ruvo --help&apos; for more information.</translation>
    </message>
    <message>
        <source>请在文件前用 --encrypt 或 --decrypt 指明加密还是解密</source>
        <translation>say --encrypt or --decrypt before the files</translation>
    </message>
    <message>
        <source>--encrypt 和 --decrypt 只能选用一个</source>
        <translation>use --encrypt or --decrypt, not both</translation>
    </message>
    <message>
        <source>加解密码</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>加密和解密文档所用的密码，最多 38 个字符</source>
        <translation>The password that encrypts and decrypts documents, up to 38 characters</translation>
    </message>
    <message>
        <source>文档名称</source>
        <translation>Document name</translation>
    </message>
    <message>
        <source>最近拖放或选择的文档的名称，不含扩展名</source>
        <translation>Name of the last document dropped or chosen, without its extension</translation>
    </message>
    <message>
        <source>文档格式</source>
        <translation>Extension</translation>
    </message>
    <message>
        <source>最近拖放或选择的文档的扩展名</source>
        <translation>Extension of the last document dropped or chosen</translation>
    </message>
    <message>
        <source>进度</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>正在加密或解密的文档已处理的部分</source>
        <translation>How much of the document being encrypted or decrypted is done</translation>
    </message>
    <message>
        <source>状态行：最近一次操作的结果</source>
        <translation>Status line: the outcome of the last action</translation>
    </message>
    <message>
        <source>勾选后，加密副本写好并核对无误，即删除原文档</source>
        <translation>When ticked, the document is deleted once its encrypted copy is written and checked</translation>
    </message>
    <message>
        <source>勾选后，解密副本写好并核对无误，即删除原文档</source>
        <translation>When ticked, the document is deleted once its decrypted copy is written and checked</translation>
    </message>
    <message>
        <source>在密码框中换上由 38 个字母组成的随机密码</source>
        <translation>Puts a random password of 38 letters in the password box</translation>
    </message>
    <message>
        <source>清空密码框以输入您自己的密码；输入后再按一次保存</source>
        <translation>Empties the password box for a password of your own; press again to save it</translation>
    </message>
    <message>
        <source>锁定或解锁另外三个密码按钮</source>
        <translation>Locks or unlocks the other three password buttons</translation>
    </message>
    <message>
        <source>选择要加密的文档</source>
        <translation>Choose a document to encrypt</translation>
    </message>
    <message>
        <source>选择要解密的文档</source>
        <translation>Choose a document to decrypt</translation>
    </message>
    <message>
        <source>将文档拖放到窗口上，或按回车键或 Ctrl+O 选择文档</source>
        <translation>Drop a document on the window, or press Enter or Ctrl+O to choose one</translation>
    </message>
    <message>
        <source>强加密文件成功.....</source>
        <translation>File encrypted (strong).</translation>
    </message>
    <message>
        <source>校验文件成功.....</source>
        <translation>File verified.</translation>
    </message>
    <message>
        <source>校验文件失败！</source>
        <translation>File verification failed!</translation>
    </message>
    <message>
        <source>正在校验 %1 … %2%</source>
        <translation>Verifying %1 … %2%</translation>
    </message>
    <message>
        <source>已取消校验 %1</source>
        <translation>Verification of %1 cancelled</translation>
    </message>
    <message>
        <source>密码错误</source>
        <translation>Wrong password</translation>
    </message>
    <message>
        <source>文件已损坏或被改动</source>
        <translation>The file is damaged or was altered</translation>
    </message>
    <message>
        <source>文件在第 %1 字节附近损坏或被改动</source>
        <translation>The file is damaged or was altered near byte %1</translation>
    </message>
    <message>
        <source>文件由更新版本的 Ruvo 加密，请升级 Ruvo</source>
        <translation>The file was made by a newer Ruvo; please update Ruvo</translation>
    </message>
    <message>
        <source>内存不足，无法计算密钥（需要 256 MiB）</source>
        <translation>Not enough memory to derive the key (256 MiB needed)</translation>
    </message>
    <message>
        <source>密码含有不能用于强加密的字符</source>
        <translation>The password has characters strong encryption cannot use</translation>
    </message>
    <message>
        <source>正在计算强加密密钥……</source>
        <translation>Deriving the strong encryption key…</translation>
    </message>
    <message>
        <source>强加密不使用默认密码。请先在“安全设置”页选择随机密码或自设密码。</source>
        <translation>Strong encryption does not use the default password. Choose a random password or your own on the Settings page first.</translation>
    </message>
    <message>
        <source>系统密钥库不可用，密码不会保存</source>
        <translation>No secret store: the password is not kept</translation>
    </message>
    <message>
        <source>另一个窗口已在系统密钥库中保存了其他密码，本窗口的密码不会覆盖它，用本窗口的密码加密后不会删除原文件。</source>
        <translation>Another window has kept another password in the secret store. This window's password does not replace it, and originals encrypted with it are not deleted.</translation>
    </message>
    <message>
        <source>勾选后，加密写出只有 Ruvo 能解密的强加密格式，密码保存在系统密钥库中</source>
        <translation>When ticked, encryption writes the strong format, which only Ruvo decrypts, and the password is kept in the system's secret store</translation>
    </message>
    <message>
        <source>在密码框中换上由三组六个字母和数字组成的随机密码</source>
        <translation>Puts a random password of three groups of six letters and digits in the password box</translation>
    </message>
</context>
</TS>
