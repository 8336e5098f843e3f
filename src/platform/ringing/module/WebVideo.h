#pragma once

#include "core/util/Signal.h"

#include "platform/ringing/VideoPlayerModule.h"

#include <QJsonValue>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>

class QWebChannel;
class QWebEngineProfile;
class QWebEngineView;

namespace quellora::platform {

class HttpsOnlyInterceptor;
class LockedDownPage;
class PageMessageBridge;

// One live web view playing one session's video: its own off-the-record
// profile, the locked-down page, and the channel that carries the page's
// messages. It turns the page's messages into session calls and keeps the
// page's sound in step with the session's mute wish. Destroying it tears the
// web engine's part down: view, page, channel and profile.
class WebVideo final : public QObject {
public:
    WebVideo(const std::shared_ptr<const RingingSession>& session, std::string videoId, const std::string& page,
             const VideoPlayerSetup& setup);
    ~WebVideo() override;

    QWebEngineView* view() const { return m_view; }
    bool belongsTo(const RingingSession* session, const std::string& videoId) const;
    // The ring still shows this video: the session rings with this video on
    // stage.
    bool stillWanted() const;

    // Called when the session changes while no screen shows the view.
    std::function<void()> onUnwanted;

private:
    void received(const QJsonValue& message);
    void syncMute(bool force);

    std::weak_ptr<const RingingSession> m_session;
    const RingingSession* m_identity;
    std::string m_videoId;
    bool m_toldMuted;
    QWebEngineProfile* m_profile;
    HttpsOnlyInterceptor* m_interceptor;
    LockedDownPage* m_page;
    QWebChannel* m_channel;
    PageMessageBridge* m_bridge;
    QPointer<QWebEngineView> m_view;
    Connection m_sessionChanged;
};

} // namespace quellora::platform
