// The video alarm's player as a module that the program loads only when a
// video alarm rings: the web engine costs the idle program far too much
// memory and start-up time to be linked in.
#include "platform/ringing/module/WebVideoPlayer.h"

extern "C" __attribute__((visibility("default"))) QWidget* quellora_create_video_player(
    const quellora::platform::VideoPlayerSetup& setup)
{
    return new quellora::platform::WebVideoPlayer(setup);
}
