#pragma once

#include "core/update/UpdateFeed.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>

namespace quellora::platform {

// The version feed asked by a child process (FeedCheckChild): the same GET
// under the same rules as HttpsUpdateFeed, the same answer or none, while
// this process loads no TLS. A child that cannot start, fails, crashes, says
// more than `maxBytes` or outlives `timeLimit` gives no answer; it is killed
// then, and when this object goes.
class ChildProcessUpdateFeed final : public QObject, public update::UpdateFeed {
public:
    struct Limits {
        std::uint64_t maxBytes;
        std::chrono::milliseconds timeLimit;
    };

    ChildProcessUpdateFeed(QString program, QStringList arguments, Limits limits, QObject* parent = nullptr);
    ~ChildProcessUpdateFeed() override;

    void fetch(Done done) override;

private:
    QString m_program;
    QStringList m_arguments;
    Limits m_limits;
};

} // namespace quellora::platform
