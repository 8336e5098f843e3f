#pragma once

#include "platform/shell/HandOffRequest.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

class QSocketNotifier;
class QTimer;

namespace quellora::platform {

// The running instance's side of the hand-off: listens on the socket that a
// later launch connects to, accepts only the same user, and reports each
// well-formed request to come to the front, with the launch's tokens. A
// request to stay in the background is answered and changes nothing; one to
// quit is answered with what the quit handler says. It serves a few launches
// at a time: a new one takes the place of the one that has waited longest
// without a word, so that connections left idle never keep a launch out. It
// rests a moment when the process is out of descriptors instead of being
// woken for the waiting launch at once.
//
// A plain Unix socket watched on the main loop: it listens before the first
// window, and Qt Network would cost the start-up its libraries.
class ActivationServer final : public QObject {
    Q_OBJECT
public:
    // A client that says nothing useful within this time is dropped.
    static constexpr std::chrono::milliseconds clientTimeout{2000};

    explicit ActivationServer(QObject* parent = nullptr, std::chrono::milliseconds timeout = clientTimeout);
    // Stops listening and removes the socket.
    ~ActivationServer() override;

    // Replaces a socket left by an earlier instance; call only while holding
    // the single-instance lock, with a path in a folder only this user can
    // reach (`runtimeDirectory`).
    bool listen(const QString& socketPath);

    // Decides a launch's "--quit" on the spot, since the launch waits for the
    // answer; without one such requests go unanswered.
    void setQuitHandler(std::function<HandOffAnswer()> handler) { m_quitHandler = std::move(handler); }

signals:
    void activationRequested(const quellora::platform::LaunchTokens& tokens);

private:
    struct Client;

    void accept();
    void resumeAccepting();
    void serve(int fd);
    void read(int fd);
    void drop(int fd);
    void dropLongestWaiting();

    int m_listening = -1;
    std::string m_socketPath;
    QSocketNotifier* m_notifier = nullptr;
    QTimer* m_retry = nullptr;
    bool m_shortOfResources = false;
    std::chrono::milliseconds m_clientTimeout;
    std::function<HandOffAnswer()> m_quitHandler;
    std::uint64_t m_accepted = 0; // the order in which clients came
    std::map<int, std::unique_ptr<Client>> m_clients;
};

} // namespace quellora::platform
