#include "ruvo/app/welcome_notice.h"

#include "ruvo/app/translate.h"

namespace ruvo::app {

MessageBoxRequest WelcomeNotice() {
    MessageBoxRequest notice;
    // The notice's lines end in a line feed: Qt breaks lines there, where a carriage return
    // would be drawn as a stray glyph.
    notice.text = Translate(wording::Text::WelcomeNotice);
    notice.title = Translate(wording::Text::WelcomeNoticeTitle);
    notice.icon = MessageBoxRequest::Icon::None;
    notice.owner = nullptr;
    return notice;
}

}  // namespace ruvo::app
