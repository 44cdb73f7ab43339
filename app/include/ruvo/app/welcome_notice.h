#pragma once

#include "ruvo/app/message_box.h"

namespace ruvo::app {

// The notice shown once at start-up, before the main window appears: no owner, no icon.
[[nodiscard]] MessageBoxRequest WelcomeNotice();

}  // namespace ruvo::app
