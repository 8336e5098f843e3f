#pragma once

#include "Gallery.h"
#include "core/design/HomeClock.h"
#include "support/Calendars.h"
#include "support/VirtualTime.h"
#include "ui/design/Dov.h"
#include "ui/design/SkyScreen.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QVBoxLayout>
#include <QWidget>

#include <chrono>
#include <cmath>
#include <memory>

namespace quellora::ui::uitest {

inline QString galleryPath(const QString& name)
{
    return gallery::path(name);
}

// Lays out and paints `widget` (shown offscreen) at `size` into an image,
// saved under the gallery folder.
inline QImage snapshot(QWidget* widget, QSize size, const QString& name)
{
    widget->resize(size);
    widget->setAttribute(Qt::WA_DontShowOnScreen);
    widget->show();
    QApplication::processEvents();
    if (widget->layout())
        widget->layout()->activate();
    QApplication::processEvents();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget->render(&image);
    image.save(galleryPath(name));
    return image;
}

// A plain dark window holding `child` with some margin around it.
inline std::unique_ptr<QWidget> darkHost(QWidget* child, int margin = 24)
{
    auto host = std::make_unique<QWidget>();
    host->setAutoFillBackground(true);
    QPalette palette = host->palette();
    palette.setColor(QPalette::Window, DOV::C::bgWindow);
    host->setPalette(palette);
    auto* layout = new QVBoxLayout(host.get());
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addWidget(child);
    return host;
}

// A moment of one fixed day at a local hour, in the zone the sky reads its
// hour in.
inline TimePoint atLocalHour(int hour, int minute = 0)
{
    const TimePoint noon = quellora::testing::utc("2026-03-18T12:00:00Z");
    const int shift = hour * 60 + minute - static_cast<int>(std::lround(HomeClock::hour(noon) * 60));
    return noon + std::chrono::minutes(shift);
}

// A clock stopped at one moment, made before the screen that reads it.
struct StoppedClock {
    quellora::testing::VirtualTime time;
};

// A sky screen holding its own stopped clock.
class SkyAtMoment : private StoppedClock, public SkyScreen {
public:
    SkyAtMoment(QWidget* content, TimePoint moment)
        : StoppedClock{quellora::testing::VirtualTime(moment)}, SkyScreen(time, content)
    {
    }
};

// A sky screen at a fixed hour holding `content`.
inline std::unique_ptr<SkyScreen> skyHost(QWidget* content, int hour, int minute = 0)
{
    return std::make_unique<SkyAtMoment>(content, atLocalHour(hour, minute));
}

inline QColor pixel(const QImage& image, qreal x, qreal y)
{
    return image.pixelColor(static_cast<int>(x), static_cast<int>(y));
}

inline int brightness(const QColor& c) { return c.red() + c.green() + c.blue(); }

} // namespace quellora::ui::uitest
