#pragma once

#include "platform/weather/LocationBackend.h"

#include <memory>

class QGeoPositionInfo;
class QGeoPositionInfoSource;

namespace quellora::platform {

// A location backend over a Qt Positioning source (GeoClue's in the program),
// which it adopts.
class QtLocationBackend final : public LocationBackend {
public:
    explicit QtLocationBackend(QGeoPositionInfoSource* source);
    ~QtLocationBackend() override;

    void requestUpdate(int timeoutMs) override;

private:
    void positionUpdated(const QGeoPositionInfo& info);
    void fail(Failure failure);

    std::unique_ptr<QGeoPositionInfoSource> m_source;
};

} // namespace quellora::platform
