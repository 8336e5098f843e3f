#pragma once

#include "core/ports/PositioningSource.h"
#include "platform/weather/LocationBackend.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QSettings;

namespace quellora::platform {

// The location service through GeoClue's backend (LocationModule). GeoClue has
// no question "may I?": the desktop's location agent asks the user when a
// program first wants a position, and remembers the answer. So the status here
// is what the last answer showed: a position means access while in use, a
// refusal means denied. Only the grant is remembered between runs; a refusal
// is found out again by asking, so a user who allows location later in the
// desktop's settings is not locked out by an old answer.
class GeoPositioningSource final : public QObject, public PositioningSource {
public:
    // The remembered grant lives in `memory`. `desktopId` names the program's
    // desktop entry, by which the agent knows it. The backend, and with it the
    // location module and Qt Positioning, is made on the first request: a
    // program with the weather off never loads it. Until then a system without a location
    // service looks undetermined; the first request finds it restricted.
    GeoPositioningSource(const QString& desktopId, QSettings& memory, QObject* parent = nullptr);
    // Over a given backend, adopted; null stands for a system without one.
    GeoPositioningSource(std::unique_ptr<LocationBackend> backend, QSettings& memory, QObject* parent = nullptr);
    ~GeoPositioningSource() override;

    LocationAuthorizationStatus authorizationStatus() const override { return m_status; }
    void requestWhenInUseAuthorization() override;
    void requestLocation() override;

    // What the backend may take for one position, the agent's prompt included.
    static constexpr int updateTimeoutMs = 30000;

private:
    LocationAuthorizationStatus rememberedStatus() const;
    void adopt(std::unique_ptr<LocationBackend> backend);
    void ensureBackend();
    void positionUpdated(Coordinate position);
    void failedWith(LocationBackend::Failure failure);
    void setStatus(LocationAuthorizationStatus status);

    std::unique_ptr<LocationBackend> m_backend;
    QSettings& m_memory;
    LocationAuthorizationStatus m_status;
    // The position that came with the user's grant, handed to the request
    // that the grant starts instead of asking twice.
    std::optional<Coordinate> m_grantPosition;
    // Set until the backend is made.
    std::optional<QString> m_desktopId;
};

} // namespace quellora::platform
