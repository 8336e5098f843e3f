#pragma once

#include "Gallery.h"
#include "core/design/HomeClock.h"
#include "ui/design/Dov.h"
#include "ui/design/SkyScreen.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QVBoxLayout>
#include <QWidget>

#include <chrono>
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

// A sky screen at a fixed hour holding `content`.
inline std::unique_ptr<SkyScreen> skyHost(QWidget* content, int hour, int minute = 0)
{
    using namespace std::chrono;
    auto screen = std::make_unique<SkyScreen>(content);
    screen->setNow([hour, minute] {
        // A moment at that local hour today.
        const auto now = time_point_cast<Millis>(system_clock::now());
        const double current = HomeClock::hour(now);
        const auto shift = minutes(static_cast<int>(hour * 60 + minute) - static_cast<int>(std::lround(current * 60)));
        return now + duration_cast<Millis>(shift);
    });
    return screen;
}

inline QColor pixel(const QImage& image, qreal x, qreal y)
{
    return image.pixelColor(static_cast<int>(x), static_cast<int>(y));
}

inline int brightness(const QColor& c) { return c.red() + c.green() + c.blue(); }

} // namespace quellora::ui::uitest
