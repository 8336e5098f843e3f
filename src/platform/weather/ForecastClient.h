#pragma once

#include "core/ports/ForecastSource.h"
#include "core/weather/WeatherInfo.h"
#include "platform/util/HttpsFetch.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QThread;

namespace quellora::platform {

// Asks the forecast service for one coordinate's week over HTTPS and reads
// the answer into a WeatherInfo. The request keeps the rules of HttpsFetch
// (a redirect may never leave the service's own server: it would take the
// coordinates along). Each call sends a request of its own; calls in flight
// do not affect each other.
class ForecastClient final : public QObject, public ForecastSource {
public:
    using Done = ForecastSource::Done;

    // The whole exchange, from sending to the last byte of the answer.
    static constexpr std::chrono::milliseconds defaultTimeLimit{30000};

    // The service's host and port; the default is the configured service.
    explicit ForecastClient(QObject* parent = nullptr);
    ForecastClient(QString host, int port, QObject* parent = nullptr);
    // Requests still in flight are dropped: their `done` is never called.
    ~ForecastClient() override;

    ForecastClient(const ForecastClient&) = delete;
    ForecastClient& operator=(const ForecastClient&) = delete;

    // Calls `done` once on the main loop, on its own turn (never inside
    // fetch() or a network signal), with the forecast, or with nothing when
    // there is none. Weather failures are silent: nothing is logged or shown,
    // the callers keep what they had.
    void fetch(double latitude, double longitude, std::string city, Done done) override;

    // Certificates in PEM to trust besides the system's, for a server of one's own.
    // Verification stays on either way.
    void addTrustedCertificates(const QByteArray& pem);
    void setTimeLimit(std::chrono::milliseconds limit) { m_timeLimit = limit; }
    // Why the last delivered fetch gave no forecast (empty after a forecast),
    // for whoever diagnoses a silent failure.
    const std::string& lastFailure() const { return m_lastFailure; }

private:
    // Reads the answer on a thread of its own, so a large body never holds up
    // the interface.
    void read(QByteArray body, int status, std::string city, Done done);
    // Hands the outcome to `done` later on the main loop.
    void deliver(Done done, std::optional<WeatherInfo> forecast, std::string failure);

    QString m_host;
    int m_port;
    std::chrono::milliseconds m_timeLimit = defaultTimeLimit;
    HttpsFetch m_fetch;
    QThread* m_reader = nullptr;        // started at the first answer
    QObject* m_readerContext = nullptr; // lives on m_reader
    std::string m_lastFailure;
};

} // namespace quellora::platform
