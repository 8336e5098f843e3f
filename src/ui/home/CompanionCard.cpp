#include "ui/home/CompanionCard.h"

#include "core/home/Gaze.h"

#include "ui/design/Blur.h"
#include "ui/design/Dov.h"
#include "ui/design/Fonts.h"
#include "ui/design/FourPointStar.h"
#include "ui/design/Symbols.h"
#include "ui/home/HomePainting.h"

#include <QCursor>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>

#include <cmath>

namespace quellora::ui {

namespace {

constexpr double kStageLine = 14;
constexpr double kNameLine = 42;
constexpr double kStatusLine = 18;
constexpr double kLineGap = 6;
constexpr double kStarsGap = 10;
constexpr double kStarsHeight = 4 + 18 + 5 + 12 + 4;

// The warm sun that stands in for the companion's drawing.
void paintSunDisc(QPainter& painter, const QRectF& square, const HomeCompanionLook& look, double scale)
{
    const QPointF centre = square.center();
    const double radius = square.width() * 0.26 * scale;
    QRadialGradient glow(centre, radius * 1.9);
    glow.setColorAt(0, withOpacity(DOV::C::gold, look.mood == home::HomeMood::asleep ? 0.25 : 0.45));
    glow.setColorAt(1, withOpacity(DOV::C::orange, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(centre, radius * 1.9, radius * 1.9);
    QRadialGradient body(centre - QPointF(radius * 0.3, radius * 0.35), radius * 1.3);
    body.setColorAt(0, colorFromHex(0xFFE6A8));
    body.setColorAt(0.6, DOV::C::gold);
    body.setColorAt(1, DOV::C::orange);
    painter.setBrush(body);
    if (look.wilted)
        painter.setOpacity(0.7);
    painter.drawEllipse(centre, radius, radius);
    painter.setOpacity(1);
}

QColor stageColour(bool wilted, bool day)
{
    if (wilted)
        return day ? whiteAt(0.6) : DOV::C::fg4;
    return day ? whiteAt(0.92) : DOV::C::dawnSun;
}

} // namespace

CompanionButton::CompanionButton(const CompanionHooks& hooks, QWidget* parent)
    : QWidget(parent)
    , m_hooks(hooks)
    , m_press(design::SpringParameters{0.28, 0.55}, 1.0, this)
    , m_lift(design::SpringParameters{0.4, 0.6}, 1.0, this)
{
    setObjectName(QStringLiteral("companion"));
    setCursor(Qt::OpenHandCursor);
    if (m_hooks.make) {
        m_drawing = m_hooks.make(this);
        if (m_drawing)
            m_drawing->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    connect(&m_press, &SpringAnimator::valueChanged, this, &CompanionButton::applyScale);
    connect(&m_lift, &SpringAnimator::valueChanged, this, &CompanionButton::applyScale);
}

void CompanionButton::setLook(const HomeCompanionLook& next)
{
    m_look = next;
    m_look.gaze = [this] { return look(); };
    const QString name = QString::fromUtf8(Garden::stageName(next.stage).data());
    setToolTip(QStringLiteral("Open ") + name + QStringLiteral("'s page"));
    setAccessibleName(name + QStringLiteral(", your companion. Open its page"));
    if (m_drawing && m_hooks.update)
        m_hooks.update(m_drawing, m_look);
    update();
}

void CompanionButton::setOuting(CompanionOuting* outing)
{
    m_outing = outing;
    outingChanged();
}

void CompanionButton::outingChanged()
{
    const bool out = isOut();
    const bool held = m_outing && m_outing->heldFromHome();
    if (m_drawing)
        m_drawing->setVisible(!out);
    setAttribute(Qt::WA_TransparentForMouseEvents, out && !held);
    if (out && !held)
        setHovering(false);
    setCursor(held ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
    update();
}

void CompanionButton::resizeEvent(QResizeEvent*)
{
    m_gazeTarget.reset();
    applyScale();
}

void CompanionButton::applyScale()
{
    if (!m_drawing) {
        update();
        return;
    }
    // The drawing fills its rectangle, so scaling the rectangle about the
    // centre scales the companion.
    const double scale = labelScale();
    const QSizeF side = QSizeF(size()) * scale;
    const QPointF corner = QRectF(rect()).center() - QPointF(side.width(), side.height()) / 2;
    m_drawing->setGeometry(QRectF(corner, side).toRect());
}

void CompanionButton::paintEvent(QPaintEvent*)
{
    if (m_drawing || isOut())
        return;
    const double scale = labelScale();
    const HomeCompanionLook shown = m_look;
    QPainter painter(this);
    m_cache.draw(painter, this, {scale, static_cast<double>(shown.mood), shown.wilted ? 1.0 : 0.0}, [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        const double side = std::min(width(), height());
        paintSunDisc(p, QRectF((width() - side) / 2, (height() - side) / 2, side, side), shown, scale);
    });
}

QPointF CompanionButton::look()
{
    // Asking where the pointer is can be a round trip to the display server,
    // once a frame; while the pointer rests the answer is the last one.
    if (m_look.attentive || !m_gazeTarget) {
        home::GazeVector target;
        if (window() && window()->isVisible()) {
            const QPointF offset = QPointF(mapFromGlobal(QCursor::pos())) - QRectF(rect()).center();
            target = home::gazeTarget({offset.x(), offset.y()});
        }
        m_gazeTarget = target;
    }
    const auto step = home::gazeStep({m_gaze.x(), m_gaze.y()}, *m_gazeTarget);
    m_gaze = QPointF(step.x, step.y);
    return m_gaze;
}

QPointF CompanionButton::inScreen(QPointF local) const
{
    QWidget* screen = parentWidget() ? parentWidget()->parentWidget() : nullptr;
    return screen ? mapTo(screen, local) : local;
}

void CompanionButton::setHovering(bool hovering)
{
    if (hovering == m_hovering)
        return;
    m_hovering = hovering;
    m_lift.setTarget(hovering ? liftedScale : 1.0);
    emit hoverChanged(hovering);
    update();
}

void CompanionButton::setPressed(bool pressed)
{
    m_press.setTarget(pressed ? pressedScale : 1.0);
}

void CompanionButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_dragging = false;
    m_pressAt = event->position();
    setPressed(true);
}

void CompanionButton::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed)
        return;
    const QPointF moved = event->position() - m_pressAt;
    if (!m_dragging && std::hypot(moved.x(), moved.y()) >= dragThreshold) {
        // The drag takes over from the press.
        m_dragging = true;
        setPressed(false);
        setCursor(Qt::ClosedHandCursor);
    }
    if (m_dragging && m_outing)
        m_outing->dragChanged(inScreen(m_pressAt), inScreen(event->position()), inScreen(QRectF(rect()).center()));
}

void CompanionButton::endDrag()
{
    const bool wasDrag = m_dragging;
    m_pressed = false;
    m_dragging = false;
    setPressed(false);
    if (wasDrag && m_outing)
        m_outing->dragEnded();
    outingChanged();
}

void CompanionButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    const bool wasDrag = m_dragging;
    endDrag();
    if (!wasDrag && rect().contains(event->position().toPoint()))
        emit tapped();
}

void CompanionButton::hideEvent(QHideEvent*)
{
    // Hidden mid-press: the gesture is cancelled, and a drag still throws.
    if (m_pressed)
        endDrag();
}

void CompanionButton::enterEvent(QEnterEvent*)
{
    setHovering(true);
}

void CompanionButton::leaveEvent(QEvent*)
{
    setHovering(false);
}

WeekStars::WeekStars(QWidget* parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("weekStars"));
    setToolTip(QStringLiteral("This week. Open your stats"));
    setCursor(Qt::PointingHandCursor);
}

