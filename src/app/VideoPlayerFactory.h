#pragma once

#include "platform/ringing/VideoPlayerModule.h"

#include <functional>
#include <memory>

class QWidget;

namespace quellora {
class RingingSession;
}

namespace quellora::app {

// What the ring screen's video stage takes: a player for the session's video,
// owned by the caller. Always a widget: when the web engine's module cannot
// be loaded it is a black one, and the session's video is dropped so the
// ring carries on with its sound.
using VideoPlayerFactory = std::function<QWidget*(std::shared_ptr<const RingingSession> session)>;

VideoPlayerFactory videoPlayerFactory(
    std::shared_ptr<platform::VideoPlayerModule> module = std::make_shared<platform::VideoPlayerModule>());

} // namespace quellora::app
