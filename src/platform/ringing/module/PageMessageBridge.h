#pragma once

#include <QJsonValue>
#include <QObject>
#include <QString>

#include <functional>

namespace quellora::platform {

// The one object the page's web channel offers. The message handler script,
// injected into the main frame only, signs every message with a token that
// no other frame ever sees; anything else on the channel is ignored.
class PageMessageBridge final : public QObject {
    Q_OBJECT
public:
    explicit PageMessageBridge(QObject* parent = nullptr);

    const QString& token() const { return m_token; }
    // The page's message, as it came.
    std::function<void(const QJsonValue& message)> onMessage;

    Q_INVOKABLE void post(const QJsonValue& token, const QJsonValue& message);

    // The script that defines the page's webkit.messageHandlers.yt on top of
    // the web channel's own script.
    QString handlerScript() const;

private:
    QString m_token;
};

} // namespace quellora::platform