void WeekStars::setContent(const std::vector<home::WeekDay>& week, bool dayTone)
{
    m_week = week;
    m_day = dayTone;
    setAccessibleName(QString::fromStdString(home::weekStarsAccessibility(home::wokenDays(week))));
    update();
}

QSize WeekStars::sizeHint() const
{
    return {static_cast<int>(10 + 7 * 18 + 6 * 13 + 10), static_cast<int>(kStarsHeight)};
}

void WeekStars::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    static const char* letters[] = {"M", "T", "W", "T", "F", "S", "S"};
    const double total = 7 * 18 + 6 * 13;
    double x = (width() - total) / 2;
    for (std::size_t i = 0; i < m_week.size() && i < 7; ++i) {
        const QRectF cell(x, 4, 18, 18);
        const QPointF c = cell.center();
        switch (m_week[i].mark) {
        case home::DayMark::star: {
            // A radial glow looks like the blurred shadow and costs nothing to
            // repaint while clouds drift behind the row.
            QRadialGradient glow(c, 14);
            glow.setColorAt(0, withOpacity(DOV::C::orange, 0.55));
            glow.setColorAt(1, withOpacity(DOV::C::orange, 0));
            painter.setPen(Qt::NoPen);
            painter.setBrush(glow);
            painter.drawEllipse(c, 14, 14);
            painter.fillPath(fourPointStar(cell), DOV::C::dawnSun);
            break;
        }
        case home::DayMark::today:
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(m_day ? QColor(Qt::white) : withOpacity(DOV::C::dawnSun, 0.9), 1.3));
            painter.drawEllipse(c, 4.5 - 0.65, 4.5 - 0.65);
            break;
        case home::DayMark::coming:
            painter.setPen(Qt::NoPen);
            painter.setBrush(m_day ? whiteAt(0.6) : DOV::C::fg4);
            painter.drawEllipse(c, 1.75, 1.75);
            break;
        case home::DayMark::missed:
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(m_day ? whiteAt(0.6) : DOV::C::fg4, 1.0));
            painter.drawEllipse(c, 3.0, 3.0);
            break;
        }
        paintLine(painter, QString::fromLatin1(letters[i]), QRectF(x - 4, 4 + 18 + 5, 26, 12), uiFont(9, QFont::Bold),
                  m_day ? whiteAt(0.8) : DOV::C::fg3, Qt::AlignCenter);
        x += 18 + 13;
    }
}

