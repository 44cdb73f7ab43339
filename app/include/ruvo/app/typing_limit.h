#pragma once

#include <QValidator>

class QLineEdit;

namespace ruvo::app {

// Stops typing and pasting into a box beyond a number of characters. A longer text put into
// the box by the program stays whole, and the user can still shorten it, but no edit makes it
// longer than it is then.
class TypingLimit : public QValidator {
    Q_OBJECT

public:
    // Watches the box it is made for; the box owns it.
    TypingLimit(qsizetype limit, QLineEdit& box);

    // To be called before the program puts a text into the box; the box's own changes are
    // followed without it.
    void Follow(const QString& text);

    State validate(QString& input, int& position) const override;

private:
    qsizetype limit_;
    qsizetype allowed_;
};

}  // namespace ruvo::app
