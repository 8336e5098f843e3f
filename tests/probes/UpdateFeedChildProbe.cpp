// The update check's child as the program runs it ("--check-update-feed"),
// for a test's own site: the feed's address and a certificate to trust (a PEM
// file) come from the command line, which the program's mode never reads.
//
//   update_feed_child_probe URL CERTIFICATE.pem
#include "platform/update/FeedCheckChild.h"
#include "platform/update/HttpsUpdateFeed.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: update_feed_child_probe URL CERTIFICATE.pem\n", stderr);
        return 2;
    }
    QCoreApplication application(argc, argv);
    using namespace quellora::platform;
    HttpsUpdateFeed feed(QUrl(QString::fromLocal8Bit(argv[1]), QUrl::StrictMode), updateUserAgent("1.4"));
    QFile certificate(QString::fromLocal8Bit(argv[2]));
    if (!certificate.open(QIODevice::ReadOnly)) {
        std::fputs("update_feed_child_probe: cannot read the certificate\n", stderr);
        return 2;
    }
    feed.transfer().addTrustedCertificates(certificate.readAll());
    return answerFeedCheck(feed, stdout);
}
