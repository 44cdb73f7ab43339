#pragma once

#include <QLabel>

namespace ruvo::app {

// A one-line label whose first run of blanks leaves a gap through which a control beneath it
// shows. The blanks were counted for one font; in any other the text after them is drawn no
// further left than the gap's end, so it never runs over that control.
class GapLabel : public QLabel {
    Q_OBJECT

public:
    explicit GapLabel(QWidget* parent = nullptr);

    // The x, in the label's own coordinates, where the text after the blanks may begin.
    void SetGapEnd(int x);

    // As wide as the text drawn with its gap.
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Where the text after the blanks begins, in the label's own coordinates.
    [[nodiscard]] int TailLeft(qsizetype tailStart) const;

    int gapEnd_ = 0;
};

}  // namespace ruvo::app
