/*
 * Runs the link parser over two lists of examples, where the first must all yield the same video
 * and the second must yield none.
 */
#include "app/selftest/SystemAndRingGroups.h"

#include "core/ringing/VideoLink.h"
#include "core/ringing/VideoLinkExamples.h"

#include <string_view>

namespace quellora::app::selftest {

void videoLinkChecks(const Check& check)
{
    check("YouTube links of every form give the video", holds([] {
              // An empty result compares unequal to the expected video, so an unrecognized link
              // fails just as a wrong video does.
              for (const std::string_view link : videoLinkExamples::linksToTheVideo)
                  if (videoIdFromLink(link) != videoLinkExamples::video)
                      return false;
              return true;
          }));
    check("other links give no video", holds([] {
              for (const std::string_view text : videoLinkExamples::textsWithoutVideo)
                  if (videoIdFromLink(text).has_value())
                      return false;
              return true;
          }));
}

} // namespace quellora::app::selftest
