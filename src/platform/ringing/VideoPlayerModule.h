#pragma once

#include "core/ringing/VideoPage.h"
#include "core/ringing/VideoService.h"

#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace quellora {
class RingingSession;
}

namespace quellora::platform {

// What a video player is made from: the ringing session whose video it plays,
// the page's addresses, and the origin the page is loaded with as base address.
struct VideoPlayerSetup {
    std::shared_ptr<const RingingSession> session;
    VideoPageSettings page = VideoPageSettings::service();
    std::string pageOrigin = std::string(VideoService::pageOrigin());
};

// The video alarm's player lives in a module of its own with the web engine,
// loaded on the first video ring: a program that never rings a video never
// maps the web engine. The module stays loaded for the rest of the process
// (the web engine cannot be unloaded); each player's web view, page and
// off-the-record profile go away with the ring.
class VideoPlayerModule {
public:
    explicit VideoPlayerModule(std::vector<std::string> modulePaths = defaultModulePaths());

    // A player widget for the session's video, owned by the caller; nothing
    // when the module cannot be loaded, and then the session's video is
    // dropped on the next turn of the main loop, so the ring carries on with
    // its sound.
    QWidget* createPlayer(const VideoPlayerSetup& setup);

    bool loaded() const { return m_create != nullptr; }

    static std::vector<std::string> defaultModulePaths();
    static constexpr const char* moduleFileName = "libquellora_webvideo.so";

private:
    using Create = QWidget* (*)(const VideoPlayerSetup&);

    std::vector<std::string> m_modulePaths;
    Create m_create = nullptr;
    bool m_tried = false;
};

} // namespace quellora::platform

// The module's one entry point: a new player widget, owned by the caller.
extern "C" QWidget* quellora_create_video_player(const quellora::platform::VideoPlayerSetup& setup);