CompanionCard::CompanionCard(const CompanionHooks& hooks, QWidget* parent)
    : QWidget(parent), m_companion(new CompanionButton(hooks, this)), m_stars(new WeekStars(this))
{
    setObjectName(QStringLiteral("companionCard"));
}

void CompanionCard::setContent(const Garden& garden, const std::vector<home::WeekDay>& week, bool dayTone,
                               double canvas)
{
    const bool resized = canvas != m_canvas;
    m_garden = garden;
    m_day = dayTone;
    m_canvas = canvas;
    m_stars->setContent(week, dayTone);
    m_stars->setVisible(garden.totalWakeUps >= 1);
    ++m_revision;
    if (resized)
        updateGeometry();
    layOut();
    update();
}

double CompanionCard::linesTop() const
{
    return m_canvas;
}

QSize CompanionCard::sizeHint() const
{
    double h = m_canvas + kStageLine + kLineGap + kNameLine + kLineGap + kStatusLine;
    if (m_garden.totalWakeUps >= 1)
        h += kStarsGap + kStarsHeight;
    return {static_cast<int>(std::max(m_canvas, 420.0)), static_cast<int>(h)};
}

void CompanionCard::resizeEvent(QResizeEvent*)
{
    layOut();
}

void CompanionCard::layOut()
{
    m_companion->setGeometry(static_cast<int>((width() - m_canvas) / 2), 0, static_cast<int>(m_canvas),
                             static_cast<int>(m_canvas));
    const QSize stars = m_stars->sizeHint();
    const double top = linesTop() + kStageLine + kLineGap + kNameLine + kLineGap + kStatusLine + kStarsGap;
    m_stars->setGeometry((width() - stars.width()) / 2, static_cast<int>(top), stars.width(), stars.height());
}

void CompanionCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_cache.draw(painter, this, {m_revision}, [this](QPainter& p) {
        if (!m_day) {
            paintLines(p);
            return;
        }
        // By day the lines stand on a soft dark shadow against the bright sky.
        const qreal ratio = devicePixelRatioF();
        QImage lines(size() * ratio, QImage::Format_ARGB32_Premultiplied);
        lines.setDevicePixelRatio(ratio);
        lines.fill(Qt::transparent);
        QPainter inner(&lines);
        paintLines(inner);
        inner.end();
        QImage shadow = lines;
        QPainter tint(&shadow);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(shadow.rect(), withOpacity(QColor(Qt::black), 0.22));
        tint.end();
        shadow = blurred(shadow, 7 * ratio / 2);
        shadow.setDevicePixelRatio(ratio);
        p.drawImage(QPointF(0, 1), shadow);
        p.drawImage(QPointF(0, 0), lines);
    });
}

void CompanionCard::paintLines(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const bool wilted = m_garden.isWilted();
    double y = linesTop();
    const double w = width();
    paintEyebrow(painter, QString::fromStdString(home::stageLine(m_garden.stage())), QRectF(0, y, w, kStageLine),
                 stageColour(wilted, m_day), Qt::AlignCenter);
    y += kStageLine + kLineGap;
    paintLine(painter, QString::fromUtf8(m_garden.stageName().data()), QRectF(0, y, w, kNameLine),
              roundedFont(34, QFont::DemiBold), DOV::C::fg1, Qt::AlignCenter);
    y += kNameLine + kLineGap;

    const auto status = home::statusLine(m_garden);
    const QRectF line(0, y, w, kStatusLine);
    switch (status.kind) {
    case home::StatusLine::Kind::wilted:
        paintLine(painter, QString::fromStdString(status.text), line, uiFont(13),
                  m_day ? QColor(Qt::white) : colorFromHex(0xFF9C9C), Qt::AlignCenter);
        break;
    case home::StatusLine::Kind::firstMorning:
        paintLine(painter, QString::fromStdString(status.text), line, uiFont(13),
                  m_day ? whiteAt(0.9) : DOV::C::fg2, Qt::AlignCenter);
        break;
    case home::StatusLine::Kind::streak: {
        const QString streak = QString::fromStdString(status.text);
        const QString dot = QStringLiteral("\u00B7");
        const QString progress = QString::fromStdString(status.progress);
        const QFont bold = uiFont(13, QFont::DemiBold);
        const QFont regular = uiFont(13);
        double total = 17 + 6 + textWidth(streak, bold);
        if (!progress.isEmpty())
            total += 6 + textWidth(dot, regular) + 6 + textWidth(progress, regular);
        double x = (w - total) / 2;
        paintSymbol(painter, QStringLiteral("sun.max.fill"), QRectF(x, line.center().y() - 8.5, 17, 17), DOV::C::gold);
        x += 17 + 6;
        paintLine(painter, streak, QRectF(x, y, textWidth(streak, bold) + 1, kStatusLine), bold,
                  m_day ? QColor(Qt::white) : DOV::C::amberText);
        x += textWidth(streak, bold) + 6;
        if (!progress.isEmpty()) {
            paintLine(painter, dot, QRectF(x, y, textWidth(dot, regular) + 1, kStatusLine), regular,
                      m_day ? whiteAt(0.6) : DOV::C::fg4);
            x += textWidth(dot, regular) + 6;
            paintLine(painter, progress, QRectF(x, y, textWidth(progress, regular) + 1, kStatusLine), regular,
                      m_day ? whiteAt(0.9) : DOV::C::fg2);
        }
        break;
    }
    }
}

} // namespace quellora::ui
