#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace quellora::platform {

// The running instance's side of the hand-off: listens on the socket that a
// later launch connects to, accepts only the same user, and reports each
// well-formed request to come to the front. A request to stay in the
// background is answered and changes nothing.
class ActivationServer final : public QObject {
    Q_OBJECT
public:
    explicit ActivationServer(QObject* parent = nullptr);
    ~ActivationServer() override;

    // Replaces a socket left by an earlier instance; call only while holding
    // the single-instance lock, with a path in a folder only this user can
    // reach (`runtimeDirectory`).
    bool listen(const QString& socketPath);

signals:
    void activationRequested();

private:
    void accept();
    void serve(QLocalSocket* socket);

    QLocalServer* m_server;
};

} // namespace quellora::platform
