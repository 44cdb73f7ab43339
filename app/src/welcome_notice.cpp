#include "ruvo/app/welcome_notice.h"

#include <QCoreApplication>
#include <QStringList>

namespace ruvo::app {
namespace {

constexpr const char* kTitle = QT_TRANSLATE_NOOP("WelcomeNotice", "请仔细阅读");

// Ten lines, the blanks in front of some of them included.
constexpr const char* kLines[] = {
    QT_TRANSLATE_NOOP("WelcomeNotice", "温馨提示："),
    QT_TRANSLATE_NOOP("WelcomeNotice", "          为了您的文档安全！请注意以下事项："),
    "",
    QT_TRANSLATE_NOOP("WelcomeNotice",
                      " 请勿使用默认密码进行加密，建议使用随机密码，或自行设置加密密码。"),
    " ",
    QT_TRANSLATE_NOOP("WelcomeNotice",
                      " 文档加密后会在原文档所在的文件夹写出加密好的文档；名称不包含加密密码，请您"
                      "自行牢记加密密码。"),
    "",
    QT_TRANSLATE_NOOP("WelcomeNotice",
                      "注：加密的文件密码；只有您独自知晓； "
                      "请您自行保存好您所加密的文件密码；丢失密码无法找回。"),
    "",
    QT_TRANSLATE_NOOP(
        "WelcomeNotice",
        "本软件默认加密格式“.xlsx”您也可以在软件设置中；自行设置您当前支持的文档格式。"),
};

}  // namespace

MessageBoxRequest WelcomeNotice() {
    QStringList lines;
    for (const char* line : kLines) {
        lines << QCoreApplication::translate("WelcomeNotice", line);
    }
    MessageBoxRequest notice;
    // Qt breaks lines at a line feed; a carriage return would be drawn as a stray glyph.
    notice.text = lines.join(QLatin1Char('\n'));
    notice.title = QCoreApplication::translate("WelcomeNotice", kTitle);
    notice.icon = MessageBoxRequest::Icon::None;
    notice.owner = nullptr;
    return notice;
}

}  // namespace ruvo::app
