#pragma once

#include "core/ports/LidState.h"

#include <QDBusConnection>

namespace quellora::platform {

// The lid as logind sees it (the Manager's LidClosed property), read when
// asked. Open when logind does not answer or knows no lid.
class LogindLidState final : public LidState {
public:
    explicit LogindLidState(QDBusConnection bus = QDBusConnection::systemBus());

    bool lidIsClosed() const override;

private:
    QDBusConnection m_bus;
};

} // namespace quellora::platform
