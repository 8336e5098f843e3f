#include "ui/shell/WindowNotice.h"

#include "ui/design/Dov.h"
#include "ui/design/Fonts.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace quellora::ui {

namespace {

constexpr int paddingX = 18;
constexpr int paddingY = 10;
constexpr int bottomGap = 28;
constexpr int sideGap = 24;

} // namespace

WindowNotice* WindowNotice::show(QWidget& host, const QString& text)
{
    auto* notice = host.findChild<WindowNotice*>(QStringLiteral("windowNotice"), Qt::FindDirectChildrenOnly);
    if (!notice)
        notice = new WindowNotice(host);
    notice->setText(text);
    return notice;
}

WindowNotice::WindowNotice(QWidget& host) : QWidget(&host)
{
    setObjectName(QStringLiteral("windowNotice"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setFont(uiFont(13, QFont::DemiBold));
    m_hide.setSingleShot(true);
    m_hide.setInterval(shownMs);
    connect(&m_hide, &QTimer::timeout, this, &QWidget::hide);
    host.installEventFilter(this);
}

void WindowNotice::setText(const QString& text)
{
    m_text = text;
    setAccessibleName(text);
    place();
    raise();
    QWidget::show();
    update();
    m_hide.start();
}

void WindowNotice::place()
{
    const QWidget* host = parentWidget();
    const QFontMetrics metrics(font());
    const int widest = std::max(0, host->width() - 2 * sideGap);
    const int width = std::min(widest, metrics.horizontalAdvance(m_text) + 2 * paddingX);
    const QRect textRect =
        metrics.boundingRect(QRect(0, 0, width - 2 * paddingX, 10000), Qt::AlignCenter | Qt::TextWordWrap, m_text);
    const int height = textRect.height() + 2 * paddingY;
    setGeometry((host->width() - width) / 2, host->height() - bottomGap - height, width, height);
}

bool WindowNotice::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void WindowNotice::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = std::min<qreal>(pill.height() / 2, 18);
    QPainterPath shape;
    shape.addRoundedRect(pill, radius, radius);
    painter.fillPath(shape, withOpacity(DOV::C::bgWindow, 0.94));
    painter.setPen(QPen(DOV::C::glassBorderHi, 1));
    painter.drawPath(shape);
    painter.setPen(DOV::C::fg1);
    painter.drawText(rect().adjusted(paddingX, paddingY, -paddingX, -paddingY), Qt::AlignCenter | Qt::TextWordWrap,
                     m_text);
}

} // namespace quellora::ui
