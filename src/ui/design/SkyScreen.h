#pragma once

#include "core/design/HomeClock.h"
#include "core/ports/Clock.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <optional>

class QPainter;

namespace quellora::ui {

// The sky of the secondary screens: the sky without clouds under a navy tint
// that deepens towards the bottom edge, as strong as the daylight.
void paintSkyBackdrop(QPainter& painter, HomeClock::Sky sky, const QRectF& rect);

// The container of a sky-backed screen: the backdrop for the current hour
// behind the content, filling the window, and every card inside told that it
// sits over the sky. Content smaller than the screen sits in the middle.
class SkyScreen : public QWidget {
    Q_OBJECT
public:
    // The sky follows the hour `clock` reads.
    explicit SkyScreen(const Clock& clock, QWidget* content = nullptr, QWidget* parent = nullptr);

    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }
    const Clock& clock() const { return m_clock; }

    // The light levels of the last paint; the sky follows the clock each time
    // the screen is painted, not by a timer of its own.
    HomeClock::Sky sky() const { return m_sky; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_content = nullptr;
    const Clock& m_clock;
    HomeClock::Sky m_sky;
    // The clock minute m_sky was read for.
    std::optional<std::int64_t> m_skyMinute;
    QImage m_cache;
    HomeClock::Sky m_cachedSky{-1, -1};
};

} // namespace quellora::ui
