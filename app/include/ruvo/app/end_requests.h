#pragma once

#include <QObject>
#include <memory>

namespace ruvo::app {

// Asks from outside the window to end the program, as a logout, a shutdown, a lost terminal or
// Ctrl+C asks: on POSIX systems the signals SIGTERM, SIGHUP and SIGINT, which would otherwise
// end the process at once, with the window's password perhaps unsaved and a copy half-written.
// Each arrives as requested() on the thread that made this object, in its event loop, where the
// window can save and stop as a close does. Windows ends a windowed program through its
// session messages instead, which Qt turns into commitDataRequest and aboutToQuit. One object
// at a time per process; the signals take their former handling back when it goes.
class EndRequests : public QObject {
    Q_OBJECT

public:
    explicit EndRequests(QObject* parent = nullptr);
    ~EndRequests() override;

    EndRequests(const EndRequests&) = delete;
    EndRequests& operator=(const EndRequests&) = delete;

signals:
    void requested();

private:
    struct Native;
    std::unique_ptr<Native> native_;
};

}  // namespace ruvo::app
