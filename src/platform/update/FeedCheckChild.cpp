#include "platform/update/FeedCheckChild.h"

#include <QEventLoop>

#include <optional>
#include <string>

namespace quellora::platform {

int answerFeedCheck(update::UpdateFeed& feed, std::FILE* out)
{
    std::optional<int> status;
    QEventLoop loop;
    feed.fetch([&](std::optional<std::string> body) {
        // A body that did not reach the parent whole is no answer.
        const bool written =
            body && std::fwrite(body->data(), 1, body->size(), out) == body->size() && std::fflush(out) == 0;
        status = written ? feedAnswered : feedUnanswered;
        loop.quit();
    });
    if (!status)
        loop.exec();
    return *status;
}

} // namespace quellora::platform
