#pragma once

#include <QUrl>

namespace quellora::platform {

// Whether `to` is on the very server `from` named, both over HTTPS: the only
// redirect a request that carries anything of the user's may follow.
inline bool isSameHttpsOrigin(const QUrl& from, const QUrl& to)
{
    return from.scheme() == QLatin1String("https") && to.scheme() == QLatin1String("https")
           && from.host().compare(to.host(), Qt::CaseInsensitive) == 0 && from.port(443) == to.port(443);
}

} // namespace quellora::platform
