/*
 * Keeps a transparent overlay at its host's size and above the host's other children by watching
 * the host's events, and lets the supplied function paint it.
 */
#include "ui/design/SurfaceRim.h"

#include <QChildEvent>
#include <QPainter>

namespace quellora::ui {

SurfaceRim::SurfaceRim(QWidget* host, Painter paint) : QWidget(host), m_paint(std::move(paint))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    host->installEventFilter(this);
    follow();
}

void SurfaceRim::follow()
{
    if (auto* host = parentWidget())
        setGeometry(host->rect());
    raise();
}

bool SurfaceRim::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget()) {
        switch (event->type()) {
        case QEvent::ChildAdded:
        case QEvent::ChildPolished:
            // The overlay's own child events are skipped; a sibling that arrives could cover it,
            // so that one calls for a new raise().
            if (static_cast<QChildEvent*>(event)->child() != this)
                follow();
            break;
        case QEvent::Resize:
        case QEvent::Show:
            follow();
            break;
        default:
            break;
        }
    }
    // False lets the host go on to handle the event itself.
    return false;
}

void SurfaceRim::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_paint(painter, QRectF(rect()));
}

} // namespace quellora::ui
