/*
 * Lays a strip of backdrop over the top of a scroll area, so that content seems to dissolve
 * beneath it. Scrolling and changes of the viewport's geometry lead to follow(), which places,
 * sizes and hides the strip; painting then reuses the kept picture or makes a new one from the
 * caller's backdrop function.
 */
#include "ui/design/ScrollTopFade.h"

#include <QEvent>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace quellora::ui {

namespace {

class TopFadeStrip final : public QWidget {
public:
    TopFadeStrip(QScrollArea* scroll, BackdropPainter paintBackdrop)
        : QWidget(scroll), m_scroll(scroll), m_paintBackdrop(std::move(paintBackdrop))
    {
        setObjectName(QStringLiteral("topFade"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // The strip is a child of the scroll area and not of the viewport, so no layout moves it
        // along; it has to watch the viewport.
        scroll->viewport()->installEventFilter(this);
        connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { follow(); });
        follow();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Move)
            follow();
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent*) override
    {
        const qreal ratio = devicePixelRatioF();
        const QPoint place = mapTo(window(), QPoint(0, 0));
        // The place in the window counts too, because a backdrop can look different at another
        // spot even when the strip's size is the same.
        if (m_picture.size() != size() * ratio || m_pictureAt != place || m_picture.devicePixelRatio() != ratio) {
            m_picture = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
            m_picture.setDevicePixelRatio(ratio);
            m_picture.fill(Qt::transparent);
            QPainter backdrop(&m_picture);
            backdrop.setRenderHint(QPainter::Antialiasing);
            m_paintBackdrop(backdrop, *this);
            // Opaque at the edge, clear where the fade ends.
            QLinearGradient fade(0, 0, 0, height());
            fade.setColorAt(0, Qt::black);
            fade.setColorAt(1, Qt::transparent);
            // DestinationIn multiplies the backdrop by the gradient's alpha and ignores its
            // colour, so black here only means opaque.
            backdrop.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            backdrop.fillRect(rect(), fade);
            m_pictureAt = place;
        }
        QPainter painter(this);
        painter.drawImage(QPointF(0, 0), m_picture);
    }

private:
    void follow()
    {
        // Only content that has moved up under the edge fades.
        const int reach = std::min(m_scroll->verticalScrollBar()->value(), topFadeHeight);
        const QWidget* viewport = m_scroll->viewport();
        // Scrolled by 10 the strip is 10 points high, by 500 it is 28. At 0 it is hidden, with a
        // height of 1 so that it is never empty.
        setGeometry(viewport->x(), viewport->y(), viewport->width(), std::max(reach, 1));
        setVisible(reach > 0);
        raise();
    }

    QScrollArea* m_scroll;
    BackdropPainter m_paintBackdrop;
    QImage m_picture;
    QPoint m_pictureAt;
};

} // namespace

void fadeUnderTopEdge(QScrollArea* scroll, BackdropPainter paintBackdrop)
{
    // The scroll area is the strip's parent and deletes it, so no pointer is kept.
    new TopFadeStrip(scroll, std::move(paintBackdrop));
}

} // namespace quellora::ui
