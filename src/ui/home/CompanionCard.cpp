/*
 * Puts the companion, its text lines and the week's stars in one column and handles the pointer on
 * the companion. The button either places a drawing made by the hooks, which calls back for its
 * gaze, or paints a sun itself. Presses, hovers and drags move two springs that scale the figure,
 * and drags are passed to the outing, which in turn decides whether the companion is shown at
 * home. The card lays out the button's smaller hit area within the larger canvas and grows when
 * the stars appear.
 */
#include "ui/home/CompanionCard.h"

#include "core/home/Gaze.h"

#include "ui/design/Dov.h"
#include "ui/design/Fonts.h"
#include "ui/design/FourPointStar.h"
#include "ui/home/HomePainting.h"

#include <QCursor>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace quellora::ui {

namespace {

constexpr double starsGap = 10;
// Wide enough for the stage name and the status line below the companion.
constexpr int linesWidth = 420;
// Comes to 43 and mirrors WeekStars::paintEvent: the marks start at 4, the letters at 27, and 4 is
// left below them.
constexpr double starsHeight = 4 + 18 + 5 + 12 + 4;

// The warm sun that stands in for the companion's drawing.
void paintSunDisc(QPainter& painter, const QRectF& square, const HomeCompanionLook& look, double scale)
{
    const QPointF centre = square.center();
    const double radius = square.width() * 0.26 * scale;
    // The glow reaches 1.9 times the radius. In a square of 100 at scale 1 the disc has a radius
    // of 26 and the glow 49.4, just inside the edge.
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
    // Only the disc is dimmed, as the glow is already painted. The opacity is put back for
    // whatever is painted next.
    if (look.wilted)
        painter.setOpacity(0.7);
    painter.drawEllipse(centre, radius, radius);
    painter.setOpacity(1);
}

} // namespace

CompanionButton::CompanionButton(const CompanionHooks& hooks, const Clock& clock, AnimationDriver& animation,
                                 QWidget* parent)
    : QWidget(parent)
    , m_hooks(hooks)
    , m_press(design::SpringParameters{0.28, 0.55}, 1.0, this)
    , m_lift(design::SpringParameters{0.4, 0.6}, 1.0, this)
{
    setObjectName(QStringLiteral("companion"));
    setCursor(Qt::OpenHandCursor);
    if (m_hooks.make) {
        // The figure is larger than the hit area, so it lives in the card,
        // under everything the card lays over it but this button.
        m_drawing = m_hooks.make(parent ? parent : this, clock, animation);
        if (m_drawing) {
            m_drawing->setAttribute(Qt::WA_TransparentForMouseEvents);
            // The figure repaints many times a second across the button,
            // which draws nothing while it shows: over the button (the
            // pointer passes through it) and with the button's updates off,
            // no repaint is cut to the round mask, a region of a rectangle
            // for every row of the hit area, as it would be at every frame.
            if (m_drawing->parentWidget() == parentWidget())
                setUpdatesEnabled(false);
        }
    }
    connect(&m_press, &SpringAnimator::valueChanged, this, &CompanionButton::applyScale);
    connect(&m_lift, &SpringAnimator::valueChanged, this, &CompanionButton::applyScale);
}

namespace {

// The gaze is always this button's own step, so it never tells two looks apart.
bool sameCompanionLook(const HomeCompanionLook& a, const HomeCompanionLook& b)
{
    // A new field of the look has to be compared here as well, or a change in it alone will never
    // reach the drawing.
    return a.stage == b.stage && a.wilted == b.wilted && a.mood == b.mood && a.animated == b.animated
           && a.frameRate == b.frameRate && a.attentive == b.attentive && a.daylight == b.daylight
           && a.drowsy == b.drowsy;
}

} // namespace

