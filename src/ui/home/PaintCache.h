#pragma once

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <functional>
#include <vector>

namespace quellora::ui {

// A widget's drawing kept as an image while its key and size stay the same.
// The home screen's sky repaints the strips its clouds cross sixty times a
// second by day, and every widget above those strips repaints with it.
class PaintCache {
public:
    void draw(QPainter& painter, const QWidget* widget, std::vector<double> key,
              const std::function<void(QPainter&)>& paint)
    {
        const qreal ratio = widget->devicePixelRatioF();
        const QSize pixels = widget->size() * ratio;
        if (key != m_key || m_image.size() != pixels) {
            m_key = std::move(key);
            m_image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            m_image.setDevicePixelRatio(ratio);
            m_image.fill(Qt::transparent);
            QPainter inner(&m_image);
            paint(inner);
        }
        painter.drawImage(QPointF(0, 0), m_image);
    }

    // What the last draw kept; null before it and once cleared.
    const QImage& picture() const { return m_image; }

    // For a widget that is hidden: the next paint draws afresh.
    void clear()
    {
        m_key.clear();
        m_image = QImage();
    }

private:
    std::vector<double> m_key;
    QImage m_image;
};

} // namespace quellora::ui
