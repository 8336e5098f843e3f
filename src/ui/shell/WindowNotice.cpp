#include "ui/shell/WindowNotice.h"

#include "ui/design/Dov.h"
#include "ui/design/Fonts.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace quellora::ui {

namespace {

constexpr int paddingX = 18;
constexpr int paddingY = 10;
constexpr int bottomGap = 28;
constexpr int sideGap = 24;
constexpr int topGap = 12;
constexpr int clearance = 8; // kept free around the notice
constexpr int step = 4;
// Narrower blocks, tried in turn, that fit beside a page's centred column in
// ever smaller windows (the window's own 1080 points leave 240 beside it).
constexpr int narrowWidths[] = {320, 240, 200};

// What the screen shows under `host`: every shown widget but the notice,
// clipped to what its parents let show (a scrolled page's rows outside its
// view are not seen). Backdrops that fill much of the window count as room.
std::vector<QRect> shownParts(const QWidget& host, const QWidget& notice)
{
    std::vector<QRect> parts;
    const qint64 backdrop = qint64(host.width()) * host.height() * 2 / 5;
    for (const QWidget* widget : host.findChildren<QWidget*>()) {
        if (widget == &notice || notice.isAncestorOf(widget) || !widget->isVisibleTo(&host))
            continue;
        QRect shown(widget->mapTo(&host, QPoint(0, 0)), widget->size());
        for (const QWidget* parent = widget->parentWidget(); parent && parent != &host; parent = parent->parentWidget())
            shown &= QRect(parent->mapTo(&host, QPoint(0, 0)), parent->size());
        shown &= host.rect();
        if (!shown.isEmpty() && qint64(shown.width()) * shown.height() < backdrop)
            parts.push_back(shown);
    }
    return parts;
}

qint64 coveredArea(const QRect& place, const std::vector<QRect>& shown)
{
    qint64 area = 0;
    for (const QRect& part : shown) {
        const QRect overlap = place.adjusted(-clearance, -clearance, clearance, clearance) & part;
        area += qint64(overlap.width()) * overlap.height();
    }
    return area;
}

// The free place for `size` nearest the bottom centre, if there is one.
std::optional<QRect> freePlace(QSize host, QSize size, const std::vector<QRect>& shown)
{
    const QPoint preferred((host.width() - size.width()) / 2, host.height() - bottomGap - size.height());
    const int left = std::min(sideGap, preferred.x());
    const int right = std::max(preferred.x(), host.width() - sideGap - size.width());
    const int top = std::min(topGap, preferred.y());
    std::optional<QRect> best;
    int nearest = 0;
    const auto consider = [&](int x, int y) {
        const int distance = std::abs(x - preferred.x()) + (preferred.y() - y);
        const QRect place(x, y, size.width(), size.height());
        if ((!best || distance < nearest) && coveredArea(place, shown) == 0) {
            best = place;
            nearest = distance;
        }
    };
    // Every place further up than the nearest found is further away.
    for (int y = preferred.y(); y >= top && !(best && preferred.y() - y >= nearest); y -= step) {
        consider(preferred.x(), y);
        for (int x = left; x < right; x += 2 * step)
            consider(x, y);
        consider(right, y);
    }
    return best;
}

// The band along the middle that a notice of `size` covers least, lowest first.
QRect leastCoveringPlace(QSize host, QSize size, const std::vector<QRect>& shown)
{
    const int x = (host.width() - size.width()) / 2;
    const int lowest = host.height() - bottomGap - size.height();
    QRect best(x, lowest, size.width(), size.height());
    qint64 leastCovered = coveredArea(best, shown);
    for (int y = lowest; y >= std::min(topGap, lowest) && leastCovered > 0; y -= step) {
        const QRect place(x, y, size.width(), size.height());
        if (const qint64 covered = coveredArea(place, shown); covered < leastCovered) {
            best = place;
            leastCovered = covered;
        }
    }
    return best;
}

} // namespace

QRect noticePlace(QSize host, const std::vector<QSize>& sizes, const std::vector<QRect>& shown)
{
    for (const QSize size : sizes) {
        if (const auto place = freePlace(host, size, shown))
            return *place;
    }
    return sizes.empty() ? QRect() : leastCoveringPlace(host, sizes.front(), shown);
}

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
    const auto sizeAt = [&](int widest) {
        const int width = std::min(std::max(0, widest), metrics.horizontalAdvance(m_text) + 2 * paddingX);
        const QRect textRect =
            metrics.boundingRect(QRect(0, 0, width - 2 * paddingX, 10000), Qt::AlignCenter | Qt::TextWordWrap, m_text);
        return QSize(width, textRect.height() + 2 * paddingY);
    };
    // On one line where there is room for it; else in a narrower block that
    // fits beside a page's centred column.
    std::vector<QSize> sizes{sizeAt(host->width() - 2 * sideGap)};
    for (const int width : narrowWidths)
        sizes.push_back(sizeAt(width));
    setGeometry(noticePlace(host->size(), sizes, shownParts(*host, *this)));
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
