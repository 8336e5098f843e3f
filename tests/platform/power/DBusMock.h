#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <vector>

namespace quellora::testing {

// One service as python3-dbusmock plays it on the test run's private session
// bus: one object, from a template or with the methods a test adds.
class DBusMock {
public:
    DBusMock(QDBusConnection bus, QString service, QString path);
    ~DBusMock();
    DBusMock(const DBusMock&) = delete;
    DBusMock& operator=(const DBusMock&) = delete;

    // Starts the mock from a dbusmock template; why it cannot run here, or
    // empty once it owns its name.
    QString startTemplate(const QString& name);
    // Starts a bare mock whose object has `interface`, without methods yet.
    QString startBare(const QString& interface);

    // Gives the object a method; `code` is the Python body dbusmock runs.
    bool addMethod(const QString& interface, const QString& name, const QString& inSignature,
                   const QString& outSignature, const QString& code) const;
    // The arguments of every call of `method` so far, oldest first, on the
    // mock's object or on one that it added at `objectPath`.
    std::vector<QVariantList> callsOf(const QString& method, const QString& objectPath = {}) const;
    bool emitSignal(const QString& interface, const QString& name, const QString& signature,
                    const QVariantList& arguments) const;

    const QDBusConnection& bus() const { return m_bus; }
    const QString& service() const { return m_service; }
    const QString& path() const { return m_path; }

private:
    QString start(const QStringList& arguments);

    QDBusConnection m_bus;
    QString m_service;
    QString m_path;
    QProcess m_process;
};

// How long a test waits for a mock or the bus: far longer than they take on
// a loaded machine, so only a fault runs it out.
constexpr int busDeadlineMs = 15000;

} // namespace quellora::testing
