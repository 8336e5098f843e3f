#include "app/AfterFirstPaint.h"

#include "platform/util/X11Connection.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace quellora::app {

AfterFirstPaint::AfterFirstPaint(QWidget& widget, std::function<void()> then, std::chrono::milliseconds latest)
    : QObject(&widget), m_then(std::move(then))
{
    widget.installEventFilter(this);
    QTimer::singleShot(latest, this, [this] { finish(); });
}

bool AfterFirstPaint::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Paint || event->type() == QEvent::Hide)
        finish();
    return false;
}

void AfterFirstPaint::finish()
{
    if (!m_then)
        return;
    parent()->removeEventFilter(this);
    QTimer::singleShot(0, parent(), [then = std::exchange(m_then, {})] {
        // The frame is sent by now, but the X server may still be copying it
        // into the window: the work that follows would compete with it for a
        // busy machine's processors.
        if (auto* x11 = platform::applicationX11Connection())
            platform::waitForX11Server(x11);
        then();
    });
    deleteLater();
}

} // namespace quellora::app
