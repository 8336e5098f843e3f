#pragma once

#include "platform/ringing/VideoPlayerModule.h"

#include <QWidget>

#include <memory>
#include <string>

namespace quellora::platform {

// The video stage's player: shows the live web view of its session's video.
// The web view outlives rebuilds of the ring screen: while the session still
// rings with the same video on stage, a player that goes away leaves the view
// aside for the next player of that session and video, which takes it over
// without a reload. A view that no player takes over soon, or whose ring has
// left the video, is torn down.
class WebVideoPlayer final : public QWidget {
public:
    explicit WebVideoPlayer(const VideoPlayerSetup& setup);
    ~WebVideoPlayer() override;

    // How long a view set aside waits for the next player.
    static constexpr int takeOverWindowMs = 1000;

private:
    std::shared_ptr<const RingingSession> m_session;
};

} // namespace quellora::platform
