/*
 * Makes a ring widget that paints the alarm's time as centered text, read from the session once at
 * construction and not updated afterwards.
 */
#include "app/PlainRingView.h"

#include "core/engine/RingingSession.h"

#include <QFont>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace quellora::app {

namespace {

class PlainRingView final : public QWidget {
public:
    PlainRingView(std::shared_ptr<RingingSession> session, bool use24Hour)
        : m_time(QString::fromStdString(session->alarm().formattedTime(use24Hour)))
    {
        setObjectName(QStringLiteral("plainRingView"));
        // Promises Qt that every pixel gets painted, so the background is not cleared first; the
        // black fill in paintEvent must keep covering the whole widget.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        QFont font = painter.font();
        // A sixth of the height, but at least 24 pixels: 1080 gives 180, while 120 would give 20
        // and is raised to 24.
        font.setPixelSize(std::max(24, height() / 6));
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, m_time);
    }

private:
    QString m_time;
};

} // namespace

ui::RingViewFactory plainRingViewFactory()
{
    return [](std::shared_ptr<RingingSession> session, const RingScreenLook& look, bool) -> QWidget* {
        return new PlainRingView(std::move(session), look.use24Hour);
    };
}

} // namespace quellora::app