void CompanionButton::setLook(const HomeCompanionLook& next)
{
    // The screen hands the look again at every refresh and resize; the
    // drawing redraws its whole figure for each, so only a change reaches it.
    if (m_lookGiven && sameCompanionLook(next, m_look))
        return;
    // The flag lets the very first look through even when it equals the default one, so the name,
    // tooltip and drawing are set at least once.
    m_lookGiven = true;
    m_look = next;
    // Whatever gaze the caller supplied is replaced by this button's own. The drawing pulls it by
    // calling back, and since the function holds `this`, it must not be called once the button is
    // gone.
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
    // There are three cases. At home the button takes the pointer and the drawing shows; out but
    // still held from home, the drawing is hidden while the button keeps getting the moves of the
    // drag; out and free, the button lets the pointer through.
    const bool out = isOut();
    const bool held = m_outing && m_outing->heldFromHome();
    if (m_drawing)
        m_drawing->setVisible(!out);
    setAttribute(Qt::WA_TransparentForMouseEvents, out && !held);
    // The button stops taking the pointer here, so the hover is ended by hand instead of waiting
    // for a leave event. Otherwise the companion could come back still lifted.
    if (out && !held)
        setHovering(false);
    setCursor(held ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
    update();
}

void CompanionButton::setCanvas(double side)
{
    if (side == m_canvas)
        return;
    m_canvas = side;
    applyScale();
}

bool CompanionButton::inHitShape(QPointF local) const
{
    // The hit shape is the largest circle that fits: in a button of 100 by 80 it has a radius of
    // 40 about the centre.
    const double radius = std::min(width(), height()) / 2.0;
    const QPointF offset = local - QRectF(rect()).center();
    return std::hypot(offset.x(), offset.y()) <= radius;
}

void CompanionButton::resizeEvent(QResizeEvent*)
{
    // The target is measured from the button's centre, which a resize moves, so the next look
    // works it out again.
    m_gazeTarget.reset();
    const int side = std::min(width(), height());
    // The mask matches the circle of inHitShape, so the corners of the rectangle neither paint nor
    // take the pointer.
    setMask(QRegion((width() - side) / 2, (height() - side) / 2, side, side, QRegion::Ellipse));
    applyScale();
}

void CompanionButton::moveEvent(QMoveEvent*)
{
    // A drawing that lives in the card doesn't move with the button, so it is placed again.
    applyScale();
}

void CompanionButton::applyScale()
{
    if (!m_drawing) {
        update();
        return;
    }
    // The drawing fills its square, so scaling the square about the button's
    // centre scales the companion.
    const double side = m_canvas * labelScale();
    QRectF square(0, 0, side, side);
    // The centre must be in the coordinates of the drawing's parent: the button's own rectangle if
    // the drawing is its child, its geometry in the card if the two are siblings.
    const QRectF home = m_drawing->parentWidget() == this ? QRectF(rect()) : QRectF(geometry());
    square.moveCenter(home.center());
    m_drawing->setGeometry(square.toRect());
}

void CompanionButton::paintEvent(QPaintEvent*)
{
    // The sun is painted only when there is no drawing and the companion is at home.
    if (m_drawing || isOut())
        return;
    const double scale = labelScale();
    const HomeCompanionLook shown = m_look;
    QPainter painter(this);
    // The listed values are the key of the cached picture. Anything else that comes to alter the
    // sun must be added, or an old picture will be shown.
    m_cache.draw(painter, this, {scale, static_cast<double>(shown.mood), shown.wilted ? 1.0 : 0.0}, [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        const double side = std::min(width(), height());
        paintSunDisc(p, QRectF((width() - side) / 2, (height() - side) / 2, side, side), shown, scale);
    });
}

// Moves the gaze one step towards its target and returns it. Every call takes a step, so a second
// caller within a frame would make the eyes move faster. The target is looked up while the look is
// attentive, or when none is held; otherwise the last one stays.
QPointF CompanionButton::look()
{
    // Asking where the pointer is can be a round trip to the display server,
    // once a frame; while the pointer rests the answer is the last one.
    if (m_look.attentive || !m_gazeTarget) {
        // Checked at each lookup because the native window may not exist when the button is made,
        // and can change when the widget is moved to another window.
        watchWindow();
        if (!window() || !window()->isVisible()) {
            m_gazeTarget = home::GazeVector{};
        } else if (const bool moved = m_pointerAsking.mayHaveMoved(m_moveMark ? m_moveMark() : std::nullopt);
                   m_pointerOver || moved || !m_gazeTarget) {
            // A position told by the window's events is preferred. The cursor is asked for only
            // when the window hasn't reported the pointer over it.
            const QPointF pointer =
                m_pointerOver ? mapFromGlobal(*m_pointerOver) : QPointF(mapFromGlobal(QCursor::pos()));
            const QPointF offset = pointer - QRectF(rect()).center();
            m_gazeTarget = home::gazeTarget({offset.x(), offset.y()});
        }
    }
    // The step starts from the gaze last returned, so a target that jumps across the screen still
    // gives a gradual turn.
    const auto step = home::gazeStep({m_gaze.x(), m_gaze.y()}, *m_gazeTarget);
    m_gaze = QPointF(step.x, step.y);
    return m_gaze;
}

void CompanionButton::watchWindow()
{
    QWindow* now = window() ? window()->windowHandle() : nullptr;
    if (now == m_watched)
        return;
    if (m_watched)
        m_watched->removeEventFilter(this);
    // What the old window told about the pointer says nothing about the new one, so both records
    // start afresh.
    m_pointerOver.reset();
    m_pointerAsking.forget();
    m_watched = now;
    if (m_watched)
        m_watched->installEventFilter(this);
}

bool CompanionButton::eventFilter(QObject* watched, QEvent* event)
{
    // The filter only listens: events of the window are noted and then passed to the base class,
    // so they still reach their receiver.
    if (watched != m_watched)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Enter:
        // Kept in global coordinates, so it stays right when the button moves within the window;
        // it is mapped to the button at each look.
        m_pointerOver = static_cast<QEnterEvent*>(event)->globalPosition();
        break;
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        // A drag carries on past the window's edge; once the pointer is
        // outside, the display is asked again.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // During a drag the position can fall outside the window, for instance at x = -5. It is
        // then forgotten rather than kept as the pointer's place.
        if (QRectF(QPointF(0, 0), QSizeF(m_watched->size())).contains(mouse->position())) {
            m_pointerOver = mouse->globalPosition();
        } else {
            m_pointerOver.reset();
            m_pointerAsking.forget();
        }
        break;
    }
    case QEvent::Leave:
    case QEvent::Hide:
        m_pointerOver.reset();
        m_pointerAsking.forget();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

QPointF CompanionButton::inScreen(QPointF local) const
{
    // The grandparent, the widget that holds the card, is taken as the screen. With no such widget
    // the point stays in the button's own coordinates.
    QWidget* screen = parentWidget() ? parentWidget()->parentWidget() : nullptr;
    return screen ? mapTo(screen, local) : local;
}

void CompanionButton::setHovering(bool hovering)
{
    // The early return makes hoverChanged fire on real changes alone, though setHovering is called
    // from both the pointer events and outingChanged.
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
    // The press point is kept for the whole gesture: the threshold is measured from it, and the
    // outing gets it as the start of the drag.
    m_pressAt = event->position();
    setPressed(true);
}

void CompanionButton::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed)
        return;
    const QPointF moved = event->position() - m_pressAt;
    // Small shakes below the threshold leave the press a tap. Once it is passed the gesture stays
    // a drag, even if the pointer returns to where it began.
    if (!m_dragging && std::hypot(moved.x(), moved.y()) >= dragThreshold) {
        // The drag takes over from the press.
        m_dragging = true;
        setPressed(false);
        setCursor(Qt::ClosedHandCursor);
    }
    // The move that crosses the threshold is already reported. The outing gets the start, the
    // current point and the button's centre, all in screen coordinates.
    if (m_dragging && m_outing)
        m_outing->dragChanged(inScreen(m_pressAt), inScreen(event->position()), inScreen(QRectF(rect()).center()));
}

