/*
 * Makes one query of the build's version feed and returns the result code for the process to end
 * with.
 */
#include "app/UpdateFeedCheck.h"

#include "core/shell/AppLinks.h"
#include "core/shell/BuildInfo.h"
#include "platform/update/FeedCheckChild.h"
#include "platform/update/HttpsUpdateFeed.h"

#include <QCoreApplication>

#include <cstdio>

namespace quellora::app {

int runUpdateFeedCheck(int argc, char** argv)
{
    // The address is the build's own, never one from the command line.
    const auto& address = links::updateFeed();
    if (!address)
        return platform::feedUnanswered;
    // Comes before the feed, since Qt's event handling needs an application object to exist.
    QCoreApplication application(argc, argv);
    platform::HttpsUpdateFeed feed(QUrl(QString::fromStdString(*address), QUrl::StrictMode),
                                   platform::updateUserAgent(build::shortVersion().value_or("dev")));
    return platform::answerFeedCheck(feed, stdout);
}

} // namespace quellora::app
