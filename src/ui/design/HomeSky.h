#pragma once

#include "core/design/HomeClock.h"
#include "ui/design/AnimationDriver.h"
#include "ui/design/HomeClouds.h"

#include <QElapsedTimer>
#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>

class QPainter;

namespace quellora::ui {

// The time-of-day sky: a violet night with stars, the dawn-and-dusk glow and
// the blue day with a warm low sun, cross-faded by the two light levels.
// `clouds` (may be null) are drawn in the daytime layer after `elapsed` s;
// that layer fades in as a whole.
void paintHomeSky(QPainter& painter, HomeClock::Sky sky, const QRectF& rect, const HomeClouds* clouds = nullptr,
                  double elapsed = 0);

// Only the parts that do not move (everything but the clouds).
void paintHomeSkyStill(QPainter& painter, HomeClock::Sky sky, const QRectF& rect);

// The painted sky behind the sky-backed screens. The still layers are cached
// per size and light levels; by day, with clouds on, the clouds drift on the
// screen's animation driver, and only the strips of the clouds that moved a
// device pixel are repainted. The sky as shown, clouds
// and all, is kept while the widget shows, so that animations above it (the
// companion, fifteen or thirty times a second) copy it back rather than
// compose the clouds and the fading day again.
class HomeSky : public QWidget {
    Q_OBJECT
public:
    explicit HomeSky(AnimationDriver& animation, HomeClock::Sky sky = {}, bool clouds = false,
                     QWidget* parent = nullptr);
    ~HomeSky() override;

    HomeClock::Sky sky() const { return m_sky; }
    void setSky(HomeClock::Sky sky);
    bool clouds() const { return m_clouds; }
    void setClouds(bool clouds);

    // The drifting cloud field while the daytime layer shows them, else null.
    const HomeClouds* cloudField() const { return m_cloudField.get(); }
    // Seconds the clouds have drifted since they were last laid out.
    double driftSeconds() const;
    // The drift the sky as shown has its clouds at.
    double shownDrift() const { return m_lastPainted; }
    // What the kept pictures hold; nothing while hidden.
    qsizetype keptPictureBytes() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;

private:
    void syncCloudField();
    void layOutClouds();
    void driftClouds();
    void advanceClouds();
    const QImage& still();
    // Paints the sky as it is now where `area` asks.
    void paintSky(QPainter& painter, const QRegion& area);
    // Brings the kept sky up to date where it is stale.
    void compose();
    // Whether the kept sky has the widget's pixels.
    bool keptSkyFits() const;
    // Whether the kept sky is to be composed whole.
    bool wholeSkyStale() const;
    // `image`, painted by `paint` when it does not have the widget's pixels.
    const QImage& kept(QImage& image, const std::function<void(QPainter&, const QRectF&)>& paint);

    HomeClock::Sky m_sky;
    bool m_clouds = false;
    QImage m_still;
    // While the day is part way in under clouds: the sky beneath it, and the day alone.
    QImage m_beforeDay;
    QImage m_dayStill;
    std::unique_ptr<HomeClouds> m_cloudField;
    QElapsedTimer m_drift;
    AnimationDriver& m_animation;
    AnimationDriver::Ride m_frames;
    double m_lastPainted = 0;
    // The drift the stale strips are to show their clouds at.
    double m_staleDrift = 0;
    // The sky as shown, and where it no longer is.
    QImage m_composed;
    QRegion m_stale;
    // The last whole sky went straight to the screen; the kept picture is
    // still to be composed.
    bool m_shownStraight = false;
};

} // namespace quellora::ui
