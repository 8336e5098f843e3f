#pragma once

#include <QJsonValue>
#include <QObject>
#include <QString>

#include <functional>

namespace quellora::platform {

// The one object the page's web channel offers. The channel and the message
// handler script live in an isolated world of the main frame only, where no
// script of the page or of any frame runs; the handler signs every message
// with a token that nothing else ever sees, and anything else on the channel
// is ignored. The page speaks to the handler through window messages.
class PageMessageBridge final : public QObject {
    Q_OBJECT
public:
    explicit PageMessageBridge(QObject* parent = nullptr);

    const QString& token() const { return m_token; }
    // The page's message, as it came.
    std::function<void(const QJsonValue& message)> onMessage;

    Q_INVOKABLE void post(const QJsonValue& token, const QJsonValue& message);

    // The isolated world's script: the web channel's own script and the
    // handler that passes the page's messages on to `post`.
    QString handlerScript() const;
    // The page's script: its webkit.messageHandlers.yt, which hands each
    // message to the handler as a window message.
    static QString pageScript();

private:
    QString m_token;
};

} // namespace quellora::platform
