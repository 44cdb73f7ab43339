#pragma once

#include <QStylePainter>
#include <QTabBar>
#include <QTabWidget>

namespace ruvo::app {

// The header strip of the function tabs. A left-button press on a header announces the
// page before the bar makes it current, and so do Left and Right while the strip has the
// focus; the headers share the strip's width equally, so all four stay visible without scroll
// arrows. The mouse wheel never changes page.
class FunctionTabBar : public QTabBar {
    Q_OBJECT

public:
    explicit FunctionTabBar(QWidget* parent = nullptr);

    // What a click on the header does: announces the page, then makes it current.
    void Choose(int index);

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
// headerClicked; a mouse press on a header does, and so do the window's page keys: Ctrl+Tab
// and Ctrl+PgDn for the next page, Ctrl+Shift+Tab and Ctrl+PgUp for the one before (both
// round the ends), Alt+1 for the first page, Alt+2 for the second and so on.
class FunctionTabWidget : public QTabWidget {
    Q_OBJECT

public:
    explicit FunctionTabWidget(QWidget* parent = nullptr);

    // Height of the header strip in pixels.
    static constexpr int kHeaderHeight = 20;

    // Goes to the page as a click on its header does; nothing for a page that is disabled.
    void Choose(int index);

signals:
    void headerClicked(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SetUpPageKeys();
    void ChooseBy(int step);
};

}  // namespace ruvo::app
