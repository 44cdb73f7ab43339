#include "ruvo/app/typing_limit.h"

#include <QLineEdit>
#include <algorithm>

namespace ruvo::app {

// Qt undoes a rejected edit only when the text before it was accepted, so every text the box
// holds must be an accepted one: the limit follows each text the box takes, and a text from
// the program is followed before the box validates it.
TypingLimit::TypingLimit(qsizetype limit, QLineEdit& box)
    : QValidator(&box), limit_(limit), allowed_(limit) {
    connect(&box, &QLineEdit::textChanged, this, &TypingLimit::Follow);
}

void TypingLimit::Follow(const QString& text) {
    allowed_ = std::max(limit_, text.size());
}

QValidator::State TypingLimit::validate(QString& input, int& /*position*/) const {
    return input.size() > allowed_ ? Invalid : Acceptable;
}

}  // namespace ruvo::app
