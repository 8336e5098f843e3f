#include "app/selftest/SystemAndRingGroups.h"

#include "core/ringing/VideoLink.h"

#include <array>
#include <string_view>

namespace quellora::app::selftest {

namespace {

constexpr std::string_view kVideo = "dQw4w9WgXcQ";

constexpr std::array<std::string_view, 7> kLinksToTheVideo = {
    "https://www.youtube.com/watch?v=dQw4w9WgXcQ&t=42s",
    "https://youtu.be/dQw4w9WgXcQ?si=x",
    "youtube.com/shorts/dQw4w9WgXcQ",
    "https://music.youtube.com/watch?v=dQw4w9WgXcQ&list=y",
    "https://m.youtube.com/watch?v=dQw4w9WgXcQ",
    "https://www.youtube.com/embed/dQw4w9WgXcQ",
    " https://www.youtube.com/live/dQw4w9WgXcQ ",
};

constexpr std::array<std::string_view, 6> kTextsWithoutVideo = {
    "https://www.youtube.com/@channel",
    "https://youtube.com.example.net/watch?v=dQw4w9WgXcQ",
    "https://videos.example.org/watch?v=dQw4w9WgXcQ",
    "https://youtu.be/short",
    "not a link",
    "",
};

} // namespace

void videoLinkChecks(const Check& check)
{
    check("YouTube links of every form give the video", holds([] {
              for (const std::string_view link : kLinksToTheVideo)
                  if (videoIdFromLink(link) != kVideo)
                      return false;
              return true;
          }));
    check("other links give no video", holds([] {
              for (const std::string_view text : kTextsWithoutVideo)
                  if (videoIdFromLink(text).has_value())
                      return false;
              return true;
          }));
}

} // namespace quellora::app::selftest
