#pragma once

#include "core/ports/IdleGuardHold.h"
#include "platform/power/KeepAwakeHold.h"

namespace quellora::platform {

// The Idle Guard's keep-awake hold on logind and the desktop, held apart from
// the ring controller's so that neither lets go of the other's.
class IdleGuardKeepAwake final : public IdleGuardHold {
public:
    explicit IdleGuardKeepAwake(QDBusConnection systemBus = QDBusConnection::systemBus(),
                                QDBusConnection sessionBus = QDBusConnection::sessionBus())
        : m_hold(KeepAwakeScope::Sleep, QStringLiteral("Quellora: idle guard watching"), systemBus, sessionBus)
    {
    }

    void take() override { m_hold.take(); }
    void release() override { m_hold.release(); }

private:
    KeepAwakeHold m_hold;
};

} // namespace quellora::platform
