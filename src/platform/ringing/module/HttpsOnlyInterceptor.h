#pragma once

#include <QWebEngineUrlRequestInterceptor>

namespace quellora::platform {

// Every request of the page and its frames goes out over HTTPS or not at all
// (data and blob addresses never leave the process).
class HttpsOnlyInterceptor final : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        const QString scheme = info.requestUrl().scheme();
        if (scheme != QLatin1String("https") && scheme != QLatin1String("data") && scheme != QLatin1String("blob"))
            info.block(true);
    }
};

} // namespace quellora::platform
