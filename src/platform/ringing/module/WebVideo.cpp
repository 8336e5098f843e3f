/*
 * Runs one video in a web view and ties it to a ringing session in both directions. The
 * constructor sets up the profile, page, scripts and view before it loads the document, because
 * the scripts must be in place when that document is created. Messages from the page arrive
 * through the bridge in received(), which passes them on to the session's actions on a later turn
 * of the event loop. Changes of the session go the other way through syncMute(), and may raise
 * onUnwanted. The session is held weakly, so this object never keeps it alive.
 */
#include "platform/ringing/module/WebVideo.h"

#include "platform/ringing/module/HttpsOnlyInterceptor.h"
#include "platform/ringing/module/LockedDownPage.h"
#include "platform/ringing/module/PageMessageBridge.h"

#include "core/engine/RingingActions.h"
#include "core/ringing/VideoPlayerMessage.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QUrl>
#include <QWebChannel>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <nlohmann/json.hpp>

namespace quellora::platform {

namespace {

// Applies to this page's settings alone. It must run before the document is loaded, so that the
// content never runs under the defaults.
void lockDown(QWebEngineSettings& settings)
{
    settings.setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings.setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings.setAttribute(QWebEngineSettings::JavascriptCanPaste, false);
    settings.setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings.setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings.setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);
    settings.setAttribute(QWebEngineSettings::AllowGeolocationOnInsecureOrigins, false);
    settings.setAttribute(QWebEngineSettings::AllowWindowActivationFromJavaScript, false);
    settings.setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
    settings.setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
    settings.setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings.setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    settings.setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    settings.setAttribute(QWebEngineSettings::HyperlinkAuditingEnabled, false);
    settings.setAttribute(QWebEngineSettings::WebRTCPublicInterfacesOnly, true);
    settings.setAttribute(QWebEngineSettings::ShowScrollBars, false);
    // No icon requests to the page's origin, which only stands for the program.
    settings.setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    settings.setAttribute(QWebEngineSettings::TouchIconsEnabled, false);
    // The ring's video starts by itself.
    settings.setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
}

} // namespace

WebVideo::WebVideo(const std::shared_ptr<const RingingSession>& session, std::string videoId, const std::string& page,
                   const VideoPlayerSetup& setup)
    : m_session(session), m_identity(session.get()), m_videoId(std::move(videoId)),
      m_toldMuted(session->videoMuted()),
      // No storage name: nothing the content stores outlives the profile.
      m_profile(new QWebEngineProfile(this)), m_interceptor(new HttpsOnlyInterceptor(this)),
      m_page(nullptr), m_channel(nullptr), m_bridge(new PageMessageBridge(this))
{
    // Set on the profile rather than the page, so it also covers the requests of subframes.
    m_profile->setUrlRequestInterceptor(m_interceptor);
    m_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    connect(m_profile, &QWebEngineProfile::downloadRequested, this,
            [](QWebEngineDownloadRequest* download) { download->cancel(); });

    m_page = new LockedDownPage(m_profile, this);
    lockDown(*m_page->settings());

    // The raw this is sound only while the object lives, which is why the destructor clears the
    // callback before the bridge goes.
    m_bridge->onMessage = [this](const QJsonValue& message) { received(message); };
    m_channel = new QWebChannel(this);
    // The handler script looks the bridge up as channel.objects.yt, so the two names must stay the
    // same.
    m_channel->registerObject(QStringLiteral("yt"), m_bridge);
    // The channel's transport exists only in the handler's own world.
    m_page->setWebChannel(m_channel, QWebEngineScript::ApplicationWorld);
    QWebEngineScript handler;
    handler.setName(QStringLiteral("message handler"));
    // Injected before the document's own scripts run, so the listener is there for their first
    // message. Messages that come before the channel is connected wait in the script's own queue.
    handler.setInjectionPoint(QWebEngineScript::DocumentCreation);
    handler.setWorldId(QWebEngineScript::ApplicationWorld);
    handler.setRunsOnSubFrames(false);
    handler.setSourceCode(m_bridge->handlerScript());
    m_page->scripts().insert(handler);
    QWebEngineScript pageHandler;
    pageHandler.setName(QStringLiteral("page message handler"));
    pageHandler.setInjectionPoint(QWebEngineScript::DocumentCreation);
    // The page's half must live in the main world, where its scripts can see window.webkit. Window
    // messages are what crosses over to the handler's world.
    pageHandler.setWorldId(QWebEngineScript::MainWorld);
    pageHandler.setRunsOnSubFrames(false);
    pageHandler.setSourceCode(PageMessageBridge::pageScript());
    m_page->scripts().insert(pageHandler);

    // Created without a parent, since a screen adopts it later. If that screen is destroyed with
    // the view still inside, the QPointer turns null instead of dangling.
    m_view = new QWebEngineView;
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    m_view->setAcceptDrops(false);
    m_view->setPage(m_page);
    // Whatever the page was told before it was ready is told again once it is.
    connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool) { syncMute(true); });

    // The unparented check leaves a view that a screen is showing alone: only one that no screen
    // holds is reported as unwanted. Mute is synced first, because the callback may lead to this
    // object's end.
    m_sessionChanged = session->changed.connect([this] {
        syncMute(false);
        if (onUnwanted && m_view && !m_view->parentWidget() && !stillWanted())
            onUnwanted();
    });

    const QUrl origin(QString::fromStdString(setup.pageOrigin), QUrl::StrictMode);
    // Must come directly before setHtml, whose load counts as a main-frame navigation and would
    // otherwise be refused.
    m_page->allowOwnLoad();
    // An origin that does not parse strictly is replaced by an empty URL; the page still loads,
    // but without that origin.
    m_page->setHtml(QString::fromStdString(page), origin.isValid() ? origin : QUrl());
}

