#include "ui/ringing/ScaledWidgetHost.h"

#include <QFocusEvent>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>

namespace quellora::ui {

ScaledWidgetHost::ScaledWidgetHost(QWidget* widget, QWidget* parent)
    : QGraphicsView(parent), m_hosted(widget), m_proxy(nullptr)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setResizeAnchor(QGraphicsView::NoAnchor);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // The sky behind shows through everywhere the hosted widget leaves clear.
    setAttribute(Qt::WA_TranslucentBackground);
    setBackgroundBrush(Qt::NoBrush);
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_TranslucentBackground);
    setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
    // The hosted widget's own focus policy decides what takes the keys.
    setFocusPolicy(Qt::StrongFocus);

    auto* scene = new QGraphicsScene(this);
    scene->setBackgroundBrush(Qt::NoBrush);
    setScene(scene);
    if (widget) {
        // Inside the scene the widget is a window of its own: without this it
        // would fill its rectangle with the window colour.
        widget->setAttribute(Qt::WA_TranslucentBackground);
        m_proxy = scene->addWidget(widget);
    }
}

ScaledWidgetHost::~ScaledWidgetHost() = default;

void ScaledWidgetHost::setNaturalSizeAndScale(const QSize& naturalSize, qreal scale)
{
    m_scale = scale > 0 ? scale : 1;
    if (m_proxy) {
        m_proxy->setPos(0, 0);
        m_proxy->resize(naturalSize);
    }
    setTransform(QTransform::fromScale(m_scale, m_scale));
    resize(qRound(naturalSize.width() * m_scale), qRound(naturalSize.height() * m_scale));
    // The scene is exactly what the host shows, so there is nothing to scroll:
    // a wheel turned over the card never shifts it from under the pointer.
    scene()->setSceneRect(QRectF(QPointF(0, 0), QSizeF(size()) / m_scale));
}

QPointF ScaledWidgetHost::mapFromHosted(const QWidget* inner, const QPointF& point) const
{
    if (!m_proxy || !m_hosted || !inner)
        return {};
    const QPointF inHosted = inner == m_hosted ? point : inner->mapTo(m_hosted, point);
    // The scene's origin sits at the host's top left and never scrolls.
    return transform().map(m_proxy->mapToScene(inHosted));
}

void ScaledWidgetHost::focusInEvent(QFocusEvent* event)
{
    QGraphicsView::focusInEvent(event);
    // Keys go to the hosted widget, as they would without the host.
    if (m_hosted && !m_hosted->focusWidget())
        m_hosted->setFocus(event->reason());
}

} // namespace quellora::ui
