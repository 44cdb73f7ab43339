#pragma once

#include <QStylePainter>
#include <QTabBar>
#include <QTabWidget>

namespace ruvo::app {

// The header strip of the function tabs. A left-button press on a header announces the
// page before the bar makes it current; the headers share the strip's width equally, so all
// four stay visible without scroll arrows. The keyboard and the mouse wheel never change page.
class FunctionTabBar : public QTabBar {
    Q_OBJECT

public:
    explicit FunctionTabBar(QWidget* parent = nullptr);

signals:
    void headerPressed(int index);

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void PaintTab(QStylePainter& painter, int index) const;
};

// The tab control of the window. Selecting a page from code (setCurrentIndex) raises no
// headerClicked; only a mouse press on a header does.
class FunctionTabWidget : public QTabWidget {
    Q_OBJECT

public:
    explicit FunctionTabWidget(QWidget* parent = nullptr);

    // Height of the header strip in pixels.
    static constexpr int kHeaderHeight = 20;

signals:
    void headerClicked(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace ruvo::app