void CompanionButton::endDrag()
{
    // The flags are cleared before the outing is told, so a hide that happens during dragEnded
    // finds no press and can't end the drag a second time. The closing outingChanged puts back the
    // cursor that the drag had changed.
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
    // Read before endDrag clears it. A release still reaches the button when the pointer has left
    // it, so a tap also needs the point to lie within the circle.
    const bool wasDrag = m_dragging;
    endDrag();
    if (!wasDrag && inHitShape(event->position()))
        emit tapped();
}

void CompanionButton::hideEvent(QHideEvent*)
{
    // Hidden mid-press: the gesture is cancelled, and a drag still throws.
    if (m_pressed)
        endDrag();
    // A window hidden in the tray keeps none of its pictures.
    m_cache.clear();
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
    // Handed the same week at every refresh of the dashboard: only a change
    // repaints.
    if (week == m_week && dayTone == m_day && !accessibleName().isEmpty())
        return;
    m_week = week;
    m_day = dayTone;
    setAccessibleName(QString::fromStdString(home::weekStarsAccessibility(home::wokenDays(week))));
    update();
}

QSize WeekStars::sizeHint() const
{
    // Seven marks of 18 and six gaps of 13 make 204, and 10 at each side brings the width to 224.
    // The side room holds the glow, which reaches 5 past its mark.
    return {static_cast<int>(10 + 7 * 18 + 6 * 13 + 10), static_cast<int>(starsHeight)};
}

