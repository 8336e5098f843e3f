#pragma once

#include <QObject>

class QSocketNotifier;

namespace quellora::platform {

// Turns SIGTERM, SIGINT and SIGHUP (a logout, the service manager, Ctrl+C in a
// terminal) into a Qt signal on the main loop, so the program can shut down
// in order instead of dying mid-write. Only one instance may exist.
class TerminationSignals final : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    bool installed() const { return m_notifier != nullptr; }

signals:
    void terminationRequested(int signalNumber);

private:
    void drain();

    QSocketNotifier* m_notifier = nullptr;
};

} // namespace quellora::platform
