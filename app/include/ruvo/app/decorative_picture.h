#pragma once

#include <QLabel>

namespace ruvo::app {

// A picture that only decorates: a screen reader finds it nameless and without a description,
// also where it lies in a group box, whose title a plain label would take as its name.
class DecorativePicture : public QLabel {
    Q_OBJECT

public:
    explicit DecorativePicture(QWidget* parent = nullptr);
};

}  // namespace ruvo::app
