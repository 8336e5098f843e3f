/*
 * Sorts D-Bus errors: a missing service, object, interface or method counts as absence; any other
 * error, timeouts included, does not.
 */
#include "platform/power/AbsentService.h"

namespace quellora::platform {

bool isAbsentService(const QDBusError& error)
{
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::UnknownObject:
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownMethod:
        return true;
    default:
        return false;
    }
}

} // namespace quellora::platform