WebVideo::~WebVideo()
{
    // Both ways in are cut first, so neither a session change nor a page message can reach a
    // half-destroyed object.
    m_sessionChanged.reset();
    m_bridge->onMessage = nullptr;
    // The page lives on until the event loop deletes it, so its sound is silenced now.
    m_page->setAudioMuted(true);
    delete m_view;
    // The page goes before its profile, and both after the view; later, so
    // that none of them is deleted inside one of its own signals.
    m_page->setParent(nullptr);
    // Detached from this object, or the QObject destructor would delete them at once as its
    // children.
    m_channel->setParent(nullptr);
    m_bridge->setParent(nullptr);
    m_profile->setParent(nullptr);
    m_interceptor->setParent(nullptr);
    // Deferred deletions are handled in the order they are posted, so the page is gone before the
    // profile it uses.
    m_page->deleteLater();
    m_channel->deleteLater();
    m_bridge->deleteLater();
    m_profile->deleteLater();
    m_interceptor->deleteLater();
}

bool WebVideo::belongsTo(const RingingSession* session, const std::string& videoId) const
{
    // m_identity is only compared, never dereferenced. The expiry check matters because a new
    // session may be allocated at a dead one's address and would then match wrongly.
    return !m_session.expired() && session == m_identity && videoId == m_videoId;
}

bool WebVideo::stillWanted() const
{
    const auto session = m_session.lock();
    // A session that has gone, stopped ringing, taken the video off stage or switched to another
    // video makes this false.
    return session && session->phase() == RingingSession::Phase::ringing && session->videoOnStage()
           && session->videoID() == m_videoId;
}

void WebVideo::received(const QJsonValue& value)
{
    if (!value.isObject())
        return;
    const QByteArray text = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    // Goes through text to get from Qt's JSON type to the one the reader takes. The final false
    // turns exceptions off: text that fails to parse gives a discarded value instead of a throw.
    const auto message = VideoPlayerMessage::read(nlohmann::json::parse(text.constData(), nullptr, false));
    if (!message)
        return;
    // On a turn of its own, so the channel's call returns at once.
    QTimer::singleShot(0, this, [weak = m_session, message = *message] {
        // The timer is dropped if this object dies first, and the weak pointer covers a session
        // that ends meanwhile. Once locked, the session stays alive through both calls below, even
        // if the first makes its owner let go.
        const auto session = weak.lock();
        if (!session)
            return;
        // One message may carry both a state and a failure, in which case the state is reported
        // first. A player code without a matching state is ignored.
        if (message.state) {
            if (const auto state = RingingSession::videoStateFromPlayerCode(*message.state))
                session->actions().videoStateChanged(*session, *state);
        }
        if (message.failed)
            session->actions().videoFailed(*session);
    });
}

void WebVideo::syncMute(bool force)
{
    const auto session = m_session.lock();
    // Skips changes that leave mute alone: if the page was last told true and the session is still
    // muted, no script runs. After a load, force repeats the value regardless, since a script run
    // earlier may have found no player.
    if (!session || (!force && session->videoMuted() == m_toldMuted))
        return;
    m_toldMuted = session->videoMuted();
    // Runs in the page's main world, so setMuted has to be a global function of the document
    // itself.
    m_page->runJavaScript(m_toldMuted ? QStringLiteral("setMuted(true)") : QStringLiteral("setMuted(false)"));
}

} // namespace quellora::platform