void WeekStars::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    static const char* letters[] = {"M", "T", "W", "T", "F", "S", "S"};
    const double total = 7 * 18 + 6 * 13;
    // Centres the row in whatever width it has: at the preferred 224 the first mark starts at 10.
    double x = (width() - total) / 2;
    // A shorter week simply draws fewer marks, and days past the seventh are skipped, since there
    // are only seven letters.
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
            // Half of the 1.3 pen falls outside the path, so drawing at 3.85 puts the outer edge
            // of the ring at 4.5.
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
        // The letter's box is 4 wider than the mark on both sides, 26 in all, which still fits in
        // the 31 from one mark to the next.
        paintLine(painter, QString::fromLatin1(letters[i]), QRectF(x - 4, 4 + 18 + 5, 26, 12), uiFont(9, QFont::Bold),
                  m_day ? whiteAt(0.8) : DOV::C::fg3, Qt::AlignCenter);
        x += 18 + 13;
    }
}

// Children stack in the order they are made: the button, then the drawing it adds to the card,
// then the lines and the stars on top. Building the lines or stars earlier would put the figure
// over them.
CompanionCard::CompanionCard(const CompanionHooks& hooks, const Clock& clock, AnimationDriver& animation,
                             QWidget* parent)
    : QWidget(parent)
    , m_companion(new CompanionButton(hooks, clock, animation, this))
    , m_lines(new CompanionLines(this))
    , m_stars(new WeekStars(this))
{
    setObjectName(QStringLiteral("companionCard"));
}

void CompanionCard::setContent(const Garden& garden, const std::vector<home::WeekDay>& week, bool dayTone,
                               const home::CompanionSize& size)
{
    // Compared before the members are overwritten. The stars count too, since showing or hiding
    // them changes the height the card asks for.
    const bool resized =
        size.body != m_size.body || size.canvas != m_size.canvas || (garden.totalWakeUps >= 1) != m_withStars;
    m_size = size;
    m_withStars = garden.totalWakeUps >= 1;
    m_companion->setCanvas(size.canvas);
    m_lines->setContent(garden, dayTone);
    m_stars->setContent(week, dayTone);
    m_stars->setVisible(m_withStars);
    if (resized)
        updateGeometry();
    // Runs even when the card keeps its own size, because no resize event would come and the
    // children would stay at their old places.
    layOut();
}

int CompanionCard::hitWidth() const
{
    return static_cast<int>(std::lround(m_size.hitWidth()));
}

int CompanionCard::hitHeight() const
{
    return static_cast<int>(std::lround(m_size.hitHeight()));
}

int CompanionCard::linesHeight() const
{
    double h = CompanionLines::totalHeight;
    // The stars add 10 for the gap and 43 for themselves, and count only once there has been a
    // wake-up.
    if (m_withStars)
        h += starsGap + starsHeight;
    return static_cast<int>(std::ceil(h));
}

int CompanionCard::slotHeight() const
{
    // Leaves out the part of the canvas that sticks out above the hit area; slotOffset gives that
    // part.
    return hitHeight() + linesHeight();
}

int CompanionCard::slotOffset() const
{
    // How far the canvas sticks out above the hit area. A canvas of 300 over a hit height of 200
    // gives 50; a canvas smaller than the hit area gives 0, not a negative offset.
    return static_cast<int>(std::ceil(std::max(0.0, (m_size.canvas - hitHeight()) / 2)));
}

QSize CompanionCard::sizeHint() const
{
    const int canvas = static_cast<int>(std::ceil(m_size.canvas));
    // The canvas sticks out as far below the hit area as above, so the room below must hold the
    // longer of that and the lines. With an offset of 50, a hit height of 200 and lines of 80 the
    // card asks for 330.
    const int below = std::max(linesHeight(), slotOffset());
    return {std::max({canvas, hitWidth(), linesWidth}), slotOffset() + hitHeight() + below};
}

void CompanionCard::resizeEvent(QResizeEvent*)
{
    layOut();
}

void CompanionCard::layOut()
{
    const int top = slotOffset();
    // The button gets just the hit area. Its new geometry makes it place the larger drawing about
    // the same centre, over the card's edges of the slot.
    m_companion->setGeometry((width() - hitWidth()) / 2, top, hitWidth(), hitHeight());
    const int linesTop = top + hitHeight();
    m_lines->setGeometry(0, linesTop, width(), static_cast<int>(std::ceil(CompanionLines::totalHeight)));
    const QSize stars = m_stars->sizeHint();
    // Worked out whether or not the stars are visible, so they are in place when they first
    // appear.
    const double starsTop = linesTop + CompanionLines::totalHeight + starsGap;
    m_stars->setGeometry((width() - stars.width()) / 2, static_cast<int>(starsTop), stars.width(), stars.height());
}

} // namespace quellora::ui
