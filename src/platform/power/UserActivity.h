#pragma once

#include <QDBusConnection>

namespace quellora::platform {

// Tells the desktop's screen saver that the user is active, which turns the
// display on and holds the screen saver back; without one, nothing happens.
void declareUserActivity(QDBusConnection sessionBus);

} // namespace quellora::platform
