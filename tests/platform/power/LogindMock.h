#pragma once

#include "DBusMock.h"

#include <optional>
#include <vector>

namespace quellora::testing {

// logind as python3-dbusmock's template plays it, on the test run's private
// session bus. Tests that run one are named Logind* and ctest runs them one
// at a time, since they all own the same name on that bus.
class LogindMock {
public:
    explicit LogindMock(QDBusConnection bus);

    // Why the mock cannot run here, or empty once it runs.
    QString start() { return m_mock.startTemplate(QStringLiteral("logind")); }

    struct Inhibitor {
        QString what, who, why, mode;
    };
    // The locks logind lists now; nothing when it does not answer.
    std::optional<std::vector<Inhibitor>> inhibitors() const;
    // The arguments of every call of the manager's `method` so far.
    std::vector<QVariantList> callsOf(const QString& method) const { return m_mock.callsOf(method); }
    bool emitManagerSignal(const QString& name, const QString& signature, const QVariantList& arguments) const;

private:
    DBusMock m_mock;
};

} // namespace quellora::testing
