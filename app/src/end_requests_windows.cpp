#include "ruvo/app/end_requests.h"

namespace ruvo::app {

// A windowed program on Windows has no console whose control events could end it; a logout or
// a shutdown reaches it as WM_QUERYENDSESSION and WM_ENDSESSION, which Qt hands on as
// commitDataRequest and aboutToQuit, and the program's main() answers those on every system.
struct EndRequests::Native {};

EndRequests::EndRequests(QObject* parent) : QObject(parent), native_(std::make_unique<Native>()) {}

EndRequests::~EndRequests() = default;

}  // namespace ruvo::app
