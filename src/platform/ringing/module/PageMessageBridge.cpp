#include "platform/ringing/module/PageMessageBridge.h"

#include <QFile>
#include <QRandomGenerator>

namespace quellora::platform {

namespace {

QString randomToken()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    QString token;
    for (const quint32 word : words)
        token += QString::number(word, 16).rightJustified(8, QLatin1Char('0'));
    return token;
}

} // namespace

PageMessageBridge::PageMessageBridge(QObject* parent) : QObject(parent), m_token(randomToken()) {}

void PageMessageBridge::post(const QJsonValue& token, const QJsonValue& message)
{
    if (token.toString() != m_token || m_token.isEmpty())
        return;
    if (onMessage)
        onMessage(message);
}

QString PageMessageBridge::handlerScript() const
{
    QFile channelScript(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!channelScript.open(QIODevice::ReadOnly))
        return {};
    // Runs in a world of its own: the page's scripts, the service's player
    // among them, never see the transport, the channel or the token, and
    // reach this only through the page's window messages.
    return QStringLiteral("(function () {\n") + QString::fromUtf8(channelScript.readAll())
           + QStringLiteral("\nvar token = '") + m_token + QStringLiteral(R"(';
var transport = window.qt && window.qt.webChannelTransport;
if (!transport) return;
var bridge = null;
var waiting = [];
new QWebChannel(transport, function (channel) {
  bridge = channel.objects.yt;
  waiting.forEach(function (m) { bridge.post(token, m); });
  waiting = null;
});
window.addEventListener('message', function (e) {
  if (e.source !== window || !e.data || typeof e.data !== 'object' || !('quelloraPlayer' in e.data)) return;
  var m = e.data.quelloraPlayer;
  try { if (bridge) bridge.post(token, m); else waiting.push(m); } catch (x) {}
});
})();
)");
}

QString PageMessageBridge::pageScript()
{
    // The page's own handler, as the page expects it; it carries no secret.
    return QStringLiteral(R"((function () {
var yt = Object.freeze({ postMessage: function (m) { window.postMessage({ quelloraPlayer: m }, '*'); } });
Object.defineProperty(window, 'webkit', { value: Object.freeze({ messageHandlers: Object.freeze({ yt: yt }) }) });
})();
)");
}

} // namespace quellora::platform
