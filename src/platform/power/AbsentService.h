#pragma once

#include <QDBusError>

namespace quellora::platform {

// The service, or the call on it, is not there: this desktop does without
// it, which is no failure.
bool isAbsentService(const QDBusError& error);

} // namespace quellora::platform
