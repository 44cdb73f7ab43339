#pragma once

#include <QGroupBox>

namespace ruvo::app {

// The framed area of the encryption or decryption page that invites a drop. For the keyboard
// it stands in for the drop: it takes the focus, shows it, and asks for a document to be
// chosen on Enter, Space or, while its page is shown, Ctrl+O anywhere in the window.
class DropArea : public QGroupBox {
    Q_OBJECT

public:
    explicit DropArea(QWidget* parent = nullptr);

signals:
    void documentRequested();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace ruvo::app
