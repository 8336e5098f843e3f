#include "app/AfterFirstPaint.h"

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
    QTimer::singleShot(0, parent(), std::exchange(m_then, {}));
    deleteLater();
}

} // namespace quellora::app
